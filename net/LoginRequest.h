#pragma once
// The signed login request "morve.app.api.login", built one way for everyone who logs in: the
// login screen (by hand) and the guide screen's automatic login with the stored credentials.
//
// A gateway call (GatewayCall.h) signed under "sign_type" with the plain values "phone",
// "password", "businessid" and "type" = "1"; its reply is mapped onto a LoginModel.

#include "net/GatewayCall.h"
#include "net/LoginModel.h"

#include <string_view>

namespace zt {

class LoginRequest {
public:
    static constexpr const char* loginType = "1";
    // The message of a refusal whose reply has none.
    static constexpr const char* refusalFallback = "登录失败";

    // The call, the business id from the settings.
    static GatewayCall call(std::string_view phone, std::string_view password);
    // The plain values the signature is made of.
    static Dictionary signatureSource(std::string_view phone, std::string_view password);
    // The dictionary posted to the gateway (before the client adds "d_type").
    static Dictionary arguments(std::string_view phone, std::string_view password);

    // Sends the call to the configured gateway endpoint; the callbacks run on the main thread while
    // the ticket is current. No reachability check is made here.
    static GatewayTicket send(std::string_view phone, std::string_view password,
                              GatewayCall::OnSuccess<LoginModel> success, GatewayCall::OnRefusal<LoginModel> refused,
                              GatewayCall::OnFailure failed);

    // Whether a reply's status, upper-cased, is "SUCCESS".
    static bool succeeded(const LoginModel& model);
};

}  // namespace zt
