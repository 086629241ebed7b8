// The figures of supporting a project, without a window: the share count and its amount, the
// friends' help credit and the bank-card rest, the rules for the payment kit's results and the
// order query's replies, and the pay request as the gateway gets it.
#include "net/Money.h"
#include "net/FirmSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "support/GoPayViewController.h"
#include "support/pay/HelpCredit.h"
#include "support/pay/OrderOutcome.h"
#include "support/pay/OrderRequests.h"
#include "support/spurt/ShareCount.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zt::HelpCredit;
using zt::Money;
using zt::ShareCount;

Money cents(std::int64_t c) { return Money::fromCents(c); }

// Builds a successful quota reply from three texts: the user's total credit, the credit per share,
// and the share limit.
zt::SurePayModel quota(const char* total, const char* perShare, const char* shareLimit) {
    zt::SurePayModel q;
    q.status = "SUCCESS";
    q.user_guarantee_amt = total;
    q.guarantee_amt = perShare;
    q.valid_maxguarantee_num = shareLimit;
    return q;
}

// readCount takes the whole number at the start of the text. It skips a leading space, stops at a
// point or letter, gives 0 when no digits lead, and clamps an overlong number to the int64
// maximum.
TEST(ShareCountTest, ReadsTextAsTheWholeNumberItStartsWith) {
    const struct {
        const char* text;
        std::int64_t count;
    } cases[] = {{"3", 3}, {"2.7", 2}, {"", 0}, {"abc", 0}, {"-4", -4}, {"007", 7}, {" 12x", 12},
                 {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()}};
    for (const auto& c : cases) EXPECT_EQ(ShareCount::readCount(c.text), c.count) << c.text;
}

