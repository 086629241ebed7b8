/*
 * Turns each answer of the payment flow into a decision without keeping any state. A kit code and
 * its result dictionary become a KitDecision. A query reply becomes an OrderState. The "payUrl"
 * JSON of a pay reply becomes the dictionary the kit takes.
 */
#include "support/pay/OrderOutcome.h"

#include "net/KeyRule.h"
#include "net/Money.h"

namespace zt::OrderOutcome {

KitDecision decideKitResult(int code, const kits::PaymentDictionary& result) {
    namespace Code = kits::PaymentResultCode;
    switch (code) {
        case Code::finished: {
            const auto it = result.find(std::string(kits::PayResult::key));
            const std::string outcome = it == result.end() ? std::string() : it->second;
            if (outcome == kits::PayResult::success) return {KitAction::confirm, {}};
            if (outcome == kits::PayResult::processing) return {KitAction::poll, {}};
            if (outcome == kits::PayResult::failure) return {KitAction::cancel, failedCancellingText};
            // A finished payment with a missing or unknown result is ignored.
            return {};
        }
        case Code::failed: return {KitAction::cancel, failedCancellingText};
        case Code::cancelled: return {KitAction::cancel, cancellingText};
        case Code::initialisationError: return {KitAction::cancel, kitStartFailedText};
        case Code::badParameters: return {KitAction::cancel, kitParametersText};
        // Any other code is ignored.
        default: return {};
    }
}

OrderState readQueryReply(bool succeeded, const std::optional<std::string>& tradeResult) {
    // A refusal or a missing trade_result is never read as paid or failed.
    if (!succeeded || !tradeResult) return OrderState::undecided;
    if (*tradeResult == "2") return OrderState::paid;
    if (*tradeResult == "3") return OrderState::failed;
    return OrderState::undecided;
}

std::optional<kits::PaymentDictionary> traderInformation(const PayModel& reply) {
    auto present = [](const Text& text) { return text && !text->empty(); };
    // An empty string counts as absent.
    if (!present(reply.orderNo) || !present(reply.orderSerialNo) || !present(reply.payUrl)) return std::nullopt;
    const nlohmann::json trader = parseReply(*reply.payUrl);
    // Anything other than a JSON object rejects the whole reply.
    if (!trader.is_object()) return std::nullopt;
    kits::PaymentDictionary info;
    for (const auto& [key, value] : trader.items()) {
        // A numeric "money_order" is re-formatted through Money, for example 12.5 becomes "12.50".
        // If it cannot be converted, the whole dictionary is dropped.
        if (key == "money_order" && value.is_number()) {
            const auto money = Money::fromJson(value);
            if (!money) return std::nullopt;
            info[key] = money->format();
        } else if (value.is_structured()) {
            // Nested objects and arrays are passed on as their JSON text.
            info[key] = value.dump();
        } else {
            // Texts as they are, other numbers as their shortest decimal text, null as no text.
            info[key] = textFromJson(value).value_or("");
        }
    }
    return info;
}

}  // namespace zt::OrderOutcome
