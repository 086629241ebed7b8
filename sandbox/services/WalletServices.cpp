// The user's money and trades: "morve.app.api.myaccount" (the four figures of the account),
// "morve.app.cashpay" (a withdrawal to the card on file, signed with "signType") and
// "morve.app.api.orderlist" (the user's orders, in pages, under "results").
//
// Balances are kept in cents, keyed by the users table's user_id; the crowdfunding assets also
// count what the user's paid orders (the support module's) put into projects. A withdrawal takes
// the amount off the withdrawable balance and records it in one transaction, so the next
// "myaccount" shows the lower balance and two withdrawals can never spend the same money.
//
// Sample data: both sample users have balances (the unverified one too, so that he can withdraw
// once he has verified; his income is unknown and left out of the reply). The verified user has 32
// orders of every status code, one without a price and one whose price is a JSON number; the other
// user has none.

#include "sandbox/Checks.h"
#include "sandbox/Paging.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"
#include "sandbox/services/FriendsServices.h"

#include "net/Money.h"
#include "net/Services.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>

namespace sandbox {

namespace {

constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS wallet_balances (
  user_id TEXT PRIMARY KEY, crowd_cents INTEGER NOT NULL, credit_cents INTEGER NOT NULL,
  withdrawable_cents INTEGER NOT NULL CHECK (withdrawable_cents >= 0), income_cents INTEGER);
CREATE TABLE IF NOT EXISTS wallet_withdrawals (
  id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, amount_cents INTEGER NOT NULL,
  card_no TEXT NOT NULL, bankcode TEXT NOT NULL, acct_name TEXT NOT NULL, created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS wallet_orders (
  seq INTEGER PRIMARY KEY, user_id TEXT NOT NULL, productname TEXT NOT NULL, price TEXT,
  price_is_number INTEGER NOT NULL DEFAULT 0, paydate TEXT NOT NULL, type TEXT NOT NULL,
  status TEXT NOT NULL, deposit_amt TEXT, credit_amt TEXT);
)SQL";

constexpr int kDefaultPageSize = 30;

constexpr const char* kVerifiedUserId = kVerifiedUser.userId;
constexpr const char* kUnverifiedUserId = kUnverifiedUser.userId;
constexpr int kSampleOrders = 32;

std::string amountText(std::int64_t cents) { return zt::Money::fromCents(cents).format(); }

// What the user's paid orders of the support module put into projects.
std::int64_t paidSupportCents(Database& db, const std::string& userId) {
    auto sum = db.prepare(
        "SELECT COALESCE(SUM(amount_cents), 0) AS paid FROM orders WHERE user_id = :user_id AND "
        "trade_status = '2'");
    sum.bind(":user_id", userId);
    return sum.step() ? sum.integer("paid") : 0;
}

Json myAccount(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userid");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    Json reply = success("查询成功");
    const std::int64_t paid = paidSupportCents(ctx.db, userId);
    auto row = ctx.db.prepare(
        "SELECT crowd_cents, credit_cents, withdrawable_cents, income_cents FROM wallet_balances "
        "WHERE user_id = :user_id");
    row.bind(":user_id", userId);
    if (!row.step()) {
        for (const char* key : {"credit_amt", "withdrow_amt", "income_amt"}) reply[key] = amountText(0);
        reply["crowd_amt"] = amountText(paid);
        return reply;
    }
    reply["crowd_amt"] = amountText(row.integer("crowd_cents") + paid);
    reply["credit_amt"] = amountText(row.integer("credit_cents"));
    reply["withdrow_amt"] = amountText(row.integer("withdrawable_cents"));
    if (!row.isNull("income_cents")) reply["income_amt"] = amountText(row.integer("income_cents"));
    return reply;
}

Json cashPay(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userId");
    if (userId.empty()) return refusal("用户不存在");
    auto user =
        ctx.db.prepare("SELECT user_status, username, card_no, bankcode FROM users WHERE user_id = :user_id");
    user.bind(":user_id", userId);
    if (!user.step()) return refusal("用户不存在");
    if (user.text("user_status") != "1") return refusal("请先实名认证");
    const std::string cardNo = user.text("card_no");
    const std::string bankCode = user.text("bankcode");
    const std::string name = user.text("username");
    if (cardNo.empty() || bankCode.empty() || name.empty()) return refusal("请先绑定银行卡");
    // The money goes only to the card, bank and name on file.
    if (request.value("cardNo") != cardNo || request.value("bankcode") != bankCode ||
        request.value("acctName") != name) {
        return refusal("到账银行卡与实名信息不符");
    }
    const auto amount = zt::Money::parseTyped(request.value("orderAmt"));
    if (!amount || amount->cents() <= 0) return refusal("提现金额不正确");

    Transaction transaction(ctx.db);
    auto balance = ctx.db.prepare("SELECT withdrawable_cents FROM wallet_balances WHERE user_id = :user_id");
    balance.bind(":user_id", userId);
    if (!balance.step() || balance.integer("withdrawable_cents") < amount->cents()) return refusal("可提现金额不足");
    ctx.db.prepare("UPDATE wallet_balances SET withdrawable_cents = withdrawable_cents - :cents WHERE user_id = :user_id")
        .bind(":cents", amount->cents())
        .bind(":user_id", userId)
        .run();
    ctx.db
        .prepare(
            "INSERT INTO wallet_withdrawals (user_id, amount_cents, card_no, bankcode, acct_name, created_at) "
            "VALUES (:user_id, :cents, :card_no, :bankcode, :acct_name, :created)")
        .bind(":user_id", userId)
        .bind(":cents", amount->cents())
        .bind(":card_no", cardNo)
        .bind(":bankcode", bankCode)
        .bind(":acct_name", name)
        .bind(":created", chinaDateTime(ctx.now))
        .run();
    transaction.commit();
    return success("提现申请已受理");
}

Json orderList(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userid");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    const auto page = pagingOf(request, kDefaultPageSize);
    if (!page) return refusal("分页参数不正确");
    auto rows = ctx.db.prepare(
        "SELECT * FROM wallet_orders WHERE user_id = :user_id ORDER BY paydate DESC, seq DESC "
        "LIMIT :limit OFFSET :offset");
    rows.bind(":user_id", userId).bind(":limit", page->size).bind(":offset", page->offset());
    Json results = Json::array();
    while (rows.step()) {
        Json order;
        order["productname"] = rows.text("productname");
        if (!rows.isNull("price")) {
            if (rows.integer("price_is_number") != 0) {
                order["price"] = std::stod(rows.text("price"));
            } else {
                order["price"] = rows.text("price");
            }
        }
        order["paydate"] = rows.text("paydate");
        order["type"] = rows.text("type");
        order["status"] = rows.text("status");
        if (!rows.isNull("deposit_amt")) order["deposit_amt"] = rows.text("deposit_amt");
        if (!rows.isNull("credit_amt")) order["credit_amt"] = rows.text("credit_amt");
        results.push_back(std::move(order));
    }
    Json reply = success("查询成功");
    reply["results"] = std::move(results);
    return reply;
}

// Sample data.

void seedBalances(Database& db, double) {
    auto insert = [&](const char* userId, std::int64_t crowd, std::int64_t credit, std::int64_t withdrawable,
                      std::optional<std::int64_t> income) {
        auto statement = db.prepare(
            "INSERT OR IGNORE INTO wallet_balances (user_id, crowd_cents, credit_cents, withdrawable_cents, income_cents) "
            "VALUES (:user_id, :crowd, :credit, :withdrawable, :income)");
        statement.bind(":user_id", userId).bind(":crowd", crowd).bind(":credit", credit);
        statement.bind(":withdrawable", withdrawable);
        if (income) {
            statement.bind(":income", *income);
        } else {
            statement.bindNull(":income");
        }
        statement.run();
    };
    insert(kVerifiedUserId, 3560000, 200000, 120000, 35680);
    insert(kUnverifiedUserId, 50000, 0, 30000, std::nullopt);
}

void seedOrders(Database& db, double now) {
    static constexpr std::array<const char*, 8> kProducts = {
        "桐乡花园3号楼", "西湖山居别墅", "滨江公寓A座", "紫金港商铺", "良渚文化村", "运河湾地块", "钱塘新城写字楼", "千岛湖度假屋",
    };
    // Status codes 1 to 5, and two the list does not know.
    static constexpr std::array<const char*, 7> kStatuses = {"2", "1", "3", "4", "5", "2", "7"};
    for (int i = 0; i < kSampleOrders; ++i) {
        const std::int64_t priceCents = (1000 + 500 * (i % 7)) * 100;
        const std::int64_t creditCents = i % 3 == 0 ? 20000 : 0;
        auto statement = db.prepare(
            "INSERT INTO wallet_orders (user_id, productname, price, price_is_number, paydate, type, status, "
            "deposit_amt, credit_amt) VALUES (:user_id, :productname, :price, :price_is_number, :paydate, :type, "
            ":status, :deposit_amt, :credit_amt)");
        statement.bind(":user_id", kVerifiedUserId)
            .bind(":productname",
                  fmt::format("{}-{}期", kProducts[static_cast<std::size_t>(i) % kProducts.size()], i / 8 + 1))
            .bind(":paydate", chinaDateTime(now - 3600.0 * 7 * (i + 1)))
            .bind(":type", i % 2 == 0 ? "1" : "2")
            .bind(":status", kStatuses[static_cast<std::size_t>(i) % kStatuses.size()])
            .bind(":deposit_amt", amountText(0));
        if (i == 5) {
            statement.bindNull(":price").bind(":price_is_number", 0);  // an order without a price
        } else {
            // The newest: a JSON number.
            statement.bind(":price", amountText(priceCents)).bind(":price_is_number", i == 0 ? 1 : 0);
        }
        if (creditCents > 0) {
            statement.bind(":credit_amt", amountText(creditCents));
        } else {
            statement.bindNull(":credit_amt");
        }
        statement.run();
    }
}

}  // namespace

const ServiceModule& walletServices() {
    namespace svc = zt::services;
    static const ServiceModule module{
        .name = "wallet",
        .schema = kSchema,
        .services =
            {
                {.service = &svc::myaccount, .handler = myAccount},
                {.service = &svc::cashpay, .handler = cashPay},
                {.service = &svc::orderlist, .handler = orderList, .replyType = ReplyType::Html},
            },
        .seedSteps =
            {
                {.number = 1, .what = "the sample users' balances", .run = seedBalances},
                {.number = 2, .what = "the verified sample user's 32 orders", .run = seedOrders},
            },
    };
    return module;
}

}  // namespace sandbox
