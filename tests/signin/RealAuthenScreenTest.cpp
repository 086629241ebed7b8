// The real-name screen against the sandbox: the bank chooser (two columns that all fit, a fresh set
// of buttons at each opening, names without a picture shown as text, no banks), a refused
// verification, one request per press with "跳过" inactive meanwhile, and the gate that follows a
// login.
#include "tests/signin/support/IdentityHarness.h"

#include "app/Gates.h"
#include "platform/ui/BarButtonItem.h"
#include "sandbox/TestSwitch.h"
#include "signin/LoginViewController.h"
#include "signin/realname/BankChooser.h"
#include "signin/realname/RealAuthenViewController.h"

#include <cmath>

namespace {

using identity_test::IdentityHarness;
using identity_test::Toast;
using zt::RealAuthenViewController;

// The identity number and card number that fill() types in; the verification test also checks that
// the stored user's idcard equals kId after a success.
constexpr const char* kId = "110105199003071239";
constexpr const char* kCard = "6222021002030405067";

// Each test starts logged in as a user without real-name verification, so the real-name gate has a
// screen to open.
class RealAuthenScreenTest : public IdentityHarness {
protected:
    void SetUp() override {
        IdentityHarness::SetUp();
        // An ASSERT in SetUp stops the test body from running when the login fails, so no test
        // runs against a logged-out app.
        ASSERT_TRUE(f->logIn(fixture::unverifiedUser()));
    }
    // The real-name screen through its gate; waits for the bank list.
    std::shared_ptr<RealAuthenViewController> open(bool waitForBanks = true) {
        // Both callbacks only append to events, so tests can check which of them ran, how often
        // and in what order.
        zt::Gates::requireRealName(
            opener, [this] { events.push_back("verified"); }, [this] { events.push_back("skipped"); });
        finishTransition();
        // Either cast yields null when something else is presented, and open() then returns null;
        // every caller ASSERTs on it.
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(opener->presentedViewController());
        auto screen = nav ? std::dynamic_pointer_cast<RealAuthenViewController>(nav->topViewController()) : nullptr;
        // The bank list arrives after the screen appears; NoBanksToastsAndAsksAgain passes false
        // because its first list stays empty and this wait would not end.
        if (screen && waitForBanks) f->waitUntil([&] { return !screen->bankMuArray.empty(); });
        return screen;
    }
    // Leaves the bank unset; each test sets bankName and bankCode itself or leaves them empty on
    // purpose.
    void fill(RealAuthenViewController& s) {
        auto& form = *s.realView();
        form.userTextField()->setText("李雷");
        form.idCardTextField()->setText(kId);
        form.tiTextField()->setText(kCard);
    }
    // The app's vertical scale factor, used to scale the chooser's expected content height.
    double sy() const { return f->app->autoSizeScaleY.load(); }

    std::vector<std::string> events;
};

TEST_F(RealAuthenScreenTest, ChooserFitsEveryBankAndShowsOneFreshSetAtEachOpening) {
    auto screen = open();
    ASSERT_TRUE(screen);
    const std::size_t n = screen->bankMuArray.size();
    // More than 16 banks makes the content taller than the first screenful, so the height and
    // last-button checks exercise the scrolling.
    ASSERT_GT(n, 16u) << "the sandbox lists more banks than the chooser's first screenful";

    // The second opening must again show exactly n unchecked buttons: buttons piled onto the first
    // set, or a checked one carried over, would fail the size or checked test.
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(f->h().tap(*screen->realView()->chooseBtn()));
        f->h().advance(0.5);
        const auto buttons = screen->bankButtons();
        ASSERT_EQ(buttons.size(), n);
        // Two buttons per row and 40 points per row before scaling: with n = 17 and sy = 1,
        // ceil(8.5) = 9 rows give 360.
        EXPECT_NEAR(screen->scrollView()->contentSize().height, std::ceil(n / 2.0) * 40 * sy(), 1e-6);
        // The last bank lies inside the content.
        const gfx::Rect last = buttons.back()->frame();
        EXPECT_LE(last.origin.y + last.size.height, screen->scrollView()->contentSize().height + 1e-6);
        for (const auto& b : buttons) EXPECT_FALSE(b->checked());
        // A bank whose picture is missing shows its name instead.
        std::size_t titled = 0;
        // A button with no normal-state background picture counts as showing its name; the sandbox
        // list must hold some buttons of each kind.
        for (const auto& b : buttons) titled += !b->backgroundImageForState(ui::ControlState::normal);
        EXPECT_GE(titled, 1u);
        EXPECT_LT(titled, n);

        f->h().tap(*buttons[1]);
        f->h().advance(0.5);
        // Tapping the second button chooses bankMuArray[1]: its code as given, and its name
        // lowercased, with an absent name taken as empty.
        EXPECT_EQ(screen->bankCode, screen->bankMuArray[1].bank_code);
        EXPECT_EQ(screen->bankName, fnd::Text::toLower(screen->bankMuArray[1].bank_name.value_or("")));
        EXPECT_EQ(screen->realView()->chooseBtn()->currentTitle().value_or(""), "");
    }
}

