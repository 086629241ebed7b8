/*
 * Builds the login gateway call from phone and password and offers it three ways: its signature
 * source, its request dictionary and a send.
 */
#include "net/LoginRequest.h"

#include "net/Services.h"
#include "net/URLDeal.h"

#include <string>
#include <utility>

namespace zt {

// Each value is copied into an owned string, so the call does not depend on the caller's views.
GatewayCall LoginRequest::call(std::string_view phone, std::string_view password) {
    GatewayCall call(services::login);
    call
        .value("phone", std::string(phone))
        .value("password", std::string(password))
        .value("type", loginType)
        .refusalFallback(refusalFallback);
    return call;
}

// Each helper builds a fresh call, so signature source, arguments and send agree as long as call()
// stays their only builder.
Dictionary LoginRequest::signatureSource(std::string_view phone, std::string_view password) {
    return call(phone, password).signatureSource();
}

Dictionary LoginRequest::arguments(std::string_view phone, std::string_view password) {
    return call(phone, password).request();
}

GatewayTicket LoginRequest::send(std::string_view phone, std::string_view password,
                                 GatewayCall::OnSuccess<LoginModel> success, GatewayCall::OnRefusal<LoginModel> refused,
                                 GatewayCall::OnFailure failed) {
    return call(phone, password)
        .send(&URLDeal::getLoginWithJsonInfo, std::move(success), std::move(refused), std::move(failed));
}

bool LoginRequest::succeeded(const LoginModel& model) { return statusSucceeded(model.status); }

}  // namespace zt
