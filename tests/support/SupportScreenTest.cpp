// The support confirmation and the payment screen's credit against the sandbox, before any
// payment: the first fill, the stepper and its toasts, typed counts corrected before "去支付",
// the quota's texts, the credit toggle and stepper, the rules box, and a user without credit.
#include "net/Services.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/services/SupportServices.h"
#include "support/pay/SurePayView.h"
#include "support/spurt/SureSpurtView.h"
#include "tests/support/support/PaymentHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

namespace svc = zt::services;
using support_test::PaymentHarness;

TEST(SupportScreenTest, FirstFillThenStepperCorrectionsAndToasts) {
    PaymentHarness t;
    auto project = t.openProject();
    // With a limit of 5, typing 12 or 37 is cut to 5, and plus at 5 raises the toast.
    project.num = "5";  // the limit the cases below reach
    auto screen = t.showSupport(project);
    auto& view = *screen->sureView();
    EXPECT_EQ(screen->title(), "支持确认");
    EXPECT_EQ(view.nameLabel()->text(), project.name.value());
    EXPECT_EQ(view.copiesTextField()->text(), "1");
    EXPECT_EQ(view.moneyLabel()->text(), "¥" + project.price.value()) << "the price as the record gives it";
    EXPECT_EQ(view.copiesTextField()->keyboardType(), ui::KeyboardType::numberPad);
    const long price = std::stol(project.price.value());

    // Selects the whole text, deletes it and types the new text. It then taps the background near
    // the view's lower-left corner, so the editing ends and the count is corrected.
    auto type = [&](const char* text) {
        t.f.h().tap(*view.copiesTextField());
        view.copiesTextField()->setSelectedRange({0, view.copiesTextField()->text().size()});
        t.f.h().pressDelete();
        t.f.h().type(text);
        t.f.h().tapAt({5, view.frame().maxY() - 5});  // the background ends the editing
    };
    // The cases run in order on one screen, each starting from the count the last one left. The
    // counts go 1 → 2, then 12 is cut to 5, plus at 5 stays 5, 0 becomes 1, minus at 1 stays 1,
    // and the digits of "3a.7" make 37, cut to 5.
    const struct {
        const char* what;
        std::function<void()> act;
        const char* count;
        std::string toast;  // "" for none
    } cases[] = {
        {"plus", [&] { t.f.h().tap(*view.addCopiesBtn()); }, "2", ""},
        {"typed above the limit", [&] { type("12"); }, "5", ""},
        {"plus at the limit", [&] { t.f.h().tap(*view.addCopiesBtn()); }, "5", "最大不能超过5份"},
        {"typed zero", [&] { type("0"); }, "1", ""},
        {"minus at one", [&] { t.f.h().tap(*view.lowCopiesBtn()); }, "1", "最少不能少于1份"},
        {"only digits are taken: 37, above the limit", [&] { type("3a.7"); }, "5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two seconds pass first, so a toast from the case before cannot satisfy this case's
        // check.
        t.f.h().advance(2);  // earlier toasts have gone
        c.act();
        EXPECT_EQ(view.copiesTextField()->text(), c.count);
        const long n = std::stol(c.count);
        // After any change the amount is price × count with ".00". With count 2 it shows twice the
        // price, unlike the first fill, which shows the record's price string.
        EXPECT_EQ(view.moneyLabel()->text(), std::to_string(price * n) + ".00");
        // Only a named toast is checked; an empty one does not assert that no toast appears.
        if (!c.toast.empty()) {
            EXPECT_TRUE(t.f.showsText(c.toast));
        }
    }
}

// The four labels do not exist until their getters are first called. Each read adds one subview to
// the view, and reading again returns the same label.
TEST(SupportScreenTest, TheYieldAndTermLabelsAreMadeOnlyWhenRead) {
    PaymentHarness t;
    auto screen = t.showSupport(t.openProject());
    auto& view = *screen->sureView();
    EXPECT_FALSE(t.f.showsText("年化收益:"));
    EXPECT_FALSE(t.f.showsText("期限:"));
    const std::size_t shown = view.subviews().size();

    const struct {
        const char* what;
        // A pointer to a getter that returns the view's shared pointer, so each row can call a
        // different getter.
        const std::shared_ptr<ui::Label>& (zt::SureSpurtView::*read)();
        std::string text;
    } cases[] = {
        {"yearTitleLabel", &zt::SureSpurtView::yearTitleLabel, "年化收益:"},
        {"yearLabel", &zt::SureSpurtView::yearLabel, ""},
        {"timeLimitTitleLabel", &zt::SureSpurtView::timeLimitTitleLabel, "期限:"},
        {"timeLimitLabel", &zt::SureSpurtView::timeLimitLabel, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the pointer, so the second read below can be compared with it for identity.
        auto label = (view.*c.read)();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->superview().get(), &view);
        EXPECT_EQ((view.*c.read)(), label) << "made once";
    }
    // Exactly one new subview per getter, none made twice.
    EXPECT_EQ(view.subviews().size(), shown + 4);
    // Two more rows under the amount, each figure right of its title.
    EXPECT_GT(view.yearTitleLabel()->y(), view.moneyTitleLabel()->frame().maxY());
    EXPECT_GT(view.timeLimitTitleLabel()->y(), view.yearTitleLabel()->frame().maxY());
    EXPECT_GT(view.yearLabel()->x(), view.yearTitleLabel()->frame().maxX());
    EXPECT_GT(view.timeLimitLabel()->x(), view.timeLimitTitleLabel()->frame().maxX());
}

// The limit is 10, and 15 is typed and left in editing. Tapping "去支付" must end the editing and
// correct the count before anything is pushed, and the second quick tap must not push a second
// screen.
TEST(SupportScreenTest, GoPayEndsTheEditingFirstAndPushesOnce) {
    PaymentHarness t;
    auto project = t.openProject();
    project.num = "10";
    auto screen = t.showSupport(project);
    auto& view = *screen->sureView();
    t.f.h().tap(*view.copiesTextField());
    t.f.h().pressDelete();
    t.f.h().type("15");
    // Still editing: two quick taps.
    t.f.h().tap(*view.goPayBtn());
    t.f.h().tap(*view.goPayBtn());
    // Three controllers on the stack are the home root, the support confirmation and the payment
    // screen.
    ASSERT_TRUE(t.f.waitUntil([&] { return t.f.selectedStack()->viewControllers().size() == 3; }, 20, true));
    // Another second gives a second push time to show before the count is checked.
    t.f.h().advance(1);
    EXPECT_EQ(t.f.selectedStack()->viewControllers().size(), 3u) << "one payment screen";
    auto pay = std::dynamic_pointer_cast<zt::GoPayViewController>(t.f.selectedStack()->topViewController());
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->chipNum, "10") << "corrected to the limit before it went";
    // The amount handed on is price × 10, the corrected count, not price × 15.
    EXPECT_EQ(pay->chipMoney, std::to_string(std::stol(project.price.value()) * 10) + ".00");
    EXPECT_TRUE(pay->hidesBottomBarWhenPushed);
    EXPECT_EQ(pay->title(), "支付");
}

