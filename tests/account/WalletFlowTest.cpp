// The account summary and withdrawal in the whole program against the sandbox gateway on
// loopback: the four amounts, a withdrawal that lowers the balance, the live check over the
// balance, the real-name gate for an unverified user, one press per request, and the refusal and
// transport failure branches through the sandbox's switches.
#include "account/MyViewController.h"
#include "account/wallet/MyUserAccountViewController.h"
#include "account/wallet/WithdrawalCheck.h"
#include "account/wallet/WithdrawalViewController.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/ui/ProgressHud.h"
#include "sandbox/TestSwitch.h"
#include "signin/realname/RealAuthenView.h"
#include "signin/realname/RealAuthenViewController.h"
#include "tests/signin/support/RealNameEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using zt::MyUserAccountViewController;
using zt::WithdrawalViewController;

const std::string kCashpay(zt::services::cashpay);

// Each test gets a fresh ScreenFixture, so the login, the navigation stacks and the sandbox
// gateway's log of received requests start empty; the helpers below drive the screens only through
// f.h() taps, typing and clock moves.
class WalletFlowTest : public ::testing::Test {
protected:
    // Logged in as the user, on the account summary with its first reply shown.
    std::shared_ptr<MyUserAccountViewController> openAccount(const fixture::User& user) {
        // Every failure here returns nullptr instead of asserting, so each test checks the result
        // with its own ASSERT_NE.
        if (!f.logIn(user)) return nullptr;
        auto tabs = f.showTabBar();
        // Selects the fourth tab; the text tapped next has to be on it, and runUntilIdle lets the
        // switch settle before the text is looked up.
        tabs->setSelectedIndex(3);
        f.h().runUntilIdle();
        if (!f.tapText("我的账户")) return nullptr;
        // 0.6 seconds of clock covers the push animation, so the top of the selected stack is the
        // new screen when it is read.
        f.h().advance(0.6);
        auto account = std::dynamic_pointer_cast<MyUserAccountViewController>(f.selectedStack()->topViewController());
        // Waiting for both a model and loading() being false means the first reply has been
        // applied to the labels, so callers can read the amounts at once; a timeout also yields
        // nullptr.
        if (!account || !f.waitUntil([&] { return account->model.has_value() && !account->loading(); })) return nullptr;
        return account;
    }

    std::shared_ptr<WithdrawalViewController> openWithdrawal(MyUserAccountViewController& account) {
        // The cast yields nullptr if the tap pushed anything other than the withdrawal screen.
        if (!f.h().tap(*account.myaccoutnView()->tixianbtn())) return nullptr;
        f.h().advance(0.6);
        return std::dynamic_pointer_cast<WithdrawalViewController>(f.selectedStack()->topViewController());
    }

    void typeAmount(WithdrawalViewController& screen, std::string_view amount) {
        auto& field = *screen.drawaView()->moneyInput();
        ASSERT_TRUE(f.h().tap(field));
        // Emptying the field and sending editingChanged by hand makes the screen recompute its
        // hint from nothing, so each call replaces the amount instead of appending to it.
        field.setText("");
        field.sendActionsForControlEvents(ui::ControlEvent::editingChanged);
        ASSERT_TRUE(f.h().type(amount));
    }

    bool press(WithdrawalViewController& screen) { return f.h().tap(*screen.drawaView()->drawalMoneyBtn()); }

    // Only boxes inside the given view count, so passing the window or the screen's own view tells
    // whether the toast outlived the screen.
    bool toastIn(const ui::View& view, const std::string& text) {
        for (const auto& box : ui::ProgressHud::boxesInView(view)) {
            if (box->labelText() == text) return true;
        }
        return false;
    }
    bool waitForToast(const ui::View& view, const std::string& text) {
        // The clock moves: a toast may wait for a screen's closing animation.
        return f.waitUntil([&] { return toastIn(view, text); }, 20, true);
    }

    // Requests to other services, such as summary reloads, are left out, so the count is the
    // number of withdrawals that reached the gateway.
    std::vector<sandbox::Received> cashRequests() {
        std::vector<sandbox::Received> found;
        for (const auto& r : f.gateway().received()) {
            if (r.what == kCashpay) found.push_back(r);
        }
        return found;
    }

    // The label under the amount: the withdrawable balance minus the typed amount, or the
    // over-balance text.
    std::string hint(WithdrawalViewController& screen) { return screen.drawaView()->showMoney()->text(); }

    fixture::ScreenFixture f;
};

