// What no one but the payment processor may do to an order, and what no number of orders may do to
// a project or to a user's credit: a notification must carry the processor's signature, order
// numbers cannot be worked out, and waiting orders hold their shares and their friends' help
// credit until they expire, fail or are cancelled, so that a project never sells more than it has
// and no credit is spent twice.

#include "sandbox/Gateway.h"
#include "sandbox/services/SupportServices.h"
#include "tests/sandbox/support/SandboxClient.h"

#include "net/Money.h"
#include "net/Services.h"
#include "platform/foundation/Clock.h"
#include "platform/kits/PaymentKit.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <future>
#include <map>
#include <optional>

using sandbox_test::Reply;
using sandbox_test::SandboxClient;
using sandbox_test::Signing;

namespace {

namespace svc = zt::services;

// A project's figures as the home list reports them: price in whole units (the tests multiply it
// by 100 for cents), total and sold shares, and limit, the most shares one order takes in these
// tests.
struct Project {
    std::string id;
    std::int64_t price = 0;
    std::int64_t total = 0;
    std::int64_t sold = 0;
    std::int64_t limit = 0;
};

// Each test gets a fresh gateway from the test options and its own manual clock; orders are placed
// for sample user 10000001 and settled by posting the processor's notification straight to the
// gateway.
class PaymentSafetyTest : public testing::Test {
protected:
    void SetUp() override {
        SandboxClient::useTestSettings();
        // The clock is set before the gateway starts, so order lifetimes run on the time the tests
        // move.
        fnd::setClock(clock_);
        gateway_ = std::make_unique<sandbox::Gateway>(SandboxClient::testOptions());
        ASSERT_TRUE(gateway_->start());
        client_ = std::make_unique<SandboxClient>(gateway_->endpoint());
    }

    void TearDown() override {
        gateway_.reset();
        fnd::setClock(nullptr);
    }

    // The open projects as the home list gives them.
    std::vector<Project> openProjects() {
        // Asks for up to 60 rows in one page; only rows with status 3 count as open.
        const Reply list = client_->call(std::string(svc::chiphome),
                                         {{"businessId", sandbox_test::kBusinessId}, {"pageSize", "60"}});
        std::vector<Project> open;
        for (const auto& p : list.body["result"]) {
            if (p.value("status", "") != "3") continue;
            // Missing numbers default to "0" before stoll reads them.
            open.push_back({p.value("projectId", ""), std::stoll(p.value("price", "0")),
                            std::stoll(p.value("totalNum", "0")), std::stoll(p.value("saledNum", "0")),
                            std::stoll(p.value("num", "0"))});
        }
        return open;
    }

    // The open project with the fewest shares left that 20 orders at its limit overrun and that
    // takes at least two such orders.
    Project crowdedProject() {
        Project best;
        for (const Project& candidate : openProjects()) {
            const std::int64_t left = candidate.total - candidate.sold;
            // Keeps projects with room for at least two full orders but fewer than twenty, then
            // the one with least left: with a limit of 5, a project with 30 left qualifies (30 ≥
            // 10, 30 < 100) and beats one with 45 left. An empty id means none qualified.
            if (left < 2 * candidate.limit || left >= 20 * candidate.limit) continue;
            if (best.id.empty() || left < best.total - best.sold) best = candidate;
        }
        return best;
    }

    Project figuresOf(const std::string& id) {
        for (const Project& p : openProjects()) {
            if (p.id == id) return p;
        }
        // A project that is no longer open records a failure and yields an empty Project with sold
        // 0.
        ADD_FAILURE() << id << " is not open";
        return {};
    }

    // A signed pay request for the sample user paying the full price in cents, price × 100 ×
    // shares: 2 shares at price 15 make 3000 cents.
    kits::HttpRequest payRequest(const Project& project, std::int64_t shares) {
        return client_->requestFor(std::string(svc::pay),
                                   {{"businessid", sandbox_test::kBusinessId},
                                    {"chip_id", project.id},
                                    {"chip_userid", "10000001"},
                                    {"chip_num", std::to_string(shares)},
                                    {"pay_amt", zt::Money::fromCents(project.price * 100 * shares).format()},
                                    {"pay_type", "1"},
                                    {"chip_currency", "CNY"}},
                                   Signing::Signed);
    }

