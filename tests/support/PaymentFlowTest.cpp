// Paying for a support end to end: the payment screen against the sandbox gateway over loopback,
// the scripted payment kit in place of the sheet, the harness posting the processor's notification
// as the processor would. Every timing is on the manual clock.
#include "net/Services.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/services/SupportServices.h"
#include "support/pay/SurePayView.h"
#include "support/spurt/ShareCount.h"
#include "tests/support/support/PaymentHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace svc = zt::services;
using support_test::PaymentHarness;
using PayState = zt::GoPayViewController::PayState;

// Expected amount for count shares. The whole-unit price times 100 gives cents, times count, less
// lessCents, formatted by Money; for price "100", 3 shares and 2000 cents less, 30000 − 2000 =
// 28000 cents. std::stoll throws on a price that is not a number.
std::string shares(const std::string& price, int count, int lessCents = 0) {
    return zt::Money::fromCents(std::stoll(price) * 100 * count - lessCents).format();
}

TEST(PaymentFlowTest, PaidWithCreditReturnsToTheRootWithANewSupport) {
    PaymentHarness t;
    const auto project = t.openProject();
    const int soldBefore = std::stoi(project.saledNum.value());

    auto pay = t.showPayment(project, 3);
    t.useCredit(*pay, 2);
    ASSERT_TRUE(t.confirm(*pay));
    // Checked right after a successful confirm; the cancel test below sees the button enabled
    // again once the order is cancelled.
    EXPECT_FALSE(pay->payView()->surePayBtn()->isEnabled()) << "no second order while one is paid";

    // What the kit was handed: the sandbox accepted credit and amount to the cent.
    const auto& trader = t.kit->presented.back();
    // Two of the three shares are paid with credit, so the amount handed to the kit is three
    // shares less two shares' worth of guarantee cents.
    EXPECT_EQ(trader.at("money_order"), shares(project.price.value(), 3, 2 * sandbox::kGuaranteeCentsPerShare));
    EXPECT_EQ(trader.at("no_order"), pay->model.orderNo.value());
    // The sandbox records each request it got. The pay request must have been accepted and must
    // carry the credit, amount and signature fields by name, whatever their values.
    const auto sent = t.f.gateway().received();
    const auto payRequest = std::find_if(sent.begin(), sent.end(), [](const auto& r) { return r.what == svc::pay; });
    ASSERT_NE(payRequest, sent.end());
    EXPECT_EQ(payRequest->outcome, "SUCCESS");
    for (const char* field : {"credit_amt", "credit_num", "pay_amt", "sign"}) {
        EXPECT_NE(std::find(payRequest->fieldNames.begin(), payRequest->fieldNames.end(), field),
                  payRequest->fieldNames.end())
            << field;
    }

    // The notification is posted before the kit's result is tapped, so the single order query the
    // screen sends afterwards finds the order already paid.
    ASSERT_TRUE(t.notify("SUCCESS"));
    ASSERT_TRUE(t.kit->tap());
    ASSERT_TRUE(t.f.waitForText("支付成功！"));
    EXPECT_EQ(t.received(svc::queryorder), 1);
    EXPECT_TRUE(t.atRoot());
    EXPECT_EQ(pay->payState(), PayState::done);

    // Read back from the sandbox: the sold count grew by the three shares, and the newest support
    // records them with the phone masked.
    const auto after = t.detail(project.projectId.value());
    EXPECT_EQ(std::stoi(after.saledNum.value()), soldBefore + 3);
    const auto support = t.newestSupport(project.projectId.value());
    EXPECT_EQ(support.value("num", ""), "3");
    EXPECT_EQ(support.value("phone", ""), "138****0001");

    // The credit spent is gone from the quota: 2500.00 less 1000.00.
    auto again = t.showPayment(project, 1);
    EXPECT_EQ(again->payView()->zhulimoney()->text(), "额度：¥1500.00");
}

