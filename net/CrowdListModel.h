/*
 * Holds a list reply as a record: the status, message, message_desc and hasMore texts, and the
 * result array left as raw JSON; fields() binds each member to its reply key.
 */
#pragma once
// Banner and project-list reply; result rows stay dictionaries.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct CrowdListModel {
    Text status;
    Text message;
    Text message_desc;
    Text hasMore;
    // Defaults to an empty JSON array, not JSON null.
    nlohmann::json result = nlohmann::json::array();

    static std::span<const RecordField<CrowdListModel>> fields() {
        static constexpr RecordField<CrowdListModel> table[] = {
            textField("status", &CrowdListModel::status),
            textField("message", &CrowdListModel::message),
            textField("message_desc", &CrowdListModel::message_desc),
            textField("hasMore", &CrowdListModel::hasMore),
            listField("result", &CrowdListModel::result),
        };
        return table;
    }
};

}  // namespace zt
