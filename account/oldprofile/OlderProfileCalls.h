#pragma once
// The older user centre's and profile editor's gateway calls, as they go on the wire: the profile
// read by GET, the picture itself in Base64 under "headphoto", and the signed profile with
// "app_id" (a setting of its own, never the signing key); all values as they are. They are for the
// logged-in user's id, never a fixed one.

#include "net/GatewayCall.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

class OlderProfileCalls {
public:
    struct Profile {
        std::string username, id_number, phone_no, address, email;
    };

    static GatewayCall userInfo(const std::string& userId);
    static GatewayCall uploadPic(const std::string& userId, const std::vector<std::uint8_t>& jpeg);
    static GatewayCall fillFullInfo(const Profile& profile, const std::string& userId);
};

}  // namespace zt
