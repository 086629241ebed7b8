/*
 * Same three keys as ForgetModel, message, message_desc and status, in the same order; the static
 * table that fields() spans binds each member to its key.
 */
#pragma once
// Reply envelope only.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct ForgetPwdModel {
    Text message;
    Text message_desc;
    Text status;

    static std::span<const RecordField<ForgetPwdModel>> fields() {
        static constexpr RecordField<ForgetPwdModel> table[] = {
            textField("message", &ForgetPwdModel::message),
            textField("message_desc", &ForgetPwdModel::message_desc),
            textField("status", &ForgetPwdModel::status),
        };
        return table;
    }
};

}  // namespace zt
