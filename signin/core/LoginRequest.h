#pragma once
// The signed login request "morve.app.api.login", built one way for everyone who logs in: the
// login screen (by hand) and the guide screen's automatic login with the stored credentials.
//
// The signature covers the plain values "phone", "password", "businessid", "type" = "1" and
// "sign_type" = "MD5"; the request carries "d_service" and "sign" as they are and the five fields
// in field encoding. The gateway client adds "d_type".

#include "net/LoginModel.h"
#include "net/RozOruzOzeriraRuzi.h"
#include "net/ToolOperation.h"

#include <functional>
#include <string>
#include <string_view>

namespace zt {

class LoginRequest {
public:
    static constexpr const char* service = "morve.app.api.login";
    static constexpr const char* loginType = "1";

    using Success = std::function<void(const LoginModel& model)>;
    using Failure = std::function<void(const GatewayError& error)>;

    // The plain values the signature is made of, the business id from the settings.
    static Dictionary signatureSource(std::string_view phone, std::string_view password);
    // The dictionary posted to the gateway (before the client adds "d_type").
    static Dictionary arguments(std::string_view phone, std::string_view password);

    // Posts the request to the configured gateway endpoint. A reply is mapped onto a LoginModel and
    // handed to `success` whatever its status; every transport failure goes to `failure`. Both run
    // on the main thread; no reachability check is made here.
    static void send(std::string_view phone, std::string_view password, Success success, Failure failure);

    // Whether a reply's status, upper-cased, is "SUCCESS".
    static bool succeeded(const LoginModel& model);
};

}  // namespace zt
