/*
 * Holds a registration-step reply that has only its envelope, all as text.
 */
#pragma once
// Reply envelope only.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct RegisterModel {
    Text message;
    Text message_desc;
    Text status;

    // Static table: the span stays valid after the call returns.
    static std::span<const RecordField<RegisterModel>> fields() {
        static constexpr RecordField<RegisterModel> table[] = {
            textField("message", &RegisterModel::message),
            textField("message_desc", &RegisterModel::message_desc),
            textField("status", &RegisterModel::status),
        };
        return table;
    }
};

}  // namespace zt
