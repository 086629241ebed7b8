#include "net/GatewayCall.h"

#include "net/Services.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"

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

bool statusSucceeded(const Text& status) { return status && fnd::Text::toUpper(*status) == "SUCCESS"; }

bool replySucceeded(const nlohmann::json& reply) { return statusSucceeded(replyText(reply, "status")); }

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
    if (auto pending = pending_.lock()) pending->deliver = nullptr;
    pending_.reset();
}

bool GatewayTicket::pending() const {
    const auto pending = pending_.lock();
    return pending && pending->deliver;
}

GatewayCall::GatewayCall(std::string_view service) : service_(service) {}

GatewayCall& GatewayCall::signedWith(std::string signTypeField) {
    signTypeField_ = std::move(signTypeField);
    return *this;
}

GatewayCall& GatewayCall::value(std::string name, Text text) {
    unencoded_.erase(name);
    values_[std::move(name)] = std::move(text).value_or("");
    return *this;
}

GatewayCall& GatewayCall::unencoded(std::string name, std::string text) {
    unencoded_.insert(name);
    values_[std::move(name)] = std::move(text);
    return *this;
}

GatewayCall& GatewayCall::get() {
    get_ = true;
    return *this;
}

GatewayCall& GatewayCall::refusalFallback(std::string message) {
    fallback_ = std::move(message);
    return *this;
}

bool GatewayCall::changesData() const {
    return isSigned() || services::isUnsignedChange(service_);
}

GatewayCall& GatewayCall::refusal(Refusal rule, std::string fallback) {
    refusalRule_ = rule;
    fallback_ = std::move(fallback);
    return *this;
}

Dictionary GatewayCall::signatureSource() const {
    if (!isSigned()) return {};
    Dictionary source = values_;
    source[signTypeField_] = kSignatureType;
    return source;
}

Dictionary GatewayCall::request() const {
    Dictionary request{{"d_service", service_}};
    for (const auto& [name, text] : values_) request[name] = unencoded_.contains(name) ? text : encodeField(text);
    if (isSigned()) {
        request[signTypeField_] = encodeField(std::string(kSignatureType));
        request["sign"] = ToolOperation::shareTool().stringWithMD5(signatureSource());
    }
    return request;
}

GatewayTicket GatewayCall::dispatch(std::function<void(nlohmann::json*, const GatewayError*)> deliver) const {
    // The transport's worker wakes while the request below is built and signed.
    RozOruzOzeriraRuzi::willSendRequest();
    auto pending = std::make_shared<detail::PendingCall>();
    pending->deliver = std::move(deliver);
    Dictionary arguments = request();
    const std::string endpoint = fnd::Settings::current().gatewayEndpoint();
    auto onReply = [pending](nlohmann::json&& reply) { pending->finish(&reply, nullptr); };
    auto onFailure = [pending](const GatewayError& error) { pending->finish(nullptr, &error); };
    if (get_) {
        RozOruzOzeriraRuzi::SendGetRequestWithArgmsAndBaseURLSuccessFailure(arguments, endpoint, std::move(onReply),
                                                                            std::move(onFailure));
    } else {
        RozOruzOzeriraRuzi::SendPostRequestWithArgmsAndBaseURLSuccessFailure(
            arguments, endpoint, std::move(onReply), std::move(onFailure), changesData());
    }
    return GatewayTicket(pending);
}

}  // namespace zt
