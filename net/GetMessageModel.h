/*
 * Holds the status and message texts of a gateway reply, filled by fillByKey through the key table
 * below; a key the reply lacks leaves its member without text.
 */
#pragma once
// Reply envelope only.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct GetMessageModel {
    Text status;
    Text message;
    Text message_desc;

    static std::span<const RecordField<GetMessageModel>> fields() {
        static constexpr RecordField<GetMessageModel> table[] = {
            textField("status", &GetMessageModel::status),
            textField("message", &GetMessageModel::message),
            textField("message_desc", &GetMessageModel::message_desc),
        };
        return table;
    }
};

}  // namespace zt
