/*
 * Declares the user-centre profile record: sixteen text fields and a fields() table that pairs
 * each reply key with the member it fills, each key spelled exactly as its member. It reads the
 * same thirteen keys as UserCenterInformation plus the three card and bank keys, so it is the one
 * to extend when a profile reply grows.
 */
#pragma once
// The user-centre profile reply.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct UserCenterModel {
    Text message_desc;
    Text message;
    Text status;
    Text user_id;
    Text user_pic_url;
    Text user_name;
    Text nickname;
    Text user_status;
    Text user_level;
    Text id_number;
    Text phone_no;
    Text address;
    Text email;
    // card_no, bankcode and bankname are the fields UserCenterInformation lacks.
    Text card_no;
    Text bankcode;
    Text bankname;

    static std::span<const RecordField<UserCenterModel>> fields() {
        // Static constexpr, so the rows are fixed at compile time and the returned span stays
        // valid; adding a member needs a matching row here or it is never filled.
        static constexpr RecordField<UserCenterModel> table[] = {
            textField("message_desc", &UserCenterModel::message_desc),
            textField("message", &UserCenterModel::message),
            textField("status", &UserCenterModel::status),
            textField("user_id", &UserCenterModel::user_id),
            textField("user_pic_url", &UserCenterModel::user_pic_url),
            textField("user_name", &UserCenterModel::user_name),
            textField("nickname", &UserCenterModel::nickname),
            textField("user_status", &UserCenterModel::user_status),
            textField("user_level", &UserCenterModel::user_level),
            textField("id_number", &UserCenterModel::id_number),
            textField("phone_no", &UserCenterModel::phone_no),
            textField("address", &UserCenterModel::address),
            textField("email", &UserCenterModel::email),
            textField("card_no", &UserCenterModel::card_no),
            textField("bankcode", &UserCenterModel::bankcode),
            textField("bankname", &UserCenterModel::bankname),
        };
        return table;
    }
};

}  // namespace zt
