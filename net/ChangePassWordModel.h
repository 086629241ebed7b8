/*
 * Holds the three envelope texts of a reply, each paired in fields() with its JSON key; the table
 * is a function-local constant, so one copy exists for every caller.
 */
#pragma once
// Reply envelope only.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct ChangePassWordModel {
    Text message;
    Text message_desc;
    Text status;

    static std::span<const RecordField<ChangePassWordModel>> fields() {
        static constexpr RecordField<ChangePassWordModel> table[] = {
            textField("message", &ChangePassWordModel::message),
            textField("message_desc", &ChangePassWordModel::message_desc),
            textField("status", &ChangePassWordModel::status),
        };
        return table;
    }
};

}  // namespace zt
