/*
 * Builds the gateway calls of the phone pay and holds the size rules that the pay and confirmation
 * screens share. Each call is a GatewayCall made for its service with its values chained on. The
 * layout, pop-up and button rules map screen heights and indexes to names and rectangles.
 */
#include "support/older/PhonePayRules.h"

#include "net/Services.h"
#include "net/ToolOperation.h"

#include <cmath>

namespace zt::phonepay {

GatewayCall lastPayCall(const std::string& userId) {
    // value() is chained on a temporary, so the result is moved out to be returned.
    return std::move(GatewayCall(services::beforepay).value("user_id", userId));
}

GatewayCall bankListCall() {
    return GatewayCall(services::querybanklist, GatewayCall::Form::older);
}

GatewayCall payCall(const PayFields& fields) {
    GatewayCall call(services::phonePay);
    // Each pay field is Base64-encoded before it is set, unlike the order-query values below.
    call.value("bank_card", ToolOperation::base64StringFromText(fields.bankCard))
        .value("phone_no", ToolOperation::base64StringFromText(fields.phoneNo))
        .value("bank_type_simple", ToolOperation::base64StringFromText(fields.bankTypeSimple))
        .value("verify_code", ToolOperation::base64StringFromText(fields.verifyCode));
    return call;
}

GatewayCall orderQueryCall(const std::string& platformOrderNo, const std::string& platformOrderDetails) {
    GatewayCall call(services::phoneQueryorder);
    call.value("platform_order_no", platformOrderNo).value("platform_order_details", platformOrderDetails);
    return call;
}

std::vector<bankObj> banksOf(const BandSportModel& reply) { return recordsFromList<bankObj>(reply.banks); }

std::string_view payLayoutName(double screenHeight) {
    // Exact heights only: any other height, such as 568 or 667, takes "Pay".
    if (screenHeight == 480) return "Pay4s";
    if (screenHeight == 736) return "pay6p";
    return "Pay";
}

std::string_view sureLayoutName(double screenHeight) {
    if (screenHeight == 480) return "sureView4";
    if (screenHeight == 568) return "SureView5";
    return "Sure";
}

gfx::Rect popupRect(gfx::Size screen) {
    const double w = screen.width - 20;
    if (screen.height == 568) return {10, 257, w, 180};
    if (screen.height == 736) return {10, 310, w, 250};
    if (screen.height == 667) return {10, 265, w, 200};
    // Any height not listed takes the smallest pop-up, 150 tall at y 215.
    return {10, 215, w, 150};
}

gfx::Rect bankButtonFrame(std::size_t index, LayoutScale s) {
    return {static_cast<double>(index % 2) * 160 * s.x, static_cast<double>(index / 2) * 40 * s.y, 110 * s.x, 30 * s.y};
}

double keyboardLift(double keyboardHeight) {
    // A zero, negative or NaN height gives no lift; otherwise the lift is half the height,
    // truncated, so 271 gives 135.
    if (!(keyboardHeight > 0)) return 0;
    return static_cast<double>(static_cast<long long>(keyboardHeight) / 2);
}

}  // namespace zt::phonepay