    Reply pay(const Project& project, std::int64_t shares) {
        // Sends the built request and turns the outcome into a Reply.
        return sandbox_test::replyOf(client_->send(payRequest(project, shares)));
    }

    // An order of `shares` shares of which `credited` are paid with friends' help credit.
    Reply payWithCredit(const Project& project, std::int64_t shares, std::int64_t credited) {
        // Each credited share carries kGuaranteeCentsPerShare cents of credit, and the cash amount
        // is the full price minus that credit, so pay_amt and credit_amt together make the order's
        // price.
        const std::int64_t credit = credited * sandbox::kGuaranteeCentsPerShare;
        return client_->call(std::string(svc::pay),
                             {{"businessid", sandbox_test::kBusinessId},
                              {"chip_id", project.id},
                              {"chip_userid", "10000001"},
                              {"chip_num", std::to_string(shares)},
                              {"pay_amt", zt::Money::fromCents(project.price * 100 * shares - credit).format()},
                              {"credit_amt", zt::Money::fromCents(credit).format()},
                              {"credit_num", std::to_string(credited)},
                              {"pay_type", "1"},
                              {"chip_currency", "CNY"}},
                             Signing::Signed);
    }

    // The verified sample user's credit left to spend, in cents.
    std::int64_t creditLeft() {
        // Asks the guarantee amount of the sample user for one share; a reply that does not parse
        // as money records a failure and gives -1.
        const Reply quota = client_->call(std::string(svc::prepayguaranteeamt), {{"user_invite", "10000001"},
                                                                                 {"business_id", sandbox_test::kBusinessId},
                                                                                 {"chipNum", "1"}});
        const auto amount = zt::Money::parseTyped(quota.text("user_guarantee_amt"));
        EXPECT_TRUE(amount) << quota.text("user_guarantee_amt");
        return amount ? amount->cents() : -1;
    }

    // An open project that takes an order of `shares` with room to spare, at a price above the
    // credit per share.
    Project roomyProject(std::int64_t shares) {
        for (const Project& p : openProjects()) {
            // The project must take the whole order at once, have ten times the order left for a
            // test's repeated orders, and cost more per share than the credit so the cash part
            // stays above zero; an empty Project means none qualified.
            if (p.limit >= shares && p.total - p.sold >= 10 * shares && p.price * 100 > sandbox::kGuaranteeCentsPerShare) {
                return p;
            }
        }
        return {};
    }

    using Fields = std::map<std::string, std::string>;

    // The fields of the processor's notification of the order.
    static Fields notification(const Reply& order, const std::string& outcome, std::int64_t centsOff = 0) {
        // payUrl holds JSON with the processor's fields; no_order and money_order are copied, and
        // centsOff is taken off the amount to build a mismatching one.
        const auto trader = nlohmann::json::parse(order.text("payUrl"));
        return {{"no_order", trader["no_order"]},
                {"money_order", zt::Money::fromCents(zt::Money::fromJson(trader["money_order"])->cents() - centsOff)
                                    .format()},
                {"result_pay", outcome}};
    }

    // Posts the fields with `sign` (none: no signature at all); the processor's answer.
    nlohmann::json post(const Fields& fields, std::optional<std::string> sign) {
        // The sign field is added only when given, so nullopt posts a notification with no
        // signature at all.
        httplib::Params form(fields.begin(), fields.end());
        if (sign) form.emplace("sign", *sign);
        httplib::Client http(gateway_->baseUrl());
        auto answer = http.Post(sandbox::kPayNotifyPath, form);
        // No answer gives a null JSON value; a body that does not parse gives a discarded value,
        // since parse runs with exceptions off.
        return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    }

    // The notification signed with `key` (none: no signature at all).
    nlohmann::json notify(const Reply& order, const std::string& outcome,
                          std::optional<std::string> key = sandbox_test::kPaymentKitKey) {
        const Fields fields = notification(order, outcome);
        // The signature covers exactly the fields sent, made with the given key.
        return post(fields, key ? std::optional(kits::PaymentKit::notificationSignature(fields, *key))
                                : std::nullopt);
    }

    std::string query(const Reply& order) {
        // The order's trade_result: in these tests 1 while it waits, 2 once paid and 3 when the
        // payment failed.
        return client_->call(std::string(svc::queryorder), {{"order_serial_no", order.text("orderSerialNo")}})
            .text("trade_result");
    }

