#include "support/pay/OrderRequests.h"

#include "net/Services.h"
#include "platform/foundation/Settings.h"

namespace zt::OrderRequests {

GatewayCall quota(const std::string& userId, const std::string& chipNum) {
    GatewayCall call(services::prepayguaranteeamt);
    call.value("user_invite", userId).value("business_id", fnd::Settings::current().businessId).value("chipNum", chipNum);
    return call;
}

GatewayCall pay(const PayOrder& order) {
    GatewayCall call(services::pay);
    call.signedWith()
        .value("businessid", fnd::Settings::current().businessId)
        .value("chip_id", order.projectId)
        .value("chip_userid", order.userId)
        .value("chip_num", std::to_string(order.shares))
        .value("pay_amt", order.pay.format())
        .value("pay_type", "1")
        .value("chip_currency", "CNY");
    if (order.credit) {
        call.value("credit_amt", order.credit->format()).value("credit_num", std::to_string(order.creditShares));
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
    call.signedWith().value("businessid", fnd::Settings::current().businessId).value("orderNo", orderNo);
    return call;
}

}  // namespace zt::OrderRequests