TEST(PaymentFlowTest, CancelledByThePersonThenPaidWithANewOrder) {
    PaymentHarness t;
    auto pay = t.showPayment(t.openProject(), 2);
    ASSERT_TRUE(t.confirm(*pay));
    const std::string firstOrder = t.kit->presented.back().at("no_order");
    // The scripted kit reports a cancel. The screen answers with one cancel-order request and
    // keeps its place in the stack instead of going back to the root.
    t.kit->answer = {kits::PaymentResultCode::cancelled, {{"result_pay", "FAILURE"}}};
    ASSERT_TRUE(t.kit->tap());
    ASSERT_TRUE(t.f.waitForText("取消成功"));
    EXPECT_EQ(t.received(svc::cancelorder), 1);
    EXPECT_EQ(pay->payState(), PayState::ready);
    EXPECT_TRUE(pay->payView()->surePayBtn()->isEnabled());
    EXPECT_EQ(t.f.selectedStack()->topViewController(), pay) << "the person stays";

    // The scripted answer is cleared before the second confirm, and the new order must carry a
    // different order number from the cancelled one.
    t.kit->answer = {};
    ASSERT_TRUE(t.confirm(*pay));
    EXPECT_NE(t.kit->presented.back().at("no_order"), firstOrder);
    ASSERT_TRUE(t.notify("SUCCESS"));
    ASSERT_TRUE(t.kit->tap());
    EXPECT_TRUE(t.f.waitForText("支付成功！"));
    EXPECT_TRUE(t.atRoot());
}

