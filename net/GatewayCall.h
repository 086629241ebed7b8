#pragma once
// One gateway call: how a screen asks the gateway for a service, built and judged the same way for
// every service.
//
//     auto self = sharedAs<ProductDetailViewController>();
//     ticket_ = GatewayCall(services::productdetail)
//                   .value("productId", productId)
//                   .refusalFallback("加载失败")
//                   .send(&URLDeal::getCrowdDetailInforWithJsonInfo,
//                         [self](const CrowdDetailModel& detail) { self->show(detail); },
//                         [self](const CrowdDetailModel&, const std::string& message) { self->toast(message); },
//                         [self](const GatewayError&) { self->toast("网络连接失败！"); });
//
// The service's entry (net/Services.h) says the rest: signed or not and under which signature-type
// field, which key carries the business id, GET or POST, values field-encoded or as they stand,
// and whether it changes data. An older screen that calls a service in a form of its own asks for
// it: GatewayCall(services::userinfo, GatewayCall::Form::older).
//
// The rules it applies:
// - Values: the call's own, and the business id under the form's key for it, so that it is
//   signed like every other value.
// - Signature source: the plain values and the signature-type field = "MD5", signed with the
//   signing key of the access the call is sent with.
// - Request: "d_service" = the service name, plain; every value in field encoding (no text is the
//   empty text), or as it stands for a form that sends them so; for a signed service the
//   signature-type field in field encoding and "sign" plain. It goes to the access's endpoint
//   through RozOruzOzeriraRuzi, which adds "d_type" to a POST.
// - Reply: mapped by the mapper (a URLDeal operation, or any function from the reply to a record).
//   It succeeds when its "status", upper-cased, is "SUCCESS"; otherwise it is refused, with the
//   message its refusal rule picks: by default "message_desc", else "message", else the fallback;
//   .refusal(Refusal::message, "...") and the like name another order, one key alone, or a fixed
//   text (an empty text counts as none).
//   A transport failure goes to the failure callback. Each callback may be empty.
//
// The ticket: the callbacks run only while the ticket is current, that is, neither cancelled nor
// destroyed nor superseded (assigning a new ticket to the variable that held it). A reply for a
// ticket no longer current is dropped before any callback runs, and cancelling lets go of the
// callbacks, with whatever they captured, at once. So a callback may capture its screen's
// shared_ptr: the screen stays alive until the reply, and not after a cancel.
//
// Main thread only, like the screens.

#include "net/GatewayTicket.h"
#include "net/KeyRule.h"
#include "net/RozOruzOzeriraRuzi.h"
#include "net/Services.h"
#include "net/ToolOperation.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zt {

// Where and as whom calls go: the gateway endpoint, the business id and the signing key (secret).
struct GatewayAccess {
    std::string endpoint;
    std::string businessId;
    std::string signingKey;

    // From the firm's settings.
    static GatewayAccess current();
};

// The one status rule: "status", upper-cased, is "SUCCESS".
bool statusSucceeded(const Text& status);
bool replySucceeded(const nlohmann::json& reply);
// The mapper for a screen that reads the reply as it came: it takes the parsed reply over.
inline nlohmann::json rawReply(nlohmann::json reply) { return reply; }
// Which texts of a refused reply tell why, in which order; the first that is not empty wins, else
// the fallback. `fixed` shows the fallback whatever the reply carries.
enum class Refusal { descThenMessage, messageThenDesc, message, messageDesc, fixed };
// The one refusal-message rule, for each way a screen may name it.
std::string refusalMessage(const nlohmann::json& reply, Refusal rule, std::string_view fallback);
// The usual one: "message_desc", else "message", else the fallback.
std::string refusalMessage(const nlohmann::json& reply, std::string_view fallback);

