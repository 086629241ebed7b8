// Support and payment: the help-credit quota, the order with its trader information, the order
// query and the cancel, and the payment processor's notification (SupportServices.h); the friends'
// guarantees (shared with the friends' help screens) and the orders, every amount in cents.
//
// Guarantee status: "0" asked of the friend, "1" given, "2" refused. Only given guarantees make
// credit.
// Order status (trade_result): "1" initialised, "2" paid, "3" failed, "4" processing, "5" cancelled.
// An order waiting for its payment (for kOrderValidMinutes) or being processed holds its shares
// and its credit; a paid one has spent them. An order that expires, fails or is cancelled gives
// both back. A pay request is checked against what is neither sold nor held, and a settlement that
// would sell more than the project has, or spend credit that other orders took meanwhile, fails
// instead, each in one transaction.
//
// Sample data: the verified sample user holds three given guarantees (kSampleGuaranteeCents in
// all); the unverified one holds none. Two open projects settle processing payments otherwise than
// by default (see kProcessingFailsOpenRow, kProcessingNeverOpenRow).

#include "sandbox/services/SupportServices.h"

#include "sandbox/Checks.h"
#include "sandbox/Form.h"
#include "sandbox/Passwords.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"

#include "platform/kits/PaymentKit.h"

#include "net/Money.h"
#include "net/Services.h"
#include "platform/foundation/Ascii.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace sandbox {

