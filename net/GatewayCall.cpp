/*
 * Implements a gateway call from building its request to delivering the reply. GatewayCall gathers
 * values, adds the business id and, for signed services, a signature-type of "MD5" and a "sign"
 * value, then hands the request to RozOruzOzeriraRuzi as a GET or a POST. dispatch() keeps the
 * callbacks in a PendingCall shared by both transport callbacks, while the returned GatewayTicket
 * holds only a weak pointer to it. Cancelling or replacing the ticket empties deliver, so a later
 * finish() runs nothing.
 */
#include "net/GatewayCall.h"

#include "net/FirmSettings.h"
#include "platform/foundation/Text.h"

#include <cassert>
#include <vector>

namespace zt {

namespace {

constexpr const char* kSignatureType = "MD5";

// The text of a top-level key of the reply; none when the reply is no object or lacks the key.
Text replyText(const nlohmann::json& reply, const char* key) {
    if (!reply.is_object()) return std::nullopt;
    const auto it = reply.find(key);
    return it == reply.end() ? std::nullopt : textFromJson(*it);
}

}  // namespace

GatewayAccess GatewayAccess::current() {
    const auto& settings = FirmSettings::current();
    return {settings.gatewayEndpoint(), settings.businessId, settings.signingKey};
}

// A missing status fails; case is ignored through upper-casing, so "success" and "Success" both
// pass.
bool statusSucceeded(const Text& status) { return status && fnd::Text::toUpper(*status) == "SUCCESS"; }

bool replySucceeded(const nlohmann::json& reply) { return statusSucceeded(replyText(reply, "status")); }

// Walks the rule's keys in order and returns the first non-empty text; Refusal::fixed has no keys,
// so it always gets the fallback. E.g. descThenMessage on {"message_desc":"","message":"busy"}
// gives "busy".
std::string refusalMessage(const nlohmann::json& reply, Refusal rule, std::string_view fallback) {
    std::vector<const char*> keys;
    switch (rule) {
        case Refusal::descThenMessage: keys = {"message_desc", "message"}; break;
        case Refusal::messageThenDesc: keys = {"message", "message_desc"}; break;
        case Refusal::message: keys = {"message"}; break;
        case Refusal::messageDesc: keys = {"message_desc"}; break;
        case Refusal::fixed: break;
    }
    for (const char* key : keys) {
        if (Text text = replyText(reply, key); text && !text->empty()) return std::move(*text);
    }
    return std::string(fallback);
}

std::string refusalMessage(const nlohmann::json& reply, std::string_view fallback) {
    return refusalMessage(reply, Refusal::descThenMessage, fallback);
}

void detail::PendingCall::finish(nlohmann::json* reply, const GatewayError* error) {
    // Taken out first: a callback may start the next call, or drop the ticket, while it runs.
    auto callbacks = std::move(deliver);
    // A moved-from std::function need not be empty, so it is cleared explicitly; pending() relies
    // on deliver being null once the outcome has been handed on.
    deliver = nullptr;
    if (callbacks) callbacks(reply, error);
}

GatewayTicket& GatewayTicket::operator=(GatewayTicket&& other) noexcept {
    if (this != &other) {
        cancel();
        pending_ = std::move(other.pending_);
    }
    return *this;
}

void GatewayTicket::cancel() {
    // Only the callbacks are dropped; the PendingCall lives on in the transport's lambdas, where
    // finish() then finds deliver empty.
    if (auto pending = pending_.lock()) pending->deliver = nullptr;
    pending_.reset();
}

bool GatewayTicket::pending() const {
    const auto pending = pending_.lock();
    return pending && pending->deliver;
}

GatewayCall::GatewayCall(const GatewayService& service, Form form)
    : service_(&service), form_(form == Form::older && service.olderForm ? *service.olderForm : service.form) {
    assert(form == Form::usual || service.olderForm);
}

GatewayCall& GatewayCall::value(std::string name, Text text) {
    // A missing text is stored as the empty string; a repeated name overwrites the earlier value.
    values_[std::move(name)] = std::move(text).value_or("");
    return *this;
}

GatewayCall& GatewayCall::refusalFallback(std::string message) {
    fallback_ = std::move(message);
    return *this;
}

GatewayCall& GatewayCall::refusal(Refusal rule, std::string fallback) {
    refusalRule_ = rule;
    fallback_ = std::move(fallback);
    return *this;
}

Dictionary GatewayCall::plainValues(const GatewayAccess& access) const {
    Dictionary values = values_;
    // Written after the call's own values, so it replaces any value of the same name.
    if (!form_.businessIdKey.empty()) values[std::string(form_.businessIdKey)] = access.businessId;
    return values;
}

Dictionary GatewayCall::signatureSource(const GatewayAccess& access) const {
    if (!isSigned()) return {};
    Dictionary source = plainValues(access);
    source[std::string(service_->signTypeKey)] = kSignatureType;
    return source;
}

Dictionary GatewayCall::request(const GatewayAccess& access) const {
    Dictionary request{{"d_service", std::string(service_->name)}};
    for (auto& [name, text] : plainValues(access)) {
        request[name] = form_.valuesAsSent ? std::move(text) : encodeField(text);
    }
    if (isSigned()) {
        // The signature covers the unencoded values plus the signature type, while the request
        // carries them encoded unless the form sends values as they stand.
        request[std::string(service_->signTypeKey)] = encodeField(std::string(kSignatureType));
        request["sign"] = requestSignature(signatureSource(access), access.signingKey);
    }
    return request;
}

GatewayTicket GatewayCall::dispatch(const GatewayAccess& access,
                                    std::function<void(nlohmann::json*, const GatewayError*)> deliver) const {
    // The transport's worker wakes while the request below is built and signed.
    RozOruzOzeriraRuzi::willSendRequest();
    // Both transport callbacks share ownership of this record; the ticket gets only a weak
    // pointer, so it cannot keep the call alive.
    auto pending = std::make_shared<detail::PendingCall>();
    pending->deliver = std::move(deliver);
    Dictionary arguments = request(access);
    auto onReply = [pending](nlohmann::json&& reply) { pending->finish(&reply, nullptr); };
    auto onFailure = [pending](const GatewayError& error) { pending->finish(nullptr, &error); };
    if (form_.get) {
        RozOruzOzeriraRuzi::SendGetRequestWithArgmsAndBaseURLSuccessFailure(arguments, access.endpoint,
                                                                            std::move(onReply), std::move(onFailure));
    } else {
        // Only the POST is told whether the call changes data, and signed services always count as
        // changing data.
        RozOruzOzeriraRuzi::SendPostRequestWithArgmsAndBaseURLSuccessFailure(
            arguments, access.endpoint, std::move(onReply), std::move(onFailure), changesData());
    }
    return GatewayTicket(pending);
}

}  // namespace zt
