// The older bank-card phone pay: "morve.app.api.beforepay" (the user's last card, "user_id" as
// sent), "morve.app.api.phone.pay" (signed; each value the Base64 of the text, sent as it is) and
// "morve.app.api.phone.queryorder" (the order numbers as sent). The bank list is the accounts
// module's "morve.app.api.querybanklist", which also answers a GET.
//
// These older services answer a success as "success" in lower case, the one form their screen
// reads; a refusal is "FAIL" as everywhere.
//
// Sample data: the verified user last paid with an ICBC card; the unverified user never paid, so
// his last-card request is refused. A phone pay with complete values records an order in
// processing; its query answers the order's state.

#include "sandbox/Checks.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"
#include "sandbox/services/FriendsServices.h"

#include "net/Services.h"
#include "net/ToolOperation.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace sandbox {

namespace {

constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS phonepay_last_cards (
  user_id TEXT PRIMARY KEY, bank_short TEXT NOT NULL, card_no TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS phonepay_orders (
  order_no TEXT PRIMARY KEY, details TEXT NOT NULL, bank_card TEXT NOT NULL, phone TEXT NOT NULL,
  bank_short TEXT NOT NULL, trade_result TEXT NOT NULL, created_at TEXT NOT NULL);
)SQL";

constexpr const char* kSampleCard = "6222020200112233445";

Json olderSuccess(std::string_view description) {
    Json reply = success(description);
    reply["status"] = "success";
    return reply;
}

Json lastPay(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    auto row = ctx.db.prepare("SELECT bank_short, card_no FROM phonepay_last_cards WHERE user_id = :user_id");
    row.bind(":user_id", userId);
    if (!row.step()) return refusal("暂无支付记录");
    Json reply = olderSuccess("查询成功");
    reply["last_bank_short"] = row.text("bank_short");
    reply["last_bank_card"] = row.text("card_no");
    return reply;
}

std::string base64Value(const ServiceRequest& request, const char* name) {
    return zt::ToolOperation::textFromBase64String(request.value(name)).value_or("");
}

Json phonePay(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string card = base64Value(request, "bank_card");
    const std::string phone = base64Value(request, "phone_no");
    const std::string bank = base64Value(request, "bank_type_simple");
    const std::string code = base64Value(request, "verify_code");
    if (!validCardNumber(card)) return refusal("银行卡号不正确");
    if (!validPhone(phone)) return refusal("手机号码不正确");
    if (bank.empty()) return refusal("请选择银行");
    if (code.empty()) return refusal("验证码不能为空");
    auto count = ctx.db.prepare("SELECT COUNT(*) AS n FROM phonepay_orders");
    const long long n = count.step() ? count.integer("n") : 0;
    const std::string orderNo = fmt::format("PP{:010}", n + 1);
    const std::string details = fmt::format("PD{:010}", n + 1);
    ctx.db
        .prepare(
            "INSERT INTO phonepay_orders (order_no, details, bank_card, phone, bank_short, trade_result, created_at) "
            "VALUES (:order_no, :details, :card, :phone, :bank, 'PROCESSING', :created)")
        .bind(":order_no", orderNo)
        .bind(":details", details)
        .bind(":card", card)
        .bind(":phone", phone)
        .bind(":bank", bank)
        .bind(":created", chinaDateTime(ctx.now))
        .run();
    Json reply = olderSuccess("下单成功");
    reply["orderNo"] = orderNo;
    reply["platform_order_details"] = details;
    reply["trade_result"] = "PROCESSING";
    return reply;
}

Json phoneQueryOrder(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string orderNo = request.value("platform_order_no");
    if (orderNo.empty()) return refusal("订单号不能为空");
    auto row = ctx.db.prepare(
        "SELECT trade_result FROM phonepay_orders WHERE order_no = :order_no AND details = :details");
    row.bind(":order_no", orderNo);
    row.bind(":details", request.value("platform_order_details"));
    if (!row.step()) return refusal("订单不存在");
    Json reply = olderSuccess("查询成功");
    reply["trade_result"] = row.text("trade_result");
    return reply;
}

void seedLastCards(Database& db, double) {
    db.prepare("INSERT OR IGNORE INTO phonepay_last_cards (user_id, bank_short, card_no) VALUES (:user_id, 'icbc', :card)")
        .bind(":user_id", std::string(kVerifiedUser.userId))
        .bind(":card", std::string(kSampleCard))
        .run();
}

}  // namespace

const ServiceModule& phonePayServices() {
    namespace svc = zt::services;
    static const ServiceModule module{
        .name = "phonepay",
        .schema = kSchema,
        .services =
            {
                {.service = &svc::beforepay, .handler = lastPay},
                {.service = &svc::phonePay, .handler = phonePay},
                {.service = &svc::phoneQueryorder, .handler = phoneQueryOrder},
            },
        .seedSteps =
            {
                {.number = 1, .what = "the verified user's last card", .run = seedLastCards},
            },
    };
    return module;
}

}  // namespace sandbox
