/*
 * Builds the SMS code request and sends it: call() puts the phone and the purpose into an unsigned
 * gateway call, and send() turns its outcome into messages for the caller.
 */
#include "signin/SmsCodeRequest.h"

#include "net/Services.h"
#include "net/URLDeal.h"

namespace zt {

GatewayCall SmsCodeRequest::call(std::string_view phone, std::string_view serviceCode) {
    GatewayCall call(services::getverifymessage);
    call.value("phone_no", std::string(phone)).value("service_code", std::string(serviceCode));
    return call;
}

GatewayTicket SmsCodeRequest::send(std::string_view phone, std::string_view serviceCode,
                                   std::function<void(const std::string& message)> tell) {
    // Success gets an empty handler, so nothing of the reply reaches the caller. A refusal and a
    // transport failure each pass their fixed message to `tell`, when one was given.
    return call(phone, serviceCode)
        .send(
            &URLDeal::smsModelWithJson, [](const SMSModel&) {},
            [tell](const SMSModel&, const std::string&) {
                if (tell) tell(refusedMessage);
            },
            [tell](const GatewayError&) {
                if (tell) tell(failedMessage);
            });
}

}  // namespace zt