// With price 1000 and limit 5, plus stops at 5 and minus stops at 1, each returning false when
// nothing changed. finishEditing clamps typed text into 1..5: "12" and an overlong number become
// "5", and "", "0" and letters become "1".
TEST(ShareCountTest, EditingKeepsTheCountWithinOneAndTheLimit) {
    enum Step { plus, minus, finish };
    const struct {
        const char* what;
        const char* start;
        Step step;
        const char* after;
        bool changed;
    } cases[] = {
        {"plus below the limit", "4", plus, "5", true},
        {"plus at the limit", "5", plus, "5", false},
        {"minus above one", "2", minus, "1", true},
        {"minus at one", "1", minus, "1", false},
        {"typed above the limit", "12", finish, "5", true},
        {"typed zero", "0", finish, "1", true},
        {"typed nothing", "", finish, "1", true},
        {"typed letters", "ab", finish, "1", true},
        {"typed leading zeros", "003", finish, "3", true},
        {"typed far too many digits", "99999999999999999999", finish, "5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShareCount shares(std::string("1000"), std::string("5"));
        shares.setText(c.start);
        // The finish cases return nothing, so `changed` stays true to match their expected value.
        bool changed = true;
        if (c.step == plus) changed = shares.plus();
        if (c.step == minus) changed = shares.minus();
        if (c.step == finish) shares.finishEditing();
        EXPECT_EQ(shares.text(), c.after);
        EXPECT_EQ(changed, c.changed);
    }
}

// The amount is price times count to the cent: 33333.33 × 3 = 99999.99, and "1000元" reads as 1000.
// A missing, zero, negative or unreadable price gives no amount. A missing or zero limit, or 11
// shares over a limit of 10, still gives an amount but cannot go on.
TEST(ShareCountTest, AmountIsExactAndABrokenProjectCannotGoOn) {
    const struct {
        zt::Text price;
        zt::Text limit;
        const char* count;
        const char* amount;  // nullptr: none
        bool goesOn;
    } cases[] = {
        {"33333.33", "10", "3", "99999.99", true}, {"1000", "10", "2", "2000.00", true},
        {"0.10", "10", "3", "0.30", true},         {"500.5", "10", "7", "3503.50", true},
        {"1000元", "10", "2", "2000.00", true},    {std::nullopt, "10", "1", nullptr, false},
        {"0", "10", "1", nullptr, false},          {"-100", "10", "1", nullptr, false},
        {"abc", "10", "1", nullptr, false},        {"1000", std::nullopt, "1", "1000.00", false},
        {"1000", "0", "1", "1000.00", false},      {"1000", "10", "11", "11000.00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price.value_or("(none)") + " x " + c.count);
        ShareCount shares(c.price, c.limit);
        shares.setText(c.count);
        const auto amount = shares.amount();
        if (c.amount) {
            ASSERT_TRUE(amount);
            EXPECT_EQ(amount->format(), c.amount);
        } else {
            EXPECT_FALSE(amount);
        }
        EXPECT_EQ(shares.canGoOn(), c.goesOn);
    }
}

TEST(HelpCreditTest, MaximumIsTheLeastOfEveryLimit) {
    const struct {
        const char* what;
        std::int64_t amountCents;
        std::int64_t shares;
        zt::SurePayModel quota;
        std::int64_t maximum;
    } cases[] = {
        {"the gateway's share limit", 300000, 3, quota("5000.00", "500.00", "2"), 2},
        {"the shares bought", 300000, 3, quota("5000.00", "500.00", "9"), 3},
        {"what the quota covers", 300000, 3, quota("1200.00", "500.00", "9"), 2},
        {"what the amount covers", 100000, 3, quota("5000.00", "600.00", "9"), 1},
        {"no quota left", 300000, 3, quota("0.00", "500.00", "3"), 0},
        {"no credit per share", 300000, 3, quota("5000.00", "0", "3"), 0},
        {"a credit per share that is no amount", 300000, 3, quota("5000.00", "abc", "3"), 0},
        {"a negative share limit", 300000, 3, quota("5000.00", "500.00", "-2"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HelpCredit credit(cents(c.amountCents), c.shares);
        EXPECT_EQ(credit.maximum(), 0) << "no quota yet";
        credit.setQuota(c.quota);
        EXPECT_EQ(credit.maximum(), c.maximum);
    }
}

// Credit per share is 1000, so the quota of 5000 covers 5 shares. The limit is 3, the bought
// shares are 3 and the amount covers 3, which makes the maximum 3. While off, the text is "0";
// switching on starts at 1.
TEST(HelpCreditTest, StepperAndEditingStayWithinTheMaximum) {
    HelpCredit credit(cents(300000), 3);
    credit.setQuota(quota("5000.00", "1000", "3"));
    // The expression is false if plus refuses or if plus leaves the credit off.
    EXPECT_FALSE(credit.plus() && credit.isOn()) << "off: nothing";
    EXPECT_EQ(credit.text(), "0");

    ASSERT_EQ(credit.toggle(), HelpCredit::Toggle::switchedOn);
    EXPECT_EQ(credit.text(), "1");
    EXPECT_TRUE(credit.plus());
    EXPECT_TRUE(credit.plus());
    EXPECT_EQ(credit.text(), "3");
    EXPECT_FALSE(credit.plus());
    EXPECT_EQ(credit.text(), "3");
    EXPECT_EQ(HelpCredit::overLimitText(credit.maximum()), "最大助力分数不能超过3份");

    credit.minus();
    credit.minus();
    credit.minus();
    EXPECT_EQ(credit.text(), "1") << "minus stops at 1";

    const struct {
        const char* typed;
        const char* after;
        bool withinLimit;
    } typed[] = {{"5", "3", false}, {"0", "1", true}, {"", "1", true}, {"2", "2", true}};
    // finishEditing clamps into 1..maximum and returns false only when the typed count was over
    // the maximum: "5" becomes "3" and returns false.
    for (const auto& t : typed) {
        credit.setText(t.typed);
        EXPECT_EQ(credit.finishEditing(), t.withinLimit) << t.typed;
        EXPECT_EQ(credit.text(), t.after) << t.typed;
    }
}

// The credit is shares times credit per share, and pay is the amount less the credit. For example,
// 500.5 × 2 = 1001.00, leaving 1999.00 of 3000.00. Likewise 99999.99 − 333.33 = 99666.66.
TEST(HelpCreditTest, CreditAndBankCardRestAreExactToTheCent) {
    const struct {
        const char* what;
        std::int64_t amountCents;
        std::int64_t shares;
        const char* perShare;
        int creditShares;  // 0: credit off
        const char* credit;
        const char* pay;
    } cases[] = {
        {"credit off", 300000, 3, "1000", 0, "0.00", "3000.00"},
        {"two shares by credit", 300000, 3, "1000", 2, "2000.00", "1000.00"},
        {"a credit per share with cents", 300000, 3, "500.5", 2, "1001.00", "1999.00"},
        {"33333.33 x 3 less one credit", 9999999, 3, "333.33", 1, "333.33", "99666.66"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HelpCredit credit(cents(c.amountCents), c.shares);
        // A large quota and a limit of 9 leave only the amount and shares bounding the count.
        credit.setQuota(quota("100000.00", c.perShare, "9"));
        if (c.creditShares > 0) {
            credit.toggle();
            // Switching on already gives one share, so one fewer plus is needed.
            for (int i = 1; i < c.creditShares; ++i) credit.plus();
        }
        EXPECT_EQ(credit.credit().format(), c.credit);
        EXPECT_EQ(credit.pay().format(), c.pay);
        // Pay and credit must add back to the amount with no cent lost.
        EXPECT_EQ(credit.pay().cents() + credit.credit().cents(), c.amountCents);
    }
}

TEST(HelpCreditTest, ALaterQuotaClampsTheCountAndCanSwitchTheCreditOff) {
    HelpCredit credit(cents(300000), 3);
    credit.setQuota(quota("5000.00", "1000", "3"));
    credit.toggle();
    credit.plus();
    credit.plus();
    ASSERT_EQ(credit.text(), "3");

    // A quota of 2000 covers 2 shares, so the count drops from 3 to 2 while the credit stays on. A
    // false return means the credit was not switched off.
    EXPECT_FALSE(credit.setQuota(quota("2000.00", "1000", "3")));
    EXPECT_TRUE(credit.isOn());
    EXPECT_EQ(credit.text(), "2");
    EXPECT_EQ(credit.credit().format(), "2000.00");

    // With nothing left, setQuota switches the credit off and returns true; pay is the full amount
    // and switching on is refused.
    EXPECT_TRUE(credit.setQuota(quota("0.00", "1000", "0"))) << "nothing left: switched off";
    EXPECT_FALSE(credit.isOn());
    EXPECT_EQ(credit.text(), "0");
    EXPECT_EQ(credit.pay().format(), "3000.00");
    EXPECT_EQ(credit.toggle(), HelpCredit::Toggle::refused);

    // On again with credit, then the quota dwindles to nothing: off is always possible.
    credit.setQuota(quota("1000.00", "1000", "1"));
    ASSERT_EQ(credit.toggle(), HelpCredit::Toggle::switchedOn);
    EXPECT_EQ(credit.toggle(), HelpCredit::Toggle::switchedOff);
}

// For code 0, result_pay decides: SUCCESS confirms, PROCESSING polls, FAILURE cancels with a box,
// and anything else or a missing result is ignored. Codes 1 to 4 with FAILURE cancel, each with
// its own box text. Codes 5 and −1 are ignored even with SUCCESS.
TEST(OrderOutcomeTest, KitResults) {
    using zt::OrderOutcome::KitAction;
    auto result = [](const char* pay) { return kits::PaymentDictionary{{"result_pay", pay}}; };
    const struct {
        int code;
        kits::PaymentDictionary result;
        KitAction action;
        const char* box;
    } cases[] = {
        {0, result("SUCCESS"), KitAction::confirm, ""},
        {0, result("PROCESSING"), KitAction::poll, ""},
        {0, result("FAILURE"), KitAction::cancel, "订单支付失败，正在取消订单！"},
        {0, result("REFUND"), KitAction::ignore, ""},
        {0, {}, KitAction::ignore, ""},
        {1, result("FAILURE"), KitAction::cancel, "订单支付失败，正在取消订单！"},
        {2, result("FAILURE"), KitAction::cancel, "正在取消订单！"},
        {3, result("FAILURE"), KitAction::cancel, "支付初始化错误！正在取消订单！"},
        {4, result("FAILURE"), KitAction::cancel, "支付订单参数有误！正在取消订单！"},
        {5, result("SUCCESS"), KitAction::ignore, ""},
        {-1, result("SUCCESS"), KitAction::ignore, ""},
    };
    for (const auto& c : cases) {
        const auto decision = zt::OrderOutcome::decideKitResult(c.code, c.result);
        EXPECT_EQ(decision.action, c.action) << c.code;
        EXPECT_EQ(decision.boxText, c.box) << c.code;
    }
}

// Only a successful query with trade result "2" reads as paid, and "3" reads as failed. A failed
// query stays undecided whatever result it carries.
TEST(OrderOutcomeTest, QueryRepliesNeverReadFailureAsPaid) {
    using zt::OrderOutcome::OrderState;
    const struct {
        bool succeeded;
        std::optional<std::string> tradeResult;
        OrderState state;
    } cases[] = {
        {true, "2", OrderState::paid},       {true, "3", OrderState::failed},
        {true, "4", OrderState::undecided},  {true, "1", OrderState::undecided},
        {true, "", OrderState::undecided},   {true, std::nullopt, OrderState::undecided},
        {false, "2", OrderState::undecided}, {false, "3", OrderState::undecided},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zt::OrderOutcome::readQueryReply(c.succeeded, c.tradeResult), c.state)
            << c.succeeded << " " << c.tradeResult.value_or("(none)");
    }
}

// The payment URL must be a JSON object, and the order number and serial number must be present
// and non-empty. Each value is turned into text. Numbers keep their written form (0.01, 10080), a
// nested object is written back compactly, null becomes "", and a string loses its quotes.
TEST(OrderOutcomeTest, TraderInformationNeedsBothOrderNumbersAndAnObject) {
    auto reply = [](zt::Text orderNo, zt::Text serial, zt::Text payUrl) {
        zt::PayModel m;
        m.orderNo = orderNo;
        m.orderSerialNo = serial;
        m.payUrl = payUrl;
        return m;
    };
    const std::string trader = R"({"no_order":"ZT1","money_order":0.01,"valid_order":10080,"risk_item":{"a":"b"},"x":null})";
    const auto info = zt::OrderOutcome::traderInformation(reply("ZT1", "SN1", trader));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->at("money_order"), "0.01");
    EXPECT_EQ(info->at("no_order"), "ZT1");
    EXPECT_EQ(info->at("valid_order"), "10080");
    EXPECT_EQ(info->at("risk_item"), R"({"a":"b"})");
    EXPECT_EQ(info->at("x"), "");
    EXPECT_EQ(zt::OrderOutcome::traderInformation(reply("ZT1", "SN1", R"({"money_order":99999.98})"))->at("money_order"),
              "99999.98");
    EXPECT_EQ(zt::OrderOutcome::traderInformation(reply("ZT1", "SN1", R"({"money_order":"12.5"})"))->at("money_order"),
              "12.5")
        << "a text stays as the gateway wrote it";

    const struct {
        const char* what;
        zt::PayModel model;
    } refused[] = {
        {"no order number", reply(std::nullopt, "SN1", trader)},
        {"empty serial number", reply("ZT1", "", trader)},
        {"no trader information", reply("ZT1", "SN1", std::nullopt)},
        {"trader information not JSON", reply("ZT1", "SN1", "pay here")},
        {"trader information a list", reply("ZT1", "SN1", "[1,2]")},
        {"trader information a text", reply("ZT1", "SN1", R"("{}")")},
    };
    for (const auto& r : refused) EXPECT_FALSE(zt::OrderOutcome::traderInformation(r.model)) << r.what;
}

TEST(OrderRequestsTest, PayCarriesCreditFieldsOnlyWithCredit) {
    // The settings are process-wide, so the test restores empty settings at its end.
    zt::FirmSettings settings;
    settings.businessId = "bus_1";
    settings.signingKey = "key";
    zt::FirmSettings::setCurrent(settings);

    // Three shares at 1000.00 in all, with no credit and no credit shares.
    zt::PayOrder order{"20260046", "10000001", 3, cents(100000), std::nullopt, 0};
    auto plain = zt::OrderRequests::pay(order).signatureSource();
    EXPECT_EQ(plain.count("credit_amt"), 0u);
    EXPECT_EQ(plain.count("credit_num"), 0u);
    EXPECT_EQ(plain.at("pay_amt"), "1000.00");
    EXPECT_EQ(plain.at("chip_num"), "3");
    EXPECT_EQ(plain.at("businessid"), "bus_1");
    EXPECT_EQ(plain.at("pay_type"), "1");
    EXPECT_EQ(plain.at("chip_currency"), "CNY");
    EXPECT_EQ(plain.at("sign_type"), "MD5");

    order.credit = cents(200000);
    order.creditShares = 2;
    auto withCredit = zt::OrderRequests::pay(order).signatureSource();
    // The credit amount goes out as a whole number when it has no cents. creditText keeps nonzero
    // cents, so 100050 cents becomes "1000.50" and zero becomes "0".
    EXPECT_EQ(withCredit.at("credit_amt"), "2000") << "a whole number, as the gateway takes it";
    EXPECT_EQ(withCredit.at("credit_num"), "2");
    EXPECT_EQ(withCredit.size(), 10u);
    EXPECT_TRUE(zt::OrderRequests::pay(order).request().count("sign"));
    EXPECT_EQ(zt::OrderRequests::creditText(cents(100050)), "1000.50") << "cents of a credit are not dropped";
    EXPECT_EQ(zt::OrderRequests::creditText(cents(0)), "0");

    EXPECT_TRUE(zt::OrderRequests::cancel("ZT1").request().count("sign"));
    // The query and quota requests have an empty signature source, unlike pay and cancel, which
    // carry "sign".
    EXPECT_TRUE(zt::OrderRequests::query("SN1").signatureSource().empty()) << "the query is not signed";
    EXPECT_TRUE(zt::OrderRequests::quota("10000001", "3").signatureSource().empty());
    zt::FirmSettings::setCurrent(zt::FirmSettings{});
}

TEST(SampleOrderTest, EntriesInTheirOrderStampedWithTheProcessClock) {
    const double now = fnd::Dates::fromComponents({2016, 3, 1, 14, 5, 9});
    // A manual clock fixes "now", so dt_order, info_order and the end of no_order are the same
    // 14-digit stamp. The clock is cleared right after createOrder so later tests use the process
    // clock.
    fnd::setClock(std::make_shared<fnd::ManualClock>(now));
    const auto screen = std::make_shared<zt::GoPayViewController>(zt::CrowdDetailInfoModel{}, "0.00", "1");
    const auto order = screen->createOrder();
    fnd::setClock(nullptr);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"sign_type", "MD5"},
        {"busi_partner", "101001"},
        {"dt_order", "20160301140509"},
        {"money_order", "0.01"},
        {"no_order", std::string(zt::GoPayViewController::sampleOrderPrefix) + "20160301140509"},
        {"name_goods", "订单名"},
        {"info_order", "20160301140509"},
        {"valid_order", "10080"},
        {"notify_url", zt::GoPayViewController::sampleNotifyUrl},
        {"risk_item", R"({"user_info_dt_register":"20131030122130"})"},
        {"user_id", zt::GoPayViewController::sampleUserId},
        {"id_no", zt::GoPayViewController::sampleIdNumber},
        {"acct_name", "测试号"},
    };
    // Comparing vectors of pairs also checks the order of the entries.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(std::string(zt::GoPayViewController::sampleOrderPrefix).size(), 2u);
}

}  // namespace