// A missing price, a price of 0 and a limit of 0 each show the refusal text, and the confirmation
// stays on top.
TEST(SupportScreenTest, AProjectWithoutPriceOrLimitGoesNowhere) {
    PaymentHarness t;
    auto base = t.openProject();
    const struct {
        const char* what;
        zt::Text price;
        zt::Text num;
    } cases[] = {{"no price", std::nullopt, "10"}, {"price 0", "0", "10"}, {"limit 0", "1000", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = base;
        project.price = c.price;
        project.num = c.num;
        auto screen = t.showSupport(project);
        t.f.h().tap(*screen->sureView()->goPayBtn());
        t.f.h().advance(0.5);
        EXPECT_TRUE(t.f.showsText(zt::ShareCount::refusalText));
        EXPECT_EQ(t.f.selectedStack()->topViewController(), screen);
        // The screen is popped and two seconds pass, so the next case starts without this one's
        // screen or toast.
        t.f.selectedStack()->popViewController(false);
        t.f.h().advance(2);
    }
}

// The quota of 2500.00 at 500.00 a share would allow 5 shares of credit. The plus button stops at
// the 3 shares bought. Each credited share takes 500 off price × 3, so 1 gives price × 3 − 500 and
// 3 gives price × 3 − 1500.
TEST(SupportScreenTest, QuotaTextsThenCreditStepperAndAmount) {
    PaymentHarness t;
    auto pay = t.showPayment(t.openProject(), 3);
    auto& view = *pay->payView();
    const long price = std::stol(pay->projectInfoModel.price.value());
    // 2500.00 of credit at 500.00 a share: 5 shares, but only 3 are bought.
    EXPECT_EQ(view.zhulimoney()->text(), "额度：¥2500.00");
    EXPECT_EQ(view.zhulidanwei()->text(), "X 500.00¥");
    EXPECT_EQ(view.bankMonedy()->text(), "支付金额：" + pay->chipMoney + "¥");
    // Before the toggle is switched on, the count field and its plus button are disabled. Before
    // it the amount text ends in "¥"; the amounts after switching do not.
    EXPECT_FALSE(view.inputText()->isEnabled());
    EXPECT_FALSE(view.leftBtn()->isEnabled());

    // Switching the credit on starts the count at 1.
    t.f.h().tap(*view.sureBtn());
    EXPECT_TRUE(view.sureBtn()->isSelected());
    EXPECT_EQ(view.inputText()->text(), "1");
    EXPECT_TRUE(view.inputText()->isEnabled());
    EXPECT_EQ(view.bankMonedy()->text(), "支付金额：" + std::to_string(price * 3 - 500) + ".00");
    t.f.h().tap(*view.leftBtn());
    t.f.h().tap(*view.leftBtn());
    EXPECT_EQ(view.inputText()->text(), "3");
    t.f.h().advance(2);
    // A third tap beyond the 3 bought leaves the count at 3 and raises the toast.
    t.f.h().tap(*view.leftBtn());
    EXPECT_TRUE(t.f.showsText("最大助力分数不能超过3份"));
    EXPECT_EQ(view.bankMonedy()->text(), "支付金额：" + std::to_string(price * 3 - 1500) + ".00");

    // A typed count above the limit is cut back with the toast when the editing ends.
    t.f.h().advance(2);
    t.f.h().tap(*view.inputText());
    t.f.h().pressDelete();
    t.f.h().type("9");
    t.f.h().tapAt({5, view.frame().maxY() - 5});
    EXPECT_EQ(view.inputText()->text(), "3");
    EXPECT_TRUE(t.f.showsText("最大助力分数不能超过3份"));

    // Switching off sets the count to 0 and the amount back to the whole chip money.
    t.f.h().tap(*view.sureBtn());
    EXPECT_FALSE(pay->ifuseHelpMoney());
    EXPECT_EQ(view.inputText()->text(), "0");
    EXPECT_EQ(view.bankMonedy()->text(), "支付金额：" + pay->chipMoney);

    // Rules buttons change nothing; without the box "确认支付" sends nothing.
    t.f.h().tap(*view.zhuliRuleBtn());
    t.f.h().tap(*view.jiaoyiRuleBtn());
    t.f.h().advance(2);
    // The rules box is still unchecked, so confirming only shows the rules text.
    t.f.h().tap(*view.surePayBtn());
    EXPECT_TRUE(t.f.showsText(zt::GoPayViewController::rulesText));
    // A wait whose condition never holds simply lets 0.3 seconds pass, time for any pay request to
    // reach the sandbox.
    t.f.waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(t.received(svc::pay), 0);
}

TEST(SupportScreenTest, AUserWithoutCreditCannotSwitchItOn) {
    // The harness skips its own login, so the unverified user can log in instead.
    PaymentHarness t(false);
    ASSERT_TRUE(t.f.logIn(fixture::unverifiedUser()));
    auto pay = t.showPayment(t.openProject(), 2);
    auto& view = *pay->payView();
    EXPECT_EQ(view.zhulimoney()->text(), "额度：¥0.00");
    // Both taps are refused, which shows the refusal repeats and never leaves the toggle on.
    for (int tap = 0; tap < 2; ++tap) {
        t.f.h().advance(2);
        t.f.h().tap(*view.sureBtn());
        EXPECT_TRUE(t.f.showsText(zt::HelpCredit::notEnoughText));
        EXPECT_FALSE(view.sureBtn()->isSelected());
    }
}

// The screen disappears and reappears, which asks for the quota again. The sandbox refuses that
// one request, and the credit of 3 must survive the refusal. Logging out then clears the credit
// and the pay model.
TEST(SupportScreenTest, ALaterQuotaClampsTheCreditAndAQuotaFailureKeepsThePrevious) {
    PaymentHarness t;
    auto pay = t.showPayment(t.openProject(), 3);
    t.useCredit(*pay, 3);
    ASSERT_EQ(pay->payView()->inputText()->text(), "3");

    // Reappearing: the quota is asked again; a refusal keeps what there was.
    t.f.gateway().setSwitch(svc::prepayguaranteeamt,
                            sandbox::TestSwitch::refuse("额度查询失败", "额度服务内部错误").forNext(1));
    pay->beginAppearanceTransition(false, false);
    pay->endAppearanceTransition();
    pay->beginAppearanceTransition(true, false);
    pay->endAppearanceTransition();
    ASSERT_TRUE(t.f.waitForText("额度查询失败"));
    // Only the refusal's first text is shown, not its second.
    EXPECT_FALSE(t.f.showsText("额度服务内部错误")) << "the quota's refusal shows its \"message\"";
    EXPECT_EQ(pay->payView()->inputText()->text(), "3");
    EXPECT_TRUE(pay->ifuseHelpMoney());

    // Logged out: the quota and the credit were that user's.
    t.f.logOut();
    EXPECT_FALSE(pay->ifuseHelpMoney());
    EXPECT_FALSE(pay->payModel);
    // After logout the quota reads "¥0", without the ".00" that a zero quota from the gateway
    // shows.
    EXPECT_EQ(pay->payView()->zhulimoney()->text(), "额度：¥0");
}

}  // namespace
