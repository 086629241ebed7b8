#include "account/oldprofile/OlderProfileCalls.h"

#include "net/Services.h"
#include "net/ToolOperation.h"
#include "platform/foundation/Settings.h"

namespace zt {

GatewayCall OlderProfileCalls::userInfo(const std::string& userId) {
    GatewayCall call(services::userinfo);
    call.get().unencoded("user_id", userId);
    return call;
}

GatewayCall OlderProfileCalls::uploadPic(const std::string& userId, const std::vector<std::uint8_t>& jpeg) {
    GatewayCall call(services::uploadpic);
    call.unencoded("user_id", userId)
        .unencoded("headphoto", ToolOperation::base64EncodedStringFrom(jpeg))
        .refusal(Refusal::descThenMessage, "上传头像失败");
    return call;
}

GatewayCall OlderProfileCalls::fillFullInfo(const Profile& profile, const std::string& userId) {
    GatewayCall call(services::fillfullinfo);
    call.signedWith()
        .unencoded("username", profile.username)
        .unencoded("id_number", profile.id_number)
        .unencoded("phone_no", profile.phone_no)
        .unencoded("address", profile.address)
        .unencoded("email", profile.email)
        .unencoded("user_id", userId)
        .unencoded("app_id", fnd::Settings::current().profileAppId)
        .refusal(Refusal::messageThenDesc, "完善个人资料失败");
    return call;
}

}  // namespace zt