// Each case opens a different sandbox project row, and the row decides whether the processing
// order settles as paid or as failed. The failing case ends with a cancel and leaves the screen on
// top in ready state.
TEST(PaymentFlowTest, ProcessingSettlesToPaidOrFailedOnThePollingClock) {
    const struct {
        const char* what;
        int openRow;
        const char* ending;
        bool atRoot;
    } cases[] = {
        {"settles to paid", 0, "支付成功！", true},
        {"settles to failed, cancelled", sandbox::kProcessingFailsOpenRow, "取消成功", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaymentHarness t;
        auto pay = t.showPayment(t.openProject(c.openRow), 1);
        ASSERT_TRUE(t.confirm(*pay));
        ASSERT_TRUE(t.notify("PROCESSING"));
        t.kit->answer = {kits::PaymentResultCode::finished, {{"result_pay", "PROCESSING"}}};
        ASSERT_TRUE(t.kit->tap());
        // The first tick comes at once, the next after 2 s.
        ASSERT_TRUE(t.waitForReceived(svc::queryorder, 1));
        ASSERT_TRUE(t.f.waitForText("查询订单状态", 20, false));
        // A tick while the last query is unanswered asks nothing (one query at a time), so the clock
        // moves on until the next one is sent.
        ASSERT_TRUE(t.f.waitUntil([&] { return t.received(svc::queryorder) >= sandbox::kProcessingQueries; }, 20,
                                  true));
        ASSERT_TRUE(t.f.waitForText(c.ending));
        if (c.atRoot) {
            EXPECT_TRUE(t.atRoot());
        } else {
            EXPECT_EQ(t.f.selectedStack()->topViewController(), pay);
            EXPECT_EQ(pay->payState(), PayState::ready);
        }
        // Ten more seconds pass on the manual clock, then a short real wait lets any stray query
        // reach the sandbox. An unchanged count shows the poll timer stopped on settling.
        t.f.h().advance(10);
        t.f.waitUntil([] { return false; }, 0.3);
        EXPECT_EQ(t.received(svc::queryorder), sandbox::kProcessingQueries) << "the timer has stopped";
    }
}

// The screen's count() is checked after each polling, which shows it starts again for the second
// one: nine queries there plus the one from the first polling, ten in all.
TEST(PaymentFlowTest, NeverSettlingGivesUpAfterNineQueriesEachPollingAnew) {
    PaymentHarness t;
    auto pay = t.showPayment(t.openProject(sandbox::kProcessingNeverOpenRow), 1);

    // First payment: the kit says processing, the processor failed it; the first poll cancels.
    ASSERT_TRUE(t.confirm(*pay));
    // The processor failed the order although the kit says processing, so the first query sees the
    // failure and the order is cancelled without further polling.
    ASSERT_TRUE(t.notify("FAILURE"));
    t.kit->answer = {kits::PaymentResultCode::finished, {{"result_pay", "PROCESSING"}}};
    ASSERT_TRUE(t.kit->tap());
    ASSERT_TRUE(t.f.waitForText("取消成功"));
    ASSERT_EQ(t.received(svc::queryorder), 1);
    ASSERT_EQ(pay->count(), 1);

    // Second payment on the same screen: a processing order that never settles.
    ASSERT_TRUE(t.confirm(*pay));
    ASSERT_TRUE(t.notify("PROCESSING"));
    ASSERT_TRUE(t.kit->tap());
    // Each round waits for the next query to arrive and lets its answer land with a short real
    // wait. It then moves the manual clock by the 2 s polling interval to fire the next tick.
    for (int query = 1; query <= 9; ++query) {
        ASSERT_TRUE(t.waitForReceived(svc::queryorder, 1 + query)) << query;
        t.f.waitUntil([] { return false; }, 0.05);
        t.f.h().advance(2);
    }
    ASSERT_TRUE(t.f.waitForText("查询订单失败"));
    EXPECT_EQ(t.received(svc::queryorder), 1 + 9) << "nine queries in the second polling";
    EXPECT_EQ(pay->count(), 9);
    EXPECT_TRUE(t.atRoot());
    t.f.h().advance(10);
    t.f.waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(t.received(svc::queryorder), 10);
}

// Popping the screen while its order is still processing must stop the timer: twenty seconds
// later, only the first query has been sent.
TEST(PaymentFlowTest, PollingStopsWhenTheScreenLeavesItsStack) {
    PaymentHarness t;
    auto pay = t.showPayment(t.openProject(sandbox::kProcessingNeverOpenRow), 1);
    ASSERT_TRUE(t.confirm(*pay));
    ASSERT_TRUE(t.notify("PROCESSING"));
    t.kit->answer = {kits::PaymentResultCode::finished, {{"result_pay", "PROCESSING"}}};
    ASSERT_TRUE(t.kit->tap());
    ASSERT_TRUE(t.waitForReceived(svc::queryorder, 1));
    t.f.selectedStack()->popViewController(false);
    t.f.h().advance(20);
    t.f.waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(t.received(svc::queryorder), 1);
}

TEST(PaymentFlowTest, RefusedFailedOrDuplicatedAnswersChangeNothingElse) {
    PaymentHarness t;
    auto pay = t.showPayment(t.openProject(), 1);

    // A refused pay request: its message, back to ready, nothing presented.
    t.f.gateway().setSwitch(svc::pay, sandbox::TestSwitch::refuse("项目已满", "订单服务内部错误").forNext(1));
    EXPECT_FALSE(t.confirm(*pay));
    EXPECT_TRUE(t.f.waitForText("项目已满"));
    EXPECT_FALSE(t.f.showsText("订单服务内部错误"));
    EXPECT_TRUE(t.kit->presented.empty());
    EXPECT_TRUE(pay->payView()->surePayBtn()->isEnabled());

    // No answer at all.
    t.f.h().advance(2);
    // With drop() the sandbox never answers, so confirm ends on the network failure text;
    // clearSwitch puts pay back to normal for the rest of the test.
    t.f.gateway().setSwitch(svc::pay, sandbox::TestSwitch::drop());
    EXPECT_FALSE(t.confirm(*pay));
    EXPECT_TRUE(t.f.waitForText("网络连接失败，请重试！"));
    t.f.gateway().clearSwitch(svc::pay);

    // The kit answers twice: one cancel.
    t.f.h().advance(2);
    ASSERT_TRUE(t.confirm(*pay));
    t.kit->answer = {kits::PaymentResultCode::cancelled, {{"result_pay", "FAILURE"}}};
    // With answerTwice the kit delivers the same cancel result twice, and only one cancel-order
    // request may follow.
    t.kit->answerTwice = true;
    ASSERT_TRUE(t.kit->tap());
    ASSERT_TRUE(t.f.waitForText("取消成功"));
    t.f.waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(t.received(svc::cancelorder), 1);

    // A result while no sheet is out is ignored.
    t.kit->answerLate({});
    t.f.waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(t.received(svc::queryorder), 0);
    EXPECT_EQ(pay->payState(), PayState::ready);

    // A second cancel of the same order is refused by the gateway: back to the root.
    t.kit->answerTwice = false;
    t.kit->answer = {kits::PaymentResultCode::initialisationError, {{"result_pay", "FAILURE"}}};
    ASSERT_TRUE(t.confirm(*pay));
    ASSERT_TRUE(t.notify("SUCCESS"));
    ASSERT_TRUE(t.kit->tap());
    EXPECT_TRUE(t.f.waitForText("取消订单失败"));
    EXPECT_TRUE(t.atRoot());
}

// All five shares are paid with credit. The next payment finds a quota of zero, and tapping the
// credit button shows the not-enough text and leaves credit unused.
TEST(PaymentFlowTest, SpendingAllCreditLeavesNone) {
    PaymentHarness t;
    const auto project = t.openProject();
    auto pay = t.showPayment(project, 5);
    t.useCredit(*pay, 5);
    ASSERT_EQ(pay->payView()->inputText()->text(), "5");
    ASSERT_TRUE(t.confirm(*pay));
    ASSERT_TRUE(t.notify("SUCCESS"));
    ASSERT_TRUE(t.kit->tap());
    ASSERT_TRUE(t.f.waitForText("支付成功！"));
    ASSERT_TRUE(t.atRoot());
    t.f.h().advance(2);

    auto next = t.showPayment(project, 1);
    EXPECT_EQ(next->payView()->zhulimoney()->text(), "额度：¥0.00");
    t.f.h().tap(*next->payView()->sureBtn());
    EXPECT_TRUE(t.f.showsText(zt::HelpCredit::notEnoughText));
    EXPECT_FALSE(next->ifuseHelpMoney());
}

TEST(PaymentFlowTest, CreditCoveringTheWholeAmountGoesToTheGatewayWithoutBlamingTheProject) {
    PaymentHarness t;
    auto project = t.openProject();
    // Shares priced at exactly the credit per share: two shares, two shares of credit.
    project.price = std::to_string(sandbox::kGuaranteeCentsPerShare / 100);
    auto pay = t.showPayment(project, 2);
    t.useCredit(*pay, 2);
    ASSERT_EQ(pay->payView()->inputText()->text(), "2");
    // Confirm reports failure even though the pay request goes out once. The refusal text that
    // blames the share count must not appear.
    EXPECT_FALSE(t.confirm(*pay));
    EXPECT_EQ(t.received(svc::pay), 1) << "the order goes out with nothing left for the bank card";
    t.f.waitUntil([&] { return pay->payState() == PayState::ready; });
    EXPECT_FALSE(t.f.showsText(zt::ShareCount::refusalText));
}

// The user logs out after the screen is shown, so confirm must present the login gate and send no
// pay request.
TEST(PaymentFlowTest, ALoggedOutUserMeetsTheLoginGateBeforeAnythingIsSent) {
    PaymentHarness t;
    auto pay = t.showPayment(t.openProject(), 1);
    t.f.logOut();
    EXPECT_FALSE(t.confirm(*pay));
    EXPECT_TRUE(t.f.waitUntil([&] { return pay->presentedViewController() != nullptr; }, 20, true));
    EXPECT_EQ(t.received(svc::pay), 0);
}

}  // namespace
