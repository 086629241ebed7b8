#pragma once
// The gateway calls of the payment screen, built one way for the screen and its tests:
// - quota: "morve.app.api.prepayguaranteeamt", unsigned: "user_invite", "business_id", "chipNum";
// - pay: "morve.app.api.pay", signed: "businessid", "chip_id", "chip_userid", "chip_num",
//   "pay_amt", "pay_type" = "1", "chip_currency" = "CNY", and with credit "credit_amt" (two
//   decimals) and "credit_num";
// - query: "morve.app.api.queryorder", unsigned: "order_serial_no";
// - cancel: "morve.app.api.cancelorder", signed: "businessid", "orderNo".
// The business id comes from the settings.

#include "net/GatewayCall.h"
#include "net/Money.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

struct PayOrder {
    std::string projectId;
    std::string userId;
    std::int64_t shares = 0;
    Money pay;
    // With help credit: its amount and its number of shares.
    std::optional<Money> credit;
    std::int64_t creditShares = 0;
};

namespace OrderRequests {

// "credit_amt": the credit as a whole number ("2000"), never with decimals it does not have.
std::string creditText(Money credit);

GatewayCall quota(const std::string& userId, const std::string& chipNum);
GatewayCall pay(const PayOrder& order);
GatewayCall query(const std::string& orderSerialNo);
GatewayCall cancel(const std::string& orderNo);

}  // namespace OrderRequests

}  // namespace zt