TEST_F(WalletFlowTest, TheSummaryShowsTheFourAmountsAndWithdrawingLowersTheBalance) {
    auto account = openAccount(fixture::verifiedUser());
    ASSERT_NE(account, nullptr);
    auto& v = *account->myaccoutnView();
    EXPECT_EQ(v.headView()->username()->text(), "张伟");
    EXPECT_EQ(v.headView()->phonelabel()->text(), fixture::verifiedUser().phone);
    EXPECT_EQ(v.accoutnmoney()->text(), "¥35600.00");
    EXPECT_EQ(v.zhulimoney()->text(), "¥2000.00");
    EXPECT_EQ(v.tixianmoney()->text(), "¥1200.00");
    EXPECT_EQ(v.shouyimoney()->text(), "¥356.80");

    auto withdrawal = openWithdrawal(*account);
    ASSERT_NE(withdrawal, nullptr);
    // The hint starts from the model's withdrawable amount, 1200.00, before anything is typed.
    EXPECT_EQ(hint(*withdrawal), "可提现金额：¥1200.00");
    EXPECT_EQ(withdrawal->drawaView()->bankBtn()->currentTitle(), std::optional<std::string>("icbc(5067)"));
    // "0100" is read as 100, so the hint falls from 1200.00 to 1200.00 − 100 = 1100.00.
    typeAmount(*withdrawal, "0100");
    EXPECT_EQ(hint(*withdrawal), "可提现金额：¥1100.00");
    ASSERT_TRUE(press(*withdrawal));

    ASSERT_TRUE(waitForToast(f.window(), WithdrawalViewController::successText));
    // After success the screen returns to the summary, which asks again; waiting for loading() to
    // end means the labels come from the new reply.
    ASSERT_TRUE(f.waitUntil([&] { return f.selectedStack()->topViewController() == account && !account->loading(); }, 20, true));
    EXPECT_EQ(v.tixianmoney()->text(), "¥1100.00");
    // The model agrees with the label, so 1100.00 is the sandbox's deducted balance and not the
    // screen's own subtraction.
    EXPECT_EQ(account->model->withdrow_amt, std::optional<std::string>("1100.00"));

    const auto sent = cashRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].outcome, "SUCCESS");
    // The names come back sorted; the list pins exactly which keys a withdrawal sends, so adding
    // or dropping one fails here.
    const std::vector<std::string> fields = {"acctName", "bankcode", "businessId", "cardNo", "d_service", "d_type",
                                             "orderAmt", "sign",     "signType",   "userId"};
    EXPECT_EQ(sent[0].fieldNames, fields);
}

TEST_F(WalletFlowTest, AnAmountOverTheBalanceTurnsTheHintRedAndTheButtonOff) {
    auto account = openAccount(fixture::verifiedUser());
    ASSERT_NE(account, nullptr);
    auto withdrawal = openWithdrawal(*account);
    ASSERT_NE(withdrawal, nullptr);
    // One cent over the 1200.00 balance.
    typeAmount(*withdrawal, "1200.01");
    EXPECT_EQ(hint(*withdrawal), zt::WithdrawalCheck::overText);
    EXPECT_EQ(withdrawal->drawaView()->showMoney()->textColor(), gfx::Color::red());
    EXPECT_FALSE(withdrawal->drawaView()->drawalMoneyBtn()->isEnabled());

    // An amount equal to the balance is allowed: the hint shows 0.00 and the button is on, so only
    // a larger amount is refused.
    typeAmount(*withdrawal, "1200");
    EXPECT_EQ(hint(*withdrawal), "可提现金额：¥0.00");
    EXPECT_TRUE(withdrawal->drawaView()->drawalMoneyBtn()->isEnabled());
    // Typing alone never sends anything.
    EXPECT_TRUE(cashRequests().empty());
}

