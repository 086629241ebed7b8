/*
 * Reads a paged reply into a record: hasMore, message, message_desc and status as Text, and result
 * kept as a raw JSON array; fields() binds each member to its reply key.
 */
#pragma once
// Support-records reply; result rows stay dictionaries.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct GetBuyObj {
    Text hasMore;
    Text message;
    Text message_desc;
    Text status;
    nlohmann::json result = nlohmann::json::array();

    static std::span<const RecordField<GetBuyObj>> fields() {
        static constexpr RecordField<GetBuyObj> table[] = {
            textField("hasMore", &GetBuyObj::hasMore),
            textField("message", &GetBuyObj::message),
            textField("message_desc", &GetBuyObj::message_desc),
            textField("status", &GetBuyObj::status),
            listField("result", &GetBuyObj::result),
        };
        return table;
    }
};

}  // namespace zt
