/*
 * Holds the reply to a completed registration: the envelope plus the new user's id, nickname, type
 * and invitation code, all kept as text.
 */
#pragma once
// Registration reply: the new user's id, nickname and invitation code.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct RegisteredModel {
    Text message;
    Text message_desc;
    Text status;
    Text invitation_code;
    Text user_id;
    Text type;
    Text nickname;

    // One entry per member, each naming the reply key it is read from; a static table, so the span
    // never dangles.
    static std::span<const RecordField<RegisteredModel>> fields() {
        static constexpr RecordField<RegisteredModel> table[] = {
            textField("message", &RegisteredModel::message),
            textField("message_desc", &RegisteredModel::message_desc),
            textField("status", &RegisteredModel::status),
            textField("invitation_code", &RegisteredModel::invitation_code),
            textField("user_id", &RegisteredModel::user_id),
            textField("type", &RegisteredModel::type),
            textField("nickname", &RegisteredModel::nickname),
        };
        return table;
    }
};

}  // namespace zt