namespace detail {

// A call in flight: what to do with its outcome, until it comes or the ticket lets go.
struct PendingCall {
    // The reply is the callbacks' own: the mapper may take it apart.
    std::function<void(nlohmann::json* reply, const GatewayError* error)> deliver;
    void finish(nlohmann::json* reply, const GatewayError* error);
};

template <class M>
struct MapperClass {};
template <class R, class C>
struct MapperClass<R (C::*)(const nlohmann::json&) const> {
    using type = C;
};
template <class R, class C>
struct MapperClass<R (C::*)(nlohmann::json) const> {
    using type = C;
};

// A URLDeal operation runs on the shared mapper; any other mapper is called as it is.
template <class Mapper>
auto boundMapper(Mapper mapper) {
    if constexpr (std::is_member_function_pointer_v<Mapper>) {
        return [mapper](nlohmann::json&& reply) {
            return (MapperClass<Mapper>::type::shareURLDeal().*mapper)(std::move(reply));
        };
    } else {
        return mapper;
    }
}

template <class Mapper>
using MappedRecord =
    std::decay_t<std::invoke_result_t<decltype(boundMapper(std::declval<Mapper>())), nlohmann::json&&>>;

}  // namespace detail

class GatewayCall {
public:
    template <class Record>
    using OnSuccess = std::function<void(const Record& reply)>;
    template <class Record>
    using OnRefusal = std::function<void(const Record& reply, const std::string& message)>;
    using OnFailure = std::function<void(const GatewayError& error)>;

    enum class Form { usual, older };
    // The service in its usual form, or in the older screens' form of it (which it must have).
    explicit GatewayCall(const GatewayService& service, Form form = Form::usual);

    // A value, sent as the service's form sends values.
    GatewayCall& value(std::string name, Text text);
    // The message of a refusal whose reply carries none (the rule stays as it is).
    GatewayCall& refusalFallback(std::string message);
    // The rule that picks a refusal's message, and the text when it picks none.
    GatewayCall& refusal(Refusal rule, std::string fallback = {});
    Refusal refusalRule() const { return refusalRule_; }
    const std::string& refusalText() const { return fallback_; }

    // The signature source (empty for an unsigned call) and the request as the rules above build
    // them (before the transport adds "d_type"), for the given access or the current one.
    Dictionary signatureSource(const GatewayAccess& access) const;
    Dictionary request(const GatewayAccess& access) const;
    Dictionary signatureSource() const { return signatureSource(GatewayAccess::current()); }
    Dictionary request() const { return request(GatewayAccess::current()); }
    const GatewayService& service() const { return *service_; }
    const ServiceForm& form() const { return form_; }
    bool isSigned() const { return service_->isSigned; }
    // Sent on a connection of its own.
    bool changesData() const { return service_->isSigned || service_->changesData; }

    template <class Mapper, class Record = detail::MappedRecord<Mapper>>
    GatewayTicket send(Mapper mapper, std::type_identity_t<OnSuccess<Record>> success,
                       std::type_identity_t<OnRefusal<Record>> refused = {}, OnFailure failed = {},
                       const GatewayAccess& access = GatewayAccess::current()) const {
        return dispatch(access, [map = detail::boundMapper(std::move(mapper)), success = std::move(success),
                         refused = std::move(refused), failed = std::move(failed),
                         rule = refusalRule_, fallback = fallback_](nlohmann::json* reply, const GatewayError* error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            // Judged before the mapper takes the reply apart.
            const bool succeeded = replySucceeded(*reply);
            std::string message = succeeded || !refused ? std::string() : refusalMessage(*reply, rule, fallback);
            const Record record = map(std::move(*reply));
            if (succeeded) {
                if (success) success(record);
            } else if (refused) {
                refused(record, message);
            }
        });
    }

private:
    GatewayTicket dispatch(const GatewayAccess& access,
                           std::function<void(nlohmann::json*, const GatewayError*)> deliver) const;
    Dictionary plainValues(const GatewayAccess& access) const;

    const GatewayService* service_;
    ServiceForm form_;
    Dictionary values_;
    Refusal refusalRule_ = Refusal::descThenMessage;
    std::string fallback_;
};

}  // namespace zt
