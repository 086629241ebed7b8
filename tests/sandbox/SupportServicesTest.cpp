// The support module of the sandbox over loopback: what a pay request must satisfy, and an order's
// way through the processor's notification, the query and the cancel.

#include "sandbox/Database.h"
#include "sandbox/Gateway.h"
#include "sandbox/services/SupportServices.h"
#include "tests/sandbox/support/SandboxClient.h"

#include "net/Money.h"
#include "net/Services.h"
#include "platform/kits/PaymentKit.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <unistd.h>

using sandbox_test::Reply;
using sandbox_test::SandboxClient;
using sandbox_test::Signing;

namespace {

namespace svc = zt::services;

// Every test gets a fresh gateway on the database named by database_. The first listed project
// with status "3" becomes open_, used for paying. The first with status "1" becomes announced_,
// used as a project that is not open.
class SupportServicesTest : public testing::Test {
protected:
    void SetUp() override {
        SandboxClient::useTestSettings();
        auto options = SandboxClient::testOptions();
        options.database = database_;
        gateway_ = std::make_unique<sandbox::Gateway>(options);
        ASSERT_TRUE(gateway_->start());
        client_ = std::make_unique<SandboxClient>(gateway_->endpoint());
        const Reply list = client_->call(std::string(svc::chiphome),
                                         {{"businessId", sandbox_test::kBusinessId}, {"pageSize", "50"}});
        for (const auto& p : list.body["result"]) {
            if (p["status"] == "3" && open_.empty()) open_ = p;
            if (p["status"] == "1" && announced_.empty()) announced_ = p.value("projectId", "");
        }
        // Every test here needs an open project; announced_ may stay empty.
        ASSERT_FALSE(open_.empty());
    }

    // A pay request for the open project, with the fields changed as given ("" removes one).
    Reply pay(zt::Dictionary changes = {}, const char* user = "10000001") {
        const std::int64_t price = std::stoll(open_.value("price", "0"));
        zt::Dictionary fields{{"businessid", sandbox_test::kBusinessId},
                              {"chip_id", open_.value("projectId", "")},
                              {"chip_userid", user},
                              {"chip_num", "3"},
                              {"pay_amt", zt::Money::fromCents(price * 300 - 100000).format()},
                              {"credit_amt", "1000.00"},
                              {"credit_num", "2"},
                              {"pay_type", "1"},
                              {"chip_currency", "CNY"}};
        for (const auto& [key, value] : changes) {
            if (value.empty()) {
                fields.erase(key);
            } else {
                fields[key] = value;
            }
        }
        return client_->call(std::string(svc::pay), fields, Signing::Signed);
    }

    // Parses the processor form from the order's payUrl and checks that its notify_url points back
    // at the gateway. It then posts the order number, the amount re-formatted from its JSON
    // number, and the outcome. It returns the answer body, or "" when the post failed.
    std::string notify(const Reply& order, const std::string& outcome) {
        const auto trader = nlohmann::json::parse(order.text("payUrl"));
        const std::string url = trader["notify_url"];
        EXPECT_EQ(url, gateway_->baseUrl() + sandbox::kPayNotifyPath);
        httplib::Client http(gateway_->baseUrl());
        const std::map<std::string, std::string> fields{
            {"no_order", trader["no_order"]},
            {"money_order", zt::Money::fromJson(trader["money_order"])->format()},
            {"result_pay", outcome}};
        httplib::Params form(fields.begin(), fields.end());
        // The signature covers exactly the three fields above; sign is added only after it is
        // computed, so it is not among the signed fields.
        form.emplace("sign", kits::PaymentKit::notificationSignature(fields, sandbox_test::kPaymentKitKey));
        auto answer = http.Post(sandbox::kPayNotifyPath, form);
        return answer ? answer->body : std::string();
    }

    // Looks the order up by its serial number. In the tests below, trade_result reads "1" after
    // pay, "2" when settled, "3" when failed, "4" while processing and "5" when cancelled.
    std::string query(const Reply& order) {
        return client_->call(std::string(svc::queryorder), {{"order_serial_no", order.text("orderSerialNo")}})
            .text("trade_result");
    }

    // A signed call keyed by orderNo, whereas query uses orderSerialNo.
    Reply cancel(const Reply& order) {
        return client_->call(std::string(svc::cancelorder),
                             {{"businessid", sandbox_test::kBusinessId}, {"orderNo", order.text("orderNo")}},
                             Signing::Signed);
    }

