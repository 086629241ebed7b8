#pragma once
// An older profile record that no screen creates.

#include "net/KeyRule.h"

namespace zt {

struct userModel {
    Text message;
    Text message_desc;
    Text status;
    Text user_id;
    Text user_pic_url;
    Text user_name;
    Text id_number;
    Text phone_no;
    Text address;
    Text email;
    Text user_status;
};

}  // namespace zt
