#pragma once
// What the payment flow does with each answer it gets: the payment kit's result, the order
// query's reply and the trader information of a pay reply. Plain rules, apart from the screen.

#include "net/PayModel.h"
#include "platform/kits/PaymentKit.h"

#include <optional>
#include <string>

namespace zt {

namespace OrderOutcome {

// The texts the flow shows.
inline constexpr const char* submittingText = "正在提交订单";
inline constexpr const char* queryingText = "正在查询订单状态";
inline constexpr const char* pollingText = "查询订单状态";
inline constexpr const char* paidText = "支付成功！";
inline constexpr const char* pollGaveUpText = "查询订单失败";
inline constexpr const char* failedCancellingText = "订单支付失败，正在取消订单！";
inline constexpr const char* cancellingText = "正在取消订单！";
inline constexpr const char* kitStartFailedText = "支付初始化错误！正在取消订单！";
inline constexpr const char* kitParametersText = "支付订单参数有误！正在取消订单！";
inline constexpr const char* cancelledText = "取消成功";
inline constexpr const char* cancelRefusedText = "取消订单失败";
inline constexpr const char* cancelNetworkText = "网络连接失败";
inline constexpr const char* payNetworkText = "网络连接失败，请重试！";
inline constexpr const char* badOrderText = "订单信息有误，请重新支付";

// A polling makes at most this many queries, one every pollInterval seconds.
inline constexpr int maxPolls = 9;
inline constexpr double pollInterval = 2.0;

enum class KitAction {
    confirm,  // one order query
    poll,     // start polling
    cancel,   // cancel the order, with the box text
    ignore,   // nothing; the screen is ready again
};

struct KitDecision {
    KitAction action = KitAction::ignore;
    std::string boxText;  // for cancel
};

KitDecision decideKitResult(int code, const kits::PaymentDictionary& result);

enum class OrderState {
    paid,       // trade_result "2"
    failed,     // trade_result "3"
    undecided,  // anything else, a refusal, or no reply
};

// A reply to "morve.app.api.queryorder": its status succeeded and its "trade_result".
OrderState readQueryReply(bool succeeded, const std::optional<std::string>& tradeResult);

// The trader information of a pay reply, ready for the payment kit: every value of the "payUrl"
// object as text ("money_order" a number turns into its two-decimal text). None unless the reply
// carries both order numbers and "payUrl" holds the JSON text of an object.
std::optional<kits::PaymentDictionary> traderInformation(const PayModel& reply);

}  // namespace OrderOutcome

}  // namespace zt