    // SetUp reads database_, so a derived fixture must set it in its constructor, which runs
    // before SetUp.
    std::string database_ = ":memory:";
    std::unique_ptr<sandbox::Gateway> gateway_;
    std::unique_ptr<SandboxClient> client_;
    nlohmann::json open_;
    std::string announced_;
};

// Each refusal case changes one thing from the default request and expects its own description.
// "credit above the quota" keeps 500.00 per credit, like 1000.00 for 2, so only the quota can
// refuse it. "amount one cent off" subtracts 100001 instead of 100000 cents.
TEST_F(SupportServicesTest, PayChecksUserProjectSharesCreditAndAmountToTheCent) {
    const std::int64_t price = std::stoll(open_.value("price", "0"));
    const std::string limit = open_.value("num", "0");
    const struct {
        const char* what;
        zt::Dictionary changes;
        const char* user;
        const char* refusal;
    } cases[] = {
        {"unverified user", {}, "10000002", "请先完成实名认证"},
        {"unknown user", {}, "99999999", "用户不存在"},
        {"project not open", {{"chip_id", announced_}}, "10000001", "项目不在认筹期"},
        {"shares not whole", {{"chip_num", "2.5"}}, "10000001", "认筹份数不正确"},
        {"shares zero", {{"chip_num", "0"}}, "10000001", "认筹份数不正确"},
        {"above the limit", {{"chip_num", std::to_string(std::stoi(limit) + 1)}}, "10000001", "超过单次认筹上限"},
        {"credit without its count", {{"credit_num", ""}}, "10000001", "助力参数不正确"},
        {"credit not per share", {{"credit_amt", "999.99"}}, "10000001", "助力金额不正确"},
        {"credit above the quota",
         {{"credit_num", "6"}, {"chip_num", "6"}, {"credit_amt", "3000.00"}},
         "10000001",
         "助力额度不足"},
        {"amount one cent off", {{"pay_amt", zt::Money::fromCents(price * 300 - 100001).format()}}, "10000001",
         "支付金额不正确"},
        {"amount without credit taken off", {{"pay_amt", zt::Money::fromCents(price * 300).format()}}, "10000001",
         "支付金额不正确"},
        {"other currency", {{"chip_currency", "USD"}}, "10000001", "支付参数不正确"},
    };
    for (const auto& c : cases) {
        const Reply reply = pay(c.changes, c.user);
        // A refusal comes back as FAIL in the reply envelope with its description, not as a failed
        // call.
        EXPECT_EQ(reply.status(), "FAIL") << c.what;
        EXPECT_EQ(reply.desc(), c.refusal) << c.what;
    }

    const Reply order = pay();
    ASSERT_EQ(order.status(), "SUCCESS") << order.desc();
    EXPECT_EQ(order.text("trade_result"), "1");
    const auto trader = nlohmann::json::parse(order.text("payUrl"));
    ASSERT_TRUE(trader.is_object());
    EXPECT_TRUE(trader["money_order"].is_number());
    // money_order is a JSON number whose cents equal the amount computed in pay.
    EXPECT_EQ(zt::Money::fromJson(trader["money_order"])->cents(), price * 300 - 100000);
    EXPECT_EQ(trader["no_order"], order.text("orderNo"));

    // The credit of a live order is spent.
    const Reply quota = client_->call(std::string(svc::prepayguaranteeamt),
                                      {{"user_invite", "10000001"}, {"business_id", sandbox_test::kBusinessId}, {"chipNum", "9"}});
    EXPECT_EQ(quota.text("user_guarantee_amt"), "1500.00");
    EXPECT_EQ(quota.text("guarantee_amt"), "500.00");
    EXPECT_EQ(quota.text("valid_maxguarantee_num"), "3");
}

// A SUCCESS notification answers with "0000" and settles the order. A later FAILURE notification
// is answered as already handled and leaves the state at "2". A paid order cannot be cancelled.
TEST_F(SupportServicesTest, AnOrderSettlesOnceAndOnlyUnpaidOrdersCancel) {
    const Reply paid = pay();
    ASSERT_EQ(paid.status(), "SUCCESS");
    EXPECT_NE(notify(paid, "SUCCESS").find("0000"), std::string::npos);
    EXPECT_EQ(query(paid), "2");
    EXPECT_NE(notify(paid, "FAILURE").find("已处理"), std::string::npos) << "a settled order stays settled";
    EXPECT_EQ(query(paid), "2");
    EXPECT_EQ(cancel(paid).desc(), "订单已支付，不能取消");

    // This order carries no credit, so pay_amt is the full 3 × price.
    const Reply failed = pay({{"credit_amt", ""}, {"credit_num", ""},
                              {"pay_amt", zt::Money::fromCents(std::stoll(open_.value("price", "0")) * 300).format()}});
    ASSERT_EQ(failed.status(), "SUCCESS") << failed.desc();
    notify(failed, "FAILURE");
    EXPECT_EQ(query(failed), "3");
    // A failed order can be cancelled once; the second cancel is refused as already cancelled.
    EXPECT_EQ(cancel(failed).status(), "SUCCESS");
    EXPECT_EQ(query(failed), "5");
    EXPECT_EQ(cancel(failed).desc(), "订单已取消");

    const Reply processing = pay({{"credit_amt", ""}, {"credit_num", ""},
                                  {"pay_amt", zt::Money::fromCents(std::stoll(open_.value("price", "0")) * 300).format()}});
    notify(processing, "PROCESSING");
    EXPECT_EQ(cancel(processing).desc(), "订单处理中，不能取消");
    // The loop runs kProcessingQueries − 1 times and each query still sees "4". The next query is
    // number kProcessingQueries, the one that settles.
    for (int q = 1; q < sandbox::kProcessingQueries; ++q) EXPECT_EQ(query(processing), "4");
    EXPECT_EQ(query(processing), "2") << "settles at the planned query";

    // An unknown serial number is answered with a description, not with an order.
    EXPECT_EQ(client_->call(std::string(svc::queryorder), {{"order_serial_no", "SN0"}}).desc(), "订单不存在");
}

// The same on a data file of its own, which the test changes beside the gateway.
class SupportServicesOnDiskTest : public SupportServicesTest {
protected:
    // The file name carries the process id, so parallel test processes do not share it. Leftovers
    // from an earlier run with the same id are removed before SetUp opens the file.
    SupportServicesOnDiskTest() {
        database_ = (std::filesystem::temp_directory_path() / ("zitong-support-" + std::to_string(getpid()) + ".sqlite"))
                        .string();
        removeData();
    }
    // The gateway is destroyed before the files are removed, so it no longer holds the database
    // open.
    ~SupportServicesOnDiskTest() override {
        gateway_.reset();
        removeData();
    }
    void removeData() const {
        // Also removes the SQLite journal and WAL side files; removing a file that does not exist
        // is not an error.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(database_ + suffix);
    }
    // Opens a second connection beside the gateway's, steps once and returns the first column of
    // the single row.
    std::int64_t count(const char* sql) const {
        sandbox::Database db(database_);
        auto row = db.prepare(sql);
        row.step();
        return row.integer(0);
    }
};

// Each case writes a name holding a byte that is invalid UTF-8 into a field the pay path copies
// into the processor form. The order must still be made, with the byte replaced. The order count
// must also rise by one per SUCCESS answer, and by none otherwise.
TEST_F(SupportServicesOnDiskTest, AnOrderWithNamesThatAreNoUtf8IsMadeAndAnsweredOrNotKeptAtAll) {
    const std::string projectId = open_.value("projectId", "");
    const std::string noCredit = zt::Money::fromCents(std::stoll(open_.value("price", "0")) * 300).format();
    const std::string broken = std::string("\xE6\x9D\x8E") + "\xFF";  // "李" and a byte no UTF-8 text has
    const struct {
        const char* what;
        const char* sql;
        const char* traderKey;
    } cases[] = {
        {"the verified real name", "UPDATE users SET username = :broken WHERE user_id = '10000001'", "acct_name"},
        {"the project's name", "UPDATE projects SET name = :broken WHERE project_id = :project", "name_goods"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            sandbox::Database db(database_);
            auto change = db.prepare(c.sql);
            change.bind(":broken", broken);
            // Only the project statement has a :project parameter.
            if (std::string(c.sql).find(":project") != std::string::npos) change.bind(":project", projectId);
            change.run();
        }
        // A retry after an answer must not leave one order more than the answers made.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::int64_t before = count("SELECT COUNT(*) FROM orders");
            const Reply order = pay({{"credit_amt", ""}, {"credit_num", ""}, {"pay_amt", noCredit}});
            EXPECT_EQ(order.status(), "SUCCESS") << order.desc();
            EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), before + (order.status() == "SUCCESS" ? 1 : 0))
                << "an order kept for an answer of failure holds its shares for days";
            if (order.status() != "SUCCESS") continue;
            // With exceptions off, malformed JSON parses to a discarded value instead of throwing,
            // so the next assertion fails and shows the payUrl text.
            const auto trader = nlohmann::json::parse(order.text("payUrl"), nullptr, false);
            ASSERT_TRUE(trader.is_object()) << order.text("payUrl");
            EXPECT_EQ(trader.value(c.traderKey, ""), "\xE6\x9D\x8E\xEF\xBF\xBD") << "the byte goes as U+FFFD";
            EXPECT_EQ(trader.value("no_order", ""), order.text("orderNo"));
        }
    }
}

}  // namespace