namespace {

constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS guarantees (
  id INTEGER PRIMARY KEY, userid_invite TEXT NOT NULL, userid_accept TEXT NOT NULL, project_id TEXT,
  credit_cents INTEGER NOT NULL, status TEXT NOT NULL, create_date TEXT NOT NULL, modify_date TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS guarantees_by_invite ON guarantees (userid_invite, status);
CREATE TABLE IF NOT EXISTS orders (
  order_no TEXT PRIMARY KEY, serial_no TEXT NOT NULL UNIQUE, user_id TEXT NOT NULL, project_id TEXT NOT NULL,
  chip_num INTEGER NOT NULL, amount_cents INTEGER NOT NULL, credit_cents INTEGER NOT NULL,
  credit_num INTEGER NOT NULL, pay_cents INTEGER NOT NULL, trade_status TEXT NOT NULL,
  queries INTEGER NOT NULL DEFAULT 0, create_date TEXT NOT NULL, modify_date TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS processing_plans (project_id TEXT PRIMARY KEY, settles_to TEXT);
)SQL";

constexpr const char* kWaiting = "1";
constexpr const char* kPaid = "2";
constexpr const char* kFailed = "3";
constexpr const char* kProcessing = "4";
constexpr const char* kCancelled = "5";

constexpr std::int64_t kMaxShares = 1000000;
// How long an order waits for its payment, as the trader information tells the payment kit.
constexpr int kOrderValidMinutes = 10080;

std::optional<std::int64_t> wholeNumber(const std::string& text, std::int64_t lowest, std::int64_t highest) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

std::string amountText(std::int64_t cents) { return zt::Money::fromCents(cents).format(); }

// A waiting order created at or before this time has expired.
std::string expiredAt(double now) { return chinaDateTime(now - kOrderValidMinutes * 60.0); }

// The credit a user may still spend: given guarantees less the credit of his orders that are paid,
// being processed or waiting unexpired, the order `besides` (an order number) left out.
std::int64_t availableCredit(Database& db, const std::string& userId, double now, const std::string& besides = {}) {
    auto given = db.prepare(
        "SELECT COALESCE(SUM(credit_cents), 0) AS cents FROM guarantees WHERE userid_invite = :user_id AND "
        "status = '1'");
    given.bind(":user_id", userId);
    given.step();
    auto spent = db.prepare(
        "SELECT COALESCE(SUM(credit_cents), 0) AS cents FROM orders WHERE user_id = :user_id AND "
        "order_no != :besides AND (trade_status IN ('2', '4') OR (trade_status = '1' AND create_date > :expired))");
    spent.bind(":user_id", userId).bind(":besides", besides).bind(":expired", expiredAt(now));
    spent.step();
    return std::max<std::int64_t>(given.integer("cents") - spent.integer("cents"), 0);
}

// The shares of a project that orders hold: those waiting for their payment, until they expire,
// and those being processed.
std::int64_t heldShares(Database& db, const std::string& projectId, double now) {
    auto held = db.prepare(
        "SELECT COALESCE(SUM(chip_num), 0) AS held FROM orders WHERE project_id = :project_id AND "
        "(trade_status = '4' OR (trade_status = '1' AND create_date > :expired))");
    held.bind(":project_id", projectId).bind(":expired", expiredAt(now));
    held.step();
    return held.integer("held");
}

struct User {
    std::string phone;
    std::string status;
    std::string name;
    std::string idcard;
};

std::optional<User> findUser(Database& db, const std::string& userId) {
    if (userId.empty()) return std::nullopt;
    auto row = db.prepare("SELECT phone, user_status, username, idcard FROM users WHERE user_id = :user_id");
    row.bind(":user_id", userId);
    if (!row.step()) return std::nullopt;
    return User{row.text("phone"), row.text("user_status"), row.text("username"), row.text("idcard")};
}

Json quota(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_invite");
    if (!findUser(ctx.db, userId)) return refusal("用户不存在");
    const auto shares = wholeNumber(request.value("chipNum"), 1, kMaxShares);
    if (!shares) return refusal("认筹份数不正确");
    const std::int64_t available = availableCredit(ctx.db, userId, ctx.now);
    Json reply = success("查询成功");
    reply["user_guarantee_amt"] = amountText(available);
    reply["guarantee_amt"] = amountText(kGuaranteeCentsPerShare);
    reply["valid_maxguarantee_num"] = std::to_string(std::min(*shares, available / kGuaranteeCentsPerShare));
    reply["result"] = Json::array();
    return reply;
}

// "yyyyMMddHHmmss" in China's time.
std::string compactTime(double now) {
    std::string out;
    for (const char c : chinaDateTime(now)) {
        if (c >= '0' && c <= '9') out += c;
    }
    return out;
}

Json pay(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("chip_userid");
    const auto user = findUser(ctx.db, userId);
    if (!user) return refusal("用户不存在");
    if (user->status != "1") return refusal("请先完成实名认证");
    if (request.value("pay_type") != "1" || request.value("chip_currency") != "CNY") return refusal("支付参数不正确");

    const std::string projectId = request.value("chip_id");
    // The check of what is left and the order that holds it go together.
    Transaction transaction(ctx.db);
    auto project = ctx.db.prepare(
        "SELECT name, price, total_num, saled_num, num, status FROM projects WHERE project_id = :project_id");
    project.bind(":project_id", projectId);
    if (projectId.empty() || !project.step()) return refusal("项目不存在");
    if (project.text("status") != "3") return refusal("项目不在认筹期");

    const auto shares = wholeNumber(request.value("chip_num"), 1, kMaxShares);
    if (!shares) return refusal("认筹份数不正确");
    if (*shares > project.integer("num")) return refusal("超过单次认筹上限");
    const std::int64_t left =
        project.integer("total_num") - project.integer("saled_num") - heldShares(ctx.db, projectId, ctx.now);
    if (*shares > left) return refusal("剩余份数不足");
    const std::int64_t amountCents = project.integer("price") * 100 * *shares;

    const auto creditNum = request.field("credit_num");
    const auto creditAmt = request.field("credit_amt");
    if (creditNum.has_value() != creditAmt.has_value()) return refusal("助力参数不正确");
    std::int64_t creditShares = 0, creditCents = 0;
    if (creditNum) {
        const auto n = wholeNumber(*creditNum, 1, *shares);
        const auto amount = zt::Money::parseTyped(*creditAmt);
        if (!n || !amount || amount->cents() != *n * kGuaranteeCentsPerShare) return refusal("助力金额不正确");
        if (amount->cents() > availableCredit(ctx.db, userId, ctx.now)) return refusal("助力额度不足");
        creditShares = *n;
        creditCents = amount->cents();
    }
    const auto payAmount = zt::Money::parseTyped(request.value("pay_amt"));
    if (!payAmount || payAmount->cents() != amountCents - creditCents || payAmount->cents() <= 0) {
        return refusal("支付金额不正确");
    }

    auto next = ctx.db.prepare("SELECT COUNT(*) + 1 AS next FROM orders");
    next.step();
    const std::string stamp = compactTime(ctx.now);
    // The time and a count could be worked out by anyone: the random part cannot.
    const std::string orderNo = fmt::format("ZT{}{:06}{}", stamp, next.integer("next"), randomDigits(12));
    const std::string serialNo = fmt::format("SN{}{:06}", stamp, next.integer("next"));
    // The trader information the payment kit is handed, as the processor's merchant writes it; made
    // before the order is kept, so that nothing that fails comes after.
    Json trader;
    trader["oid_partner"] = "201512080000001";
    trader["sign_type"] = "MD5";
    trader["busi_partner"] = "101001";
    trader["no_order"] = orderNo;
    trader["dt_order"] = stamp;
    trader["name_goods"] = project.text("name");
    trader["info_order"] = fmt::format("{}份", *shares);
    trader["money_order"] = static_cast<double>(payAmount->cents()) / 100.0;
    trader["notify_url"] = ctx.pictureBase + kPayNotifyPath;
    trader["valid_order"] = std::to_string(kOrderValidMinutes);
    trader["user_id"] = userId;
    trader["id_no"] = user->idcard;
    trader["acct_name"] = user->name;
    trader["risk_item"] = Json{{"user_info_dt_register", "20131030122130"}}.dump();
    // Names are stored as they were sent: bytes that are no UTF-8 go as U+FFFD, as in every reply.
    const std::string payUrl = trader.dump(-1, ' ', false, Json::error_handler_t::replace);

    const std::string when = chinaDateTime(ctx.now);
    ctx.db
        .prepare(
            "INSERT INTO orders (order_no, serial_no, user_id, project_id, chip_num, amount_cents, credit_cents, "
            "credit_num, pay_cents, trade_status, create_date, modify_date) "
            "VALUES (:order_no, :serial_no, :user_id, :project_id, :chip_num, :amount_cents, :credit_cents, "
            ":credit_num, :pay_cents, :trade_status, :created, :created)")
        .bind(":order_no", orderNo)
        .bind(":serial_no", serialNo)
        .bind(":user_id", userId)
        .bind(":project_id", projectId)
        .bind(":chip_num", *shares)
        .bind(":amount_cents", amountCents)
        .bind(":credit_cents", creditCents)
        .bind(":credit_num", creditShares)
        .bind(":pay_cents", payAmount->cents())
        .bind(":trade_status", kWaiting)
        .bind(":created", when)
        .run();
    transaction.commit();

    Json reply = success("下单成功");
    reply["orderNo"] = orderNo;
    reply["orderSerialNo"] = serialNo;
    reply["trade_result"] = kWaiting;
    reply["trade_type"] = "1";
    reply["platform_order_details"] = "";
    reply["payUrl"] = payUrl;
    return reply;
}

struct Order {
    std::string orderNo;
    std::string serialNo;
    std::string userId;
    std::string projectId;
    std::int64_t shares = 0;
    std::int64_t creditCents = 0;
    std::int64_t payCents = 0;
    std::string status;
    std::int64_t queries = 0;
};

std::optional<Order> findOrder(Database& db, const char* column, const std::string& key) {
    if (key.empty()) return std::nullopt;
    auto row = db.prepare(fmt::format(
        "SELECT order_no, serial_no, user_id, project_id, chip_num, credit_cents, pay_cents, trade_status, queries "
        "FROM orders WHERE {} = :key",
        column));
    row.bind(":key", key);
    if (!row.step()) return std::nullopt;
    return Order{row.text("order_no"),         row.text("serial_no"),   row.text("user_id"),
                 row.text("project_id"),       row.integer("chip_num"), row.integer("credit_cents"),
                 row.integer("pay_cents"),     row.text("trade_status"), row.integer("queries")};
}

void setStatus(Database& db, const Order& order, const char* status, double now) {
    db.prepare("UPDATE orders SET trade_status = :status, modify_date = :modified WHERE order_no = :order_no")
        .bind(":status", status)
        .bind(":modified", chinaDateTime(now))
        .bind(":order_no", order.orderNo)
        .run();
}

enum class Settlement { paid, noShares, noCredit };

// Paid: the project has sold the shares, the credit is spent and the support is recorded; but a
// payment that would sell more shares than the project has, or spend credit that other orders now
// hold (an order that expired and whose shares or credit went to others), fails. Runs in the
// caller's transaction.
Settlement settlePaid(Database& db, const Order& order, double now) {
    if (order.creditCents > availableCredit(db, order.userId, now, order.orderNo)) {
        setStatus(db, order, kFailed, now);
        return Settlement::noCredit;
    }
    db.prepare(
          "UPDATE projects SET saled_num = saled_num + :shares WHERE project_id = :project_id AND "
          "saled_num + :shares <= total_num")
        .bind(":shares", order.shares)
        .bind(":project_id", order.projectId)
        .run();
    if (db.changes() == 0) {
        setStatus(db, order, kFailed, now);
        return Settlement::noShares;
    }
    setStatus(db, order, kPaid, now);
    db.prepare(
          "INSERT INTO supports (project_id, user_id, phone, num, status, create_date) "
          "VALUES (:project_id, :user_id, (SELECT phone FROM users WHERE user_id = :user_id), :num, '1', :created)")
        .bind(":project_id", order.projectId)
        .bind(":user_id", order.userId)
        .bind(":num", order.shares)
        .bind(":created", chinaDateTime(now))
        .run();
    return Settlement::paid;
}

const char* statusText(const std::string& status) {
    if (status == kPaid) return "支付成功！";
    if (status == kFailed) return "支付失败";
    if (status == kProcessing) return "支付处理中";
    if (status == kCancelled) return "订单已取消";
    return "等待支付";
}

Json queryOrder(ServiceContext& ctx, const ServiceRequest& request) {
    auto order = findOrder(ctx.db, "serial_no", request.value("order_serial_no"));
    if (!order) return refusal("订单不存在");
    if (order->status == kProcessing) {
        Transaction transaction(ctx.db);
        const std::int64_t queries = order->queries + 1;
        ctx.db.prepare("UPDATE orders SET queries = :queries WHERE order_no = :order_no")
            .bind(":queries", queries)
            .bind(":order_no", order->orderNo)
            .run();
        auto plan = ctx.db.prepare("SELECT settles_to FROM processing_plans WHERE project_id = :project_id");
        plan.bind(":project_id", order->projectId);
        // No plan: paid; a plan without an outcome: never settles.
        const std::optional<std::string> settlesTo =
            plan.step() ? plan.optionalText("settles_to") : std::optional<std::string>(kPaid);
        if (settlesTo && queries >= kProcessingQueries) {
            const bool paid = *settlesTo == kPaid && settlePaid(ctx.db, *order, ctx.now) == Settlement::paid;
            if (*settlesTo != kPaid) setStatus(ctx.db, *order, kFailed, ctx.now);
            order->status = paid ? kPaid : kFailed;
        }
        transaction.commit();
    }
    Json reply = success(statusText(order->status));
    reply["orderNo"] = order->orderNo;
    reply["orderSerialNo"] = order->serialNo;
    reply["trade_result"] = order->status;
    return reply;
}

Json cancelOrder(ServiceContext& ctx, const ServiceRequest& request) {
    auto order = findOrder(ctx.db, "order_no", request.value("orderNo"));
    if (!order) return refusal("订单不存在");
    // Only an order that no payment has reached, or whose payment failed, can be cancelled.
    if (order->status == kPaid) return refusal("订单已支付，不能取消");
    if (order->status == kProcessing) return refusal("订单处理中，不能取消");
    if (order->status == kCancelled) return refusal("订单已取消");
    setStatus(ctx.db, *order, kCancelled, ctx.now);
    return success("取消成功");
}

std::string processorAnswer(const char* code, const char* text) {
    return Json{{"ret_code", code}, {"ret_msg", text}}.dump();
}

void seedGuarantees(Database& db, double now) {
    // Friends of the verified sample user who have given him their guarantee.
    constexpr std::int64_t given[] = {100000, 100000, 50000};
    int friendNumber = 0;
    for (const std::int64_t cents : given) {
        ++friendNumber;
        const std::string when = chinaDateTime(now - 86400.0 * (20 - friendNumber));
        db.prepare(
              "INSERT INTO guarantees (userid_invite, userid_accept, project_id, credit_cents, status, create_date, "
              "modify_date) VALUES (:user_id, :friend_id, NULL, :cents, '1', :created, :created)")
            .bind(":user_id", kVerifiedUser.userId)
            .bind(":friend_id", fmt::format("{}", 30000000 + friendNumber))
            .bind(":cents", cents)
            .bind(":created", when)
            .run();
    }
}

void seedProcessingPlans(Database& db, double) {
    constexpr const char* openRowAt =
        "(SELECT project_id FROM projects WHERE status = '3' ORDER BY seq DESC LIMIT 1 OFFSET :row)";
    db.prepare(
          fmt::format("INSERT OR IGNORE INTO processing_plans (project_id, settles_to) SELECT {}, :outcome", openRowAt))
        .bind(":row", kProcessingFailsOpenRow)
        .bind(":outcome", kFailed)
        .run();
    db.prepare(fmt::format("INSERT OR IGNORE INTO processing_plans (project_id, settles_to) SELECT {}, NULL", openRowAt))
        .bind(":row", kProcessingNeverOpenRow)
        .run();
}

void seedSupportData(Database& db, double now) {
    seedGuarantees(db, now);
    seedProcessingPlans(db, now);
}

}  // namespace

std::string payNotification(Database& db, const std::map<std::string, std::string>& form, double now,
                            std::string_view paymentKey) {
    auto field = [&](const char* name) {
        auto it = form.find(name);
        return it == form.end() ? std::string() : it->second;
    };
    // Only the processor knows the key: anyone else could settle any order he can name.
    const std::string sign = fnd::Ascii::lowered(field("sign"));
    if (paymentKey.empty() || sign.empty() ||
        !equalInConstantTime(sign, kits::PaymentKit::notificationSignature(form, paymentKey))) {
        return processorAnswer("9999", "签名错误");
    }
    auto order = findOrder(db, "order_no", field("no_order"));
    if (!order) return processorAnswer("9999", "订单不存在");
    const auto amount = zt::Money::parseGateway(field("money_order"));
    if (!amount || amount->cents() != order->payCents) return processorAnswer("9999", "金额不符");
    // A notification comes once per payment; later ones, or one for a settled order, change nothing.
    if (order->status != kWaiting) return processorAnswer("0000", "交易已处理");
    const std::string outcome = field("result_pay");
    Transaction transaction(db);
    if (outcome == "SUCCESS") {
        const Settlement settled = settlePaid(db, *order, now);
        if (settled != Settlement::paid) {
            transaction.commit();
            return processorAnswer("9999", settled == Settlement::noShares ? "剩余份数不足" : "助力额度不足");
        }
    } else if (outcome == "FAILURE") {
        setStatus(db, *order, kFailed, now);
    } else if (outcome == "PROCESSING") {
        setStatus(db, *order, kProcessing, now);
    } else {
        return processorAnswer("9999", "支付结果不正确");
    }
    transaction.commit();
    return processorAnswer("0000", "交易成功");
}

namespace {

// The processor's notification: a plain form, answered with the processor's JSON.
HttpResponse payNotify(ServiceContext& ctx, const HttpRequest& request) {
    const auto form = parseForm(request.body);
    if (!form) {
        HttpResponse refused = HttpResponse::of(400, "", "text/plain");
        refused.closeConnection = true;
        return refused;
    }
    return HttpResponse::of(200, payNotification(ctx.db, *form, ctx.now, ctx.options.paymentKitKey),
                            "application/json;charset=UTF-8");
}

}  // namespace

const ServiceModule& supportServices() {
    namespace svc = zt::services;
    static const ServiceModule module{
        .name = "support",
        .schema = kSchema,
        .services =
            {
                {.service = &svc::prepayguaranteeamt, .handler = quota},
                {.service = &svc::pay, .handler = pay},
                {.service = &svc::queryorder, .handler = queryOrder},
                {.service = &svc::cancelorder, .handler = cancelOrder},
            },
        .seedSteps =
            {
                {.number = 1, .what = "the verified sample user's guarantees, processing plans of two open projects",
                 .run = seedSupportData},
            },
        .routes = {{.method = "POST", .pattern = kPayNotifyPath, .handler = payNotify, .maxBody = 8u << 20,
                    .recorded = true}},
    };
    return module;
}

}  // namespace sandbox