TEST_F(WalletFlowTest, AnUnverifiedUserMeetsTheRealNameGateVerifiesAndWithdraws) {
    auto account = openAccount(fixture::unverifiedUser());
    ASSERT_NE(account, nullptr);
    // With no name on file the username label shows the phone, and the phone label stays empty.
    EXPECT_EQ(account->myaccoutnView()->headView()->username()->text(), fixture::unverifiedUser().phone);
    EXPECT_EQ(account->myaccoutnView()->headView()->phonelabel()->text(), "");
    // "¥0" without decimals comes from the missing income field, unlike the "¥0.00" form of
    // amounts that were sent.
    EXPECT_EQ(account->myaccoutnView()->shouyimoney()->text(), "¥0") << "no income in the reply";
    auto withdrawal = openWithdrawal(*account);
    ASSERT_NE(withdrawal, nullptr);
    EXPECT_EQ(withdrawal->drawaView()->bankBtn()->currentTitle(), std::optional<std::string>("无银行卡"));
    typeAmount(*withdrawal, "100");
    ASSERT_TRUE(press(*withdrawal));
    // For this user the press opens the real-name gate instead of sending; confirming it presents
    // the real-name screen.
    ASSERT_TRUE(f.waitForText(WithdrawalViewController::gateMessage));
    ASSERT_TRUE(f.tapText("确定"));

    std::shared_ptr<zt::RealAuthenViewController> real;
    // The real-name screen sits in a presented navigation controller; waiting until bankMuArray is
    // filled means its bank list has arrived before the form is filled in.
    ASSERT_TRUE(f.waitUntil(
        [&] {
            auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(f.app->rootViewController->presentedViewController());
            if (navigation) real = std::dynamic_pointer_cast<zt::RealAuthenViewController>(navigation->topViewController());
            return real && !real->bankMuArray.empty();
        },
        20, true));
    // Lets the modal transition finish so the taps in submitRealName reach its views.
    f.h().advance(ui::ViewController::modalTransitionDuration + 0.05);
    ASSERT_NO_FATAL_FAILURE(
        zt::testing::submitRealName(f, *real, {"韩梅梅", "11010519900307304X", "6222021002030405067"}));

    // The withdrawal of 100 goes through after verification without a second press.
    ASSERT_TRUE(waitForToast(f.window(), WithdrawalViewController::successText));
    ASSERT_TRUE(f.waitUntil([&] { return f.selectedStack()->topViewController() == account && !account->loading(); }, 20, true));
    // This user's 300.00 less 100 leaves 200.00.
    EXPECT_EQ(account->myaccoutnView()->tixianmoney()->text(), "¥200.00");
    EXPECT_EQ(account->myaccoutnView()->headView()->username()->text(), "韩梅梅");
    // Only one request: the press that met the gate sent none.
    ASSERT_EQ(cashRequests().size(), 1u);
}

TEST_F(WalletFlowTest, ARefusalKeepsTheScreenAndOnePressSendsOneRequest) {
    auto account = openAccount(fixture::verifiedUser());
    ASSERT_NE(account, nullptr);
    auto withdrawal = openWithdrawal(*account);
    ASSERT_NE(withdrawal, nullptr);
    typeAmount(*withdrawal, "100");

    // The next cashpay request only is refused, 1000 ms late, which keeps it in flight while the
    // test checks the button and presses again.
    ASSERT_TRUE(f.gateway().setSwitch(kCashpay, sandbox::TestSwitch::refuse("银行系统维护中").delayedBy(1000).forNext(1)));
    ASSERT_TRUE(press(*withdrawal));
    EXPECT_FALSE(withdrawal->drawaView()->drawalMoneyBtn()->isEnabled()) << "one press until the reply";
    // Calling drawalMoney directly gets past the disabled button; the count of 1 below shows the
    // screen itself ignores a press while a request is out.
    withdrawal->drawalMoney("100");  // a second press that reached the screen anyway
    ASSERT_TRUE(waitForToast(*withdrawal->view(), "银行系统维护中"));
    EXPECT_EQ(f.selectedStack()->topViewController(), withdrawal);
    // The typed amount stays, so the user can try again without retyping.
    EXPECT_EQ(withdrawal->drawaView()->moneyInput()->text(), "100");
    EXPECT_TRUE(withdrawal->drawaView()->drawalMoneyBtn()->isEnabled());
    EXPECT_EQ(cashRequests().size(), 1u);

    // A dropped connection is a failure, never a second attempt: were the withdrawal sent again,
    // the next one would go through and take the money.
    ASSERT_TRUE(f.gateway().setSwitch(kCashpay, sandbox::TestSwitch::drop().forNext(1)));
    f.h().advance(1.5);  // the refusal's toast has gone
    ASSERT_TRUE(press(*withdrawal));
    ASSERT_TRUE(waitForToast(*withdrawal->view(), WithdrawalViewController::networkText));
    EXPECT_EQ(f.selectedStack()->topViewController(), withdrawal);
    // Two requests: the refused one and the dropped one, with no retry of either.
    EXPECT_EQ(cashRequests().size(), 2u);

    // The balance did not change.
    f.selectedStack()->popViewController(false);
    // Showing the summary again makes it ask for the account once more, so waiting for loading()
    // to end reads a fresh balance.
    f.h().runUntilIdle();
    ASSERT_TRUE(f.waitUntil([&] { return !account->loading(); }));
    EXPECT_EQ(account->myaccoutnView()->tixianmoney()->text(), "¥1200.00");
}

