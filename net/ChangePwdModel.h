/*
 * fields() returns a span over a static table of key-to-member rows; the span stays valid after
 * the call because the table outlives it.
 */
#pragma once
// Reply envelope only.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct ChangePwdModel {
    Text message;
    Text message_desc;
    Text status;

    static std::span<const RecordField<ChangePwdModel>> fields() {
        static constexpr RecordField<ChangePwdModel> table[] = {
            textField("message", &ChangePwdModel::message),
            textField("message_desc", &ChangePwdModel::message_desc),
            textField("status", &ChangePwdModel::status),
        };
        return table;
    }
};

}  // namespace zt
