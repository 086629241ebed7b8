/*
 * Builds the login request from the phone, the password and the settings, and posts it.
 * signatureSource() gives the plain values, and arguments() encodes them and adds the service and
 * the signature. send() posts that dictionary and maps any reply onto a LoginModel. succeeded() is
 * the status test callers apply to that model.
 */
#include "signin/core/LoginRequest.h"

#include "net/URLDeal.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"

#include <utility>

namespace zt {

Dictionary LoginRequest::signatureSource(std::string_view phone, std::string_view password) {
    return {
        {"phone", std::string(phone)},
        {"password", std::string(password)},
        {"businessid", fnd::Settings::current().businessId},
        {"type", loginType},
        {"sign_type", "MD5"},
    };
}

Dictionary LoginRequest::arguments(std::string_view phone, std::string_view password) {
    const Dictionary source = signatureSource(phone, password);
    Dictionary request{{"d_service", service}};
    // Each of the five signed values is sent field-encoded; "d_service" is added as it is.
    for (const auto& [key, value] : source) request[key] = encodeField(value);
    // The signature is taken over the unencoded source, while the request carries the encoded
    // values.
    request["sign"] = ToolOperation::shareTool().stringWithMD5(source);
    return request;
}

void LoginRequest::send(std::string_view phone, std::string_view password, Success success, Failure failure) {
    Dictionary request = arguments(phone, password);
    RozOruzOzeriraRuzi::SendPostRequestWithArgmsAndBaseURLSuccessFailure(
        request, fnd::Settings::current().gatewayEndpoint(),
        [success = std::move(success)](const nlohmann::json& reply) {
            // A reply is mapped and passed on whatever its status; callers tell success from
            // refusal with succeeded().
            if (success) success(URLDeal::shareURLDeal().getLoginWithJsonInfo(reply));
        },
        [failure = std::move(failure)](const GatewayError& error) {
            if (failure) failure(error);
        });
}

bool LoginRequest::succeeded(const LoginModel& model) {
    // A missing status is no success; "success" and "Success" both pass, since the status is
    // upper-cased first.
    return model.status && fnd::Text::toUpper(*model.status) == "SUCCESS";
}

}  // namespace zt
