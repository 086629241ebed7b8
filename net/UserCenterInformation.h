/*
 * Declares the older profile record: thirteen text fields plus a fields() table that pairs each
 * reply key with the member it fills. Every key is spelled exactly like its member, and a member
 * with no row in the table has no key to be filled from. All thirteen keys also appear in
 * UserCenterModel, which adds the card and bank fields.
 */
#pragma once
// Older profile reply.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct UserCenterInformation {
    Text address;
    Text email;
    Text id_number;
    Text message;
    Text message_desc;
    Text phone_no;
    Text status;
    Text user_id;
    Text user_name;
    Text user_pic_url;
    Text user_level;
    Text nickname;
    Text user_status;

    // The table is static constexpr, so it is built at compile time, is never rebuilt per call,
    // and outlives the span returned to callers.
    static std::span<const RecordField<UserCenterInformation>> fields() {
        static constexpr RecordField<UserCenterInformation> table[] = {
            textField("address", &UserCenterInformation::address),
            textField("email", &UserCenterInformation::email),
            textField("id_number", &UserCenterInformation::id_number),
            textField("message", &UserCenterInformation::message),
            textField("message_desc", &UserCenterInformation::message_desc),
            textField("phone_no", &UserCenterInformation::phone_no),
            textField("status", &UserCenterInformation::status),
            textField("user_id", &UserCenterInformation::user_id),
            textField("user_name", &UserCenterInformation::user_name),
            textField("user_pic_url", &UserCenterInformation::user_pic_url),
            textField("user_level", &UserCenterInformation::user_level),
            textField("nickname", &UserCenterInformation::nickname),
            textField("user_status", &UserCenterInformation::user_status),
        };
        // The array converts to a span over all 13 rows, in member order.
        return table;
    }
};

}  // namespace zt
