/*
 * Builds the three older-form gateway calls, each keyed by the user id passed in. The upload and
 * profile calls also set a refusal rule and a fallback text for a failed reply.
 */
#include "account/oldprofile/OlderProfileCalls.h"
#include "net/FirmSettings.h"

#include "net/Services.h"
#include "net/ToolOperation.h"

namespace zt {

GatewayCall OlderProfileCalls::userInfo(const std::string& userId) {
    GatewayCall call(services::userinfo, GatewayCall::Form::older);
    call.value("user_id", userId);
    return call;
}

GatewayCall OlderProfileCalls::uploadPic(const std::string& userId, const std::vector<std::uint8_t>& jpeg) {
    GatewayCall call(services::uploadpic, GatewayCall::Form::older);
    // The JPEG bytes travel as a Base64 string.
    call.value("user_id", userId)
        .value("headphoto", ToolOperation::base64EncodedStringFrom(jpeg))
        .refusal(Refusal::descThenMessage, "上传头像失败");
    return call;
}

GatewayCall OlderProfileCalls::fillFullInfo(const Profile& profile, const std::string& userId) {
    GatewayCall call(services::fillfullinfo, GatewayCall::Form::older);
    call.value("username", profile.username)
        .value("id_number", profile.id_number)
        .value("phone_no", profile.phone_no)
        .value("address", profile.address)
        .value("email", profile.email)
        .value("user_id", userId)
        .value("app_id", zt::FirmSettings::current().profileAppId)
        .refusal(Refusal::messageThenDesc, "完善个人资料失败");
    return call;
}

}  // namespace zt