TEST_F(WalletFlowTest, AFailedReloadOfTheSummaryKeepsTheAmountsAndSaysWhy) {
    struct Case {
        const char* what;
        sandbox::TestSwitch summary;
        const char* toast;
    };
    // The refusal lasts for one request; the drop has no limit and holds until clearSwitches
    // below.
    const Case cases[] = {
        {"refused", sandbox::TestSwitch::refuse("账户服务维护中").forNext(1), "账户服务维护中"},
        // Until cleared: the transport tries a dropped kept-alive connection again on a new one.
        {"no answer", sandbox::TestSwitch::drop(), MyUserAccountViewController::networkText},
    };
    auto account = openAccount(fixture::verifiedUser());
    ASSERT_NE(account, nullptr);
    auto& v = *account->myaccoutnView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(f.gateway().setSwitch(zt::services::myaccount, c.summary));
        // Each appearance asks again: back from a screen above it.
        f.push(std::make_shared<zt::ZQViewController>());
        f.selectedStack()->popViewController(false);
        f.h().runUntilIdle();
        ASSERT_TRUE(waitForToast(*account->view(), c.toast));
        // Cleared at once so the reload when the withdrawal screen is closed further down gets a
        // real reply.
        f.gateway().clearSwitches();
        EXPECT_FALSE(account->loading());
        ASSERT_NE(account->indicatorView, nullptr);
        // The loading box is removed on failure as well as on success.
        EXPECT_EQ(account->indicatorView->superview(), nullptr) << "the loading box has gone";
        EXPECT_EQ(v.headView()->username()->text(), "张伟");
        EXPECT_EQ(v.accoutnmoney()->text(), "¥35600.00");
        EXPECT_EQ(v.zhulimoney()->text(), "¥2000.00");
        EXPECT_EQ(v.tixianmoney()->text(), "¥1200.00");
        EXPECT_EQ(v.shouyimoney()->text(), "¥356.80");
        ASSERT_TRUE(account->model.has_value());
        EXPECT_EQ(account->model->withdrow_amt, std::optional<std::string>("1200.00"));

        // "提现" still works from the amounts of the last reply that came.
        auto withdrawal = openWithdrawal(*account);
        ASSERT_NE(withdrawal, nullptr);
        EXPECT_EQ(hint(*withdrawal), "可提现金额：¥1200.00");
        f.selectedStack()->popViewController(false);
        f.h().runUntilIdle();
        ASSERT_TRUE(f.waitUntil([&] { return !account->loading(); }));
        f.h().advance(3);  // the toast has gone
    }
}

TEST_F(WalletFlowTest, ASuccessAfterTheUserWentBackLeavesTheAccountSummaryOnScreen) {
    auto account = openAccount(fixture::verifiedUser());
    ASSERT_NE(account, nullptr);
    auto withdrawal = openWithdrawal(*account);
    ASSERT_NE(withdrawal, nullptr);
    typeAmount(*withdrawal, "100");

    // "提现" and back at once: the clock stands still, so the reply lands while the screen slides out.
    f.selectedStack()->popViewController(true);
    // Sent after the pop has begun and before the clock moves, so the reply arrives with the
    // withdrawal screen no longer on the stack.
    withdrawal->drawalMoney("100");
    ASSERT_TRUE(withdrawal->sending());
    ASSERT_TRUE(f.waitUntil([&] { return !withdrawal->sending(); }));
    // Looked for in the window, since the withdrawal screen's view is on its way out.
    EXPECT_TRUE(toastIn(f.window(), WithdrawalViewController::successText)) << "the money did go";
    f.h().advance(1);
    EXPECT_EQ(f.selectedStack()->topViewController(), account);
    // Success does not pop again: the summary stays on top with one controller below it.
    EXPECT_EQ(f.selectedStack()->viewControllers().size(), 2u);
}

TEST_F(WalletFlowTest, WithdrawalOpenedBeforeTheFirstReplyHasNothingToWithdraw) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    // Pushed without the summary, so no account reply has come; the hint shows "¥0" without
    // decimals.
    auto withdrawal = std::make_shared<WithdrawalViewController>();
    f.push(withdrawal);
    f.h().runUntilIdle();
    EXPECT_EQ(hint(*withdrawal), "可提现金额：¥0");
    typeAmount(*withdrawal, "5");
    // Any amount above 0 is over a zero balance, so the button turns off.
    EXPECT_FALSE(withdrawal->drawaView()->drawalMoneyBtn()->isEnabled());
    typeAmount(*withdrawal, "0");
    // "0" is not over the balance, so the button is on, but the screen refuses it itself and sends
    // no request.
    ASSERT_TRUE(press(*withdrawal));
    ASSERT_TRUE(waitForToast(*withdrawal->view(), zt::WithdrawalCheck::notEnoughText));
    EXPECT_TRUE(cashRequests().empty());
}

}  // namespace
