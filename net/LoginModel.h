/*
 * Maps the login reply, envelope and user fields alike, onto one flat record through the key table
 * below; every member is text, so a numeric user id such as 42 arrives as "42".
 */
#pragma once
// The logged-in user and the login reply: one record. userStatus "1" = real-name verified.

#include "net/KeyRule.h"

#include <span>

namespace zt {

// Members start without text and keep their value when their key is absent, so a record reused for
// a second reply can keep values from the first.
struct LoginModel {
    Text message;
    Text message_desc;
    Text status;
    Text user_id;
    Text type;
    Text idcard;
    Text username;
    Text nickname;
    Text phone;
    Text modifydate;
    Text userStatus;
    Text user_level;
    Text createdate;
    Text address;
    Text email;
    Text picurl;
    Text invitation_code;
    Text card_no;
    Text bankcode;
    Text bankname;

    static std::span<const RecordField<LoginModel>> fields() {
        // Keys match exactly and case-sensitively, so "userStatus" must keep its capital S while
        // every other key here is lower case.
        static constexpr RecordField<LoginModel> table[] = {
            textField("message", &LoginModel::message),
            textField("message_desc", &LoginModel::message_desc),
            textField("status", &LoginModel::status),
            textField("user_id", &LoginModel::user_id),
            textField("type", &LoginModel::type),
            textField("idcard", &LoginModel::idcard),
            textField("username", &LoginModel::username),
            textField("nickname", &LoginModel::nickname),
            textField("phone", &LoginModel::phone),
            textField("modifydate", &LoginModel::modifydate),
            textField("userStatus", &LoginModel::userStatus),
            textField("user_level", &LoginModel::user_level),
            textField("createdate", &LoginModel::createdate),
            textField("address", &LoginModel::address),
            textField("email", &LoginModel::email),
            textField("picurl", &LoginModel::picurl),
            textField("invitation_code", &LoginModel::invitation_code),
            textField("card_no", &LoginModel::card_no),
            textField("bankcode", &LoginModel::bankcode),
            textField("bankname", &LoginModel::bankname),
        };
        return table;
    }
};

}  // namespace zt