TEST_F(RealAuthenScreenTest, NoBanksToastsAndAsksAgain) {
    // Only the next bank-list reply is empty; the request sent after the failing tap gets the full
    // list.
    f->gateway().setSwitch(zt::services::querybanklist, sandbox::TestSwitch::emptyList().forNext(1));
    auto screen = open(false);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(f->waitUntil([&] { return received(zt::services::querybanklist) == 1; }));
    // The condition never holds, so this only lets 0.3 seconds pass for a late second request or
    // list to show before the empty check.
    f->waitUntil([] { return false; }, 0.3);
    ASSERT_TRUE(screen->bankMuArray.empty());

    ASSERT_TRUE(f->h().tap(*screen->realView()->chooseBtn()));
    EXPECT_TRUE(waitForToastIn(*screen->view(), {"获取银行列表失败！", ""}));
    EXPECT_TRUE(f->waitUntil([&] { return !screen->bankMuArray.empty(); })) << "the list is asked for again";
    EXPECT_EQ(received(zt::services::querybanklist), 2u);

    // With no bank chosen, a valid form stops there.
    screen->menu()->dismiss();
    fill(*screen);
    screen->commitUserInfo();
    EXPECT_EQ(toastsIn(*screen->view()).back(), (Toast{"请选择银行!", ""}));
}

TEST_F(RealAuthenScreenTest, RefusedVerificationShowsTheRepliesMessageAndChangesNothing) {
    auto screen = open();
    ASSERT_TRUE(screen);
    fill(*screen);
    // A bank name and code the sandbox does not support, so the refusal's message comes from the
    // reply.
    screen->bankName = "nobank";
    screen->bankCode = "9999";
    screen->commitUserInfo();
    ASSERT_TRUE(waitForToastIn(*screen->view(), {"不支持该银行", ""}));
    EXPECT_NE(f->app->loginUser->userStatus, std::optional<std::string>("1"));
    EXPECT_TRUE(events.empty());
    // The screen is still first in the presented container, so a refusal neither closes it nor
    // reports to the gate.
    EXPECT_EQ(opener->presentedViewController()->childViewControllers().front(), screen);
}

TEST_F(RealAuthenScreenTest, SubmitTakesOnePressAndSkipWaitsForTheReply) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // Holds the fill-info reply back, leaving time for a second submit and a skip press while the
    // first request is out.
    f->gateway().setSwitch(zt::services::fillfullinfo, sandbox::TestSwitch::delay(1000));
    fill(*screen);
    screen->bankName = fnd::Text::toLower(screen->bankMuArray[0].bank_name.value_or(""));
    screen->bankCode = screen->bankMuArray[0].bank_code;
    ASSERT_TRUE(f->h().tap(*screen->realView()->summitBtn()));
    // A direct second submit while the tapped one waits; the single received request below shows
    // that it sent nothing.
    screen->commitUserInfo();
    EXPECT_FALSE(screen->skipItem()->isEnabled());
    // Pressed while the skip item is inactive; events ending up as only "verified" shows that the
    // press had no effect.
    screen->jumpClick();
    f->h().advance(1.1);
    ASSERT_TRUE(f->waitUntil([&] { return !events.empty(); }, 20, true));
    EXPECT_EQ(events, (std::vector<std::string>{"verified"}));
    EXPECT_EQ(received(zt::services::fillfullinfo), 1u);
    EXPECT_EQ(f->app->loginUser->userStatus, std::optional<std::string>("1"));
    EXPECT_EQ(f->app->loginUser->idcard, std::optional<std::string>(kId));
}

TEST_F(RealAuthenScreenTest, SkipClosesTheScreenThenTellsTheCaller) {
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(f->tapText("跳过"));
    // The skip callback waits until the screen's dismissal has finished.
    EXPECT_TRUE(events.empty()) << "told while the screen still covered the caller";
    finishTransition();
    EXPECT_EQ(events, (std::vector<std::string>{"skipped"}));
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

// SetUp does not log in, so requireLogin finds a logged-out app and presents the login screen.
class LoginThenRealNameTest : public IdentityHarness {};

TEST_F(LoginThenRealNameTest, RealNameScreenComesAfterTheLoginScreenHasGone) {
    std::vector<std::string> events;
    zt::Gates::requireLogin(opener, [&] {
        events.push_back("logged in");
        // Only the verified callback is given; nothing below submits the form, so it never runs.
        zt::Gates::requireRealName(opener, [&] { events.push_back("verified"); });
    });
    finishTransition();
    auto login = std::dynamic_pointer_cast<zt::LoginViewController>(opener->presentedViewController());
    ASSERT_TRUE(login);
    login->logInView()->userNameTF()->setText(fixture::unverifiedUser().phone);
    login->logInView()->passwordTF()->setText(fixture::unverifiedUser().password);
    login->loginInBtnAction();
    ASSERT_TRUE(f->waitUntil([&] { return !events.empty(); }));
    // The logged-in callback runs before the login screen has finished leaving.
    EXPECT_EQ(opener->presentedViewController(), login) << "the login screen is still leaving";
    // The real-name container appears only once the login screen is gone, within the 5-second
    // wait.
    ASSERT_TRUE(f->waitUntil(
        [&] {
            auto nav = std::dynamic_pointer_cast<ui::NavigationController>(opener->presentedViewController());
            return nav && std::dynamic_pointer_cast<RealAuthenViewController>(nav->topViewController());
        },
        5, true));
    EXPECT_EQ(events, (std::vector<std::string>{"logged in"}));
}

}  // namespace
