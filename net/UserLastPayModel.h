/*
 * Five text fields, the status, message and message_desc trio beside last_bank_short and
 * last_bank_card, with a fields() table that pairs each key with its same-named member in member
 * order.
 */
#pragma once
// The user's last payment card; also a row of ChipInformationModel::record_list.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct UserLastPayModel {
    Text status;
    Text message;
    Text message_desc;
    Text last_bank_short;
    Text last_bank_card;

    static std::span<const RecordField<UserLastPayModel>> fields() {
        // Static storage keeps the span valid after return.
        static constexpr RecordField<UserLastPayModel> table[] = {
            textField("status", &UserLastPayModel::status),
            textField("message", &UserLastPayModel::message),
            textField("message_desc", &UserLastPayModel::message_desc),
            textField("last_bank_short", &UserLastPayModel::last_bank_short),
            textField("last_bank_card", &UserLastPayModel::last_bank_card),
        };
        return table;
    }
};

}  // namespace zt
