#include "support/pay/OrderRequests.h"

#include "net/Services.h"

namespace zt::OrderRequests {

std::string creditText(Money credit) {
    // Shares times a whole credit per share: a whole number, as the gateway takes it. A credit
    // per share with cents keeps them rather than losing money to the format.
    if (credit.cents() % 100 == 0) return std::to_string(credit.cents() / 100);
    return credit.format();
}

GatewayCall quota(const std::string& userId, const std::string& chipNum) {
    GatewayCall call(services::prepayguaranteeamt);
    call.value("user_invite", userId)
        .value("chipNum", chipNum)
        .refusal(Refusal::message);
    return call;
}

GatewayCall pay(const PayOrder& order) {
    GatewayCall call(services::pay);
    call
        .value("chip_id", order.projectId)
        .value("chip_userid", order.userId)
        .value("chip_num", std::to_string(order.shares))
        .value("pay_amt", order.pay.format())
        .value("pay_type", "1")
        .value("chip_currency", "CNY")
        .refusal(Refusal::message);
    if (order.credit) {
        call.value("credit_amt", creditText(*order.credit)).value("credit_num", std::to_string(order.creditShares));
    }
    return call;
}

GatewayCall query(const std::string& orderSerialNo) {
    GatewayCall call(services::queryorder);
    call.value("order_serial_no", orderSerialNo);
    return call;
}

GatewayCall cancel(const std::string& orderNo) {
    GatewayCall call(services::cancelorder);
    call.value("orderNo", orderNo);
    return call;
}

}  // namespace zt::OrderRequests
