#pragma once
// The SMS code request "morve.app.api.getverifymessage" of registration and password reset, and
// the countdown both screens run on their code button.
//
// The code reaches the user by text message only: whatever a reply carries, the client never reads,
// keeps, shows or logs a code. The reply is judged by its status: success says nothing (the text
// message is on its way), a refusal says "验证码获取失败", a transport failure
// "网络连接失败，请重试！". The countdown runs on whatever the outcome.

#include "net/GatewayCall.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zt {

class SmsCodeRequest {
public:
    // The purpose of the code, sent as "service_code".
    static constexpr const char* registration = "1";
    static constexpr const char* reset = "2";

    static constexpr const char* refusedMessage = "验证码获取失败";
    static constexpr const char* failedMessage = "网络连接失败，请重试！";

    // The code button counts down from here after a tap (the first number shows at once) and takes
    // taps again once the count is over.
    static constexpr std::int64_t countdownSeconds = 59;
    static constexpr const char* idleTitle = "获取验证码";

    // Unsigned: "phone_no" and "service_code".
    static GatewayCall call(std::string_view phone, std::string_view serviceCode);
    // Sends it; `tell` gets the message of a refusal or a failure while the ticket is current.
    static GatewayTicket send(std::string_view phone, std::string_view serviceCode,
                              std::function<void(const std::string& message)> tell);
};

}  // namespace zt
