/*
 * Reads a reply's message, message_desc and status as Text fields; fields() binds each to its key
 * through a static table, so the returned span stays valid.
 */
#pragma once
// Password-reset reply.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct ForgetModel {
    Text message;
    Text message_desc;
    Text status;

    static std::span<const RecordField<ForgetModel>> fields() {
        static constexpr RecordField<ForgetModel> table[] = {
            textField("message", &ForgetModel::message),
            textField("message_desc", &ForgetModel::message_desc),
            textField("status", &ForgetModel::status),
        };
        return table;
    }
};

}  // namespace zt
