/*
 * Holds the SMS-code reply as four text members; fields() pairs each reply key with the member it
 * fills.
 */
#pragma once
// SMS-code reply.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct SMSModel {
    Text status;
    Text message;
    Text message_desc;
    Text verifyCode;

    static std::span<const RecordField<SMSModel>> fields() {
        // A function-local static table, so the returned span stays valid for the program's whole
        // run.
        static constexpr RecordField<SMSModel> table[] = {
            textField("status", &SMSModel::status),
            textField("message", &SMSModel::message),
            textField("message_desc", &SMSModel::message_desc),
            textField("verifyCode", &SMSModel::verifyCode),
        };
        return table;
    }
};

}  // namespace zt