    // Created with the fixture so SetUp can install it before the gateway exists.
    std::shared_ptr<fnd::ManualClock> clock_ = std::make_shared<fnd::ManualClock>();
    std::unique_ptr<sandbox::Gateway> gateway_;
    std::unique_ptr<SandboxClient> client_;
};

// Forged notifications leave the order waiting, a genuine signature over other fields or a signed
// wrong amount is refused, and the genuine notification settles the order once, with a replay
// selling no further share.
TEST_F(PaymentSafetyTest, OnlyTheProcessorsSignedNotificationSettlesAnOrderAndOnlyOnce) {
    const Project project = crowdedProject();
    ASSERT_FALSE(project.id.empty());
    const Reply order = pay(project, 1);
    ASSERT_EQ(order.status(), "SUCCESS") << order.desc();

    // Unsigned, signed with a wrong key and signed with an empty key must all be refused with
    // 9999.
    const std::pair<const char*, std::optional<std::string>> forged[] = {
        {"no signature", std::nullopt},
        {"signed with another key", std::string("not-the-processors-key")},
        {"signed with the empty key", std::string()},
    };
    for (const auto& [what, key] : forged) {
        EXPECT_EQ(notify(order, "SUCCESS", key).value("ret_code", ""), "9999") << what;
        EXPECT_EQ(query(order), "1") << what << ": the order still waits";
    }
    // A genuine signature of other fields covers not these: another outcome, another amount.
    const std::string signedFailure =
        kits::PaymentKit::notificationSignature(notification(order, "FAILURE"), sandbox_test::kPaymentKitKey);
    // The signature of a FAILURE notification sent with SUCCESS fields, so the signature must
    // cover result_pay too.
    EXPECT_EQ(post(notification(order, "SUCCESS"), signedFailure).value("ret_msg", ""), "签名错误");
    // Signed correctly but one cent below the order's amount, so only the amount check can refuse
    // it.
    const Fields oneCentOff = notification(order, "SUCCESS", 1);
    EXPECT_EQ(post(oneCentOff, kits::PaymentKit::notificationSignature(oneCentOff, sandbox_test::kPaymentKitKey))
                  .value("ret_msg", ""),
              "金额不符")
        << "signed, but not the order's amount";
    EXPECT_EQ(query(order), "1");

    EXPECT_EQ(notify(order, "SUCCESS").value("ret_code", ""), "0000");
    EXPECT_EQ(query(order), "2");
    EXPECT_EQ(notify(order, "SUCCESS").value("ret_msg", ""), "交易已处理") << "a replay changes nothing";
    // sold grows by exactly the one share, even after the replay.
    EXPECT_EQ(figuresOf(project.id).sold, project.sold + 1) << "settled once";
}

TEST_F(PaymentSafetyTest, OrderNumbersCarryAPartThatTimeAndCountDoNotGive) {
    const Project project = crowdedProject();
    ASSERT_FALSE(project.id.empty());
    // Two orders in the same second, one after the other.
    const std::string first = pay(project, 1).text("orderNo"), second = pay(project, 1).text("orderNo");
    // 2 + 14 + 6 = 22 characters; each number must run more than 8 characters past them.
    const std::size_t stampAndCount = std::string("ZT").size() + 14 + 6;
    ASSERT_GT(first.size(), stampAndCount + 8);
    ASSERT_GT(second.size(), stampAndCount + 8);
    // The first 16 characters are equal for two orders in the same second, while the tail past
    // stampAndCount must still differ.
    EXPECT_EQ(first.substr(0, 16), second.substr(0, 16)) << "the same time";
    EXPECT_NE(first.substr(stampAndCount), second.substr(stampAndCount));
}

// Concurrent orders at the limit are accepted only while shares remain, counting those held by
// waiting orders; cancelled and failed orders give their shares back, and once the accepted orders
// settle the project has sold exactly their shares and no more than its total.
TEST_F(PaymentSafetyTest, WaitingOrdersHoldTheirSharesSoNoProjectSellsMoreThanItHas) {
    const Project project = crowdedProject();
    ASSERT_FALSE(project.id.empty());
    const std::int64_t left = project.total - project.sold;

    // Twenty orders at the project's limit at once: more than it has left.
    std::vector<std::future<kits::HttpOutcome>> sent;
    // All twenty requests are started before any reply is awaited.
    for (int i = 0; i < 20; ++i) sent.push_back(client_->sendLater(payRequest(project, project.limit)));
    std::vector<Reply> accepted;
    for (auto& outcome : sent) {
        const Reply reply = sandbox_test::replyOf(outcome.get());
        if (reply.status() == "SUCCESS") {
            accepted.push_back(reply);
        } else {
            EXPECT_EQ(reply.desc(), "剩余份数不足");
        }
    }
    // Waiting orders hold their shares, so exactly left / limit orders fit: with 23 left and a
    // limit of 5, 4 are accepted, 3 shares remain, and an order of 4 is refused.
    EXPECT_EQ(static_cast<std::int64_t>(accepted.size()), left / project.limit);
    const std::int64_t rest = left - static_cast<std::int64_t>(accepted.size()) * project.limit;
    EXPECT_EQ(pay(project, rest + 1).desc(), "剩余份数不足");

    // A cancelled order and a failed payment give their shares back.
    const Reply cancelled = accepted.back();
    accepted.pop_back();
    EXPECT_EQ(client_->call(std::string(svc::cancelorder),
                            {{"businessid", sandbox_test::kBusinessId}, {"orderNo", cancelled.text("orderNo")}},
                            Signing::Signed)
                  .status(),
              "SUCCESS");
    const Reply failed = accepted.back();
    accepted.pop_back();
    EXPECT_EQ(notify(failed, "FAILURE").value("ret_code", ""), "0000");
    // The cancelled and the failed order each freed one full order, so two new orders at the limit
    // succeed and the remainder is unchanged.
    for (int i = 0; i < 2; ++i) {
        const Reply again = pay(project, project.limit);
        ASSERT_EQ(again.status(), "SUCCESS") << again.desc();
        accepted.push_back(again);
    }
    EXPECT_EQ(pay(project, rest + 1).desc(), "剩余份数不足");

    for (const Reply& order : accepted) EXPECT_EQ(notify(order, "SUCCESS").value("ret_code", ""), "0000");
    const Project after = figuresOf(project.id);
    EXPECT_LE(after.sold, after.total);
    // Only the orders still in accepted settle, so sold grows by their count times the limit.
    EXPECT_EQ(after.sold, project.sold + static_cast<std::int64_t>(accepted.size()) * project.limit);
}

// Filling the project, letting those orders expire and filling it again leaves the expired orders'
// late payment nothing to take: it is refused as sold out, its order fails and sold stays at the
// total.
TEST_F(PaymentSafetyTest, AnExpiredOrderLetsItsSharesGoAndCannotSettlePastTheTotal) {
    const Project project = crowdedProject();
    ASSERT_FALSE(project.id.empty());
    auto fill = [&] {
        std::vector<Reply> orders;
        // Places orders of up to limit shares until nothing is left: with 12 left and a limit of 5
        // it places 5, 5 and 2.
        for (std::int64_t left = project.total - figuresOf(project.id).sold; left > 0;) {
            const std::int64_t shares = std::min(left, project.limit);
            orders.push_back(pay(project, shares));
            EXPECT_EQ(orders.back().status(), "SUCCESS") << orders.back().desc();
            left -= shares;
        }
        return orders;
    };
    const std::vector<Reply> stale = fill();
    EXPECT_EQ(pay(project, 1).desc(), "剩余份数不足");

    // The trader information gives an order 10080 minutes.
    clock_->advanceBy(10080 * 60.0 + 60);
    const std::vector<Reply> fresh = fill();
    for (const Reply& order : fresh) EXPECT_EQ(notify(order, "SUCCESS").value("ret_code", ""), "0000");
    ASSERT_EQ(figuresOf(project.id).sold, project.total);

    // The processor reports a payment for an order whose shares went to others; the gateway
    // refuses it and marks the order failed.
    const auto late = notify(stale.front(), "SUCCESS");
    EXPECT_EQ(late.value("ret_code", ""), "9999");
    EXPECT_EQ(late.value("ret_msg", ""), "剩余份数不足");
    EXPECT_EQ(query(stale.front()), "3") << "the payment failed";
    EXPECT_EQ(figuresOf(project.id).sold, project.total);
}

// An order that will not be paid gives back the friends' help credit it held, as it gives back
// its shares: when it expires, is cancelled or its payment fails.
TEST_F(PaymentSafetyTest, AnOrderThatWillNotBePaidGivesItsCreditBack) {
    enum class End { expires, cancelled, fails };
    const struct {
        const char* what;
        End end;
    } cases[] = {{"expired", End::expires}, {"cancelled", End::cancelled}, {"failed", End::fails}};
    const std::int64_t all = sandbox::kSampleGuaranteeCents;
    // The order spends the user's whole credit on credited shares, so each ending must bring
    // creditLeft back to all; the cases run in turn on the same user and project, so each also
    // readies the next.
    const std::int64_t shares = all / sandbox::kGuaranteeCentsPerShare;
    const Project project = roomyProject(shares);
    ASSERT_FALSE(project.id.empty());
    ASSERT_EQ(creditLeft(), all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply order = payWithCredit(project, shares, shares);
        ASSERT_EQ(order.status(), "SUCCESS") << order.desc();
        EXPECT_EQ(creditLeft(), 0) << "held while the order waits";
        // While the order waits its credit is held, so even one more credited share is refused.
        EXPECT_EQ(payWithCredit(project, 1, 1).desc(), "助力额度不足");
        switch (c.end) {
            case End::expires:
                // A minute past the order's life, so it has expired.
                clock_->advanceBy(10080 * 60.0 + 60);
                break;
            case End::cancelled:
                EXPECT_EQ(client_->call(std::string(svc::cancelorder),
                                        {{"businessid", sandbox_test::kBusinessId}, {"orderNo", order.text("orderNo")}},
                                        Signing::Signed)
                              .status(),
                          "SUCCESS");
                break;
            case End::fails:
                EXPECT_EQ(notify(order, "FAILURE").value("ret_code", ""), "0000");
                break;
        }
        EXPECT_EQ(creditLeft(), all);
    }
}

// A late payment of an expired order spends its credit again only while no other order took it.
TEST_F(PaymentSafetyTest, AnExpiredOrderPaidLateCannotSpendCreditTwice) {
    const std::int64_t all = sandbox::kSampleGuaranteeCents;
    const Project project = roomyProject(all / sandbox::kGuaranteeCentsPerShare);
    ASSERT_FALSE(project.id.empty());

    // Two credited shares whose order expires with no other order taking its credit, so a late
    // payment can still settle it and spend the credit then.
    const Reply alone = payWithCredit(project, 2, 2);
    ASSERT_EQ(alone.status(), "SUCCESS") << alone.desc();
    clock_->advanceBy(10080 * 60.0 + 60);
    EXPECT_EQ(creditLeft(), all);
    EXPECT_EQ(notify(alone, "SUCCESS").value("ret_code", ""), "0000") << "its credit was still free";
    EXPECT_EQ(query(alone), "2");
    const std::int64_t rest = all - 2 * sandbox::kGuaranteeCentsPerShare;
    EXPECT_EQ(creditLeft(), rest);

    // The stale order holds all the credit that is left; once it expires the fresh order takes
    // that same credit, leaving none for the stale order's late payment.
    const std::int64_t credited = rest / sandbox::kGuaranteeCentsPerShare;
    const Reply stale = payWithCredit(project, credited, credited);
    ASSERT_EQ(stale.status(), "SUCCESS") << stale.desc();
    clock_->advanceBy(10080 * 60.0 + 60);
    const Reply fresh = payWithCredit(project, credited, credited);
    ASSERT_EQ(fresh.status(), "SUCCESS") << fresh.desc();

    const auto late = notify(stale, "SUCCESS");
    EXPECT_EQ(late.value("ret_code", ""), "9999");
    EXPECT_EQ(late.value("ret_msg", ""), "助力额度不足");
    EXPECT_EQ(query(stale), "3") << "the payment failed";
    EXPECT_EQ(notify(fresh, "SUCCESS").value("ret_code", ""), "0000");
    // The credit is spent once in total: two shares' worth by the late but valid payment and the
    // rest by the fresh order.
    EXPECT_EQ(creditLeft(), 0);
}

}  // namespace
