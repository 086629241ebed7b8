// The base screen: the progress box with its dotted indicator on the clock, the screens it pushes,
// and the pop-up menu's dismissal.
#include "app/Routes.h"
#include "app/ZQNavigationController.h"
#include "app/ZQViewController.h"
#include "common/popView.h"
#include "net/Services.h"
#include "net/support/ScriptedGateway.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/DottedActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using zt::ZQViewController;

// A manual clock is installed for each test, so the dots' timers fire only when a test advances
// the main loop. TearDown advances 20 seconds while that clock is still set, so pending timers run
// before it is removed.
class ZQViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override {
        fnd::RunLoop::main().advance(20);
        fnd::setClock(nullptr);
    }

    // The first direct subview of the box that is a dotted indicator, or null when the box has
    // none.
    static std::shared_ptr<ui::DottedActivityIndicatorView> dotsIn(const ui::View& box) {
        for (const auto& v : box.subviews()) {
            if (auto dots = std::dynamic_pointer_cast<ui::DottedActivityIndicatorView>(v)) return dots;
        }
        return nullptr;
    }
    // Each circle's transform `a` entry. Two snapshots differ only if the animation has changed a
    // circle's transform.
    static std::vector<double> scales(const ui::DottedActivityIndicatorView& dots) {
        std::vector<double> s;
        for (const auto& c : dots.circles()) s.push_back(c->transform().a);
        return s;
    }
    // Moves the clock to `at` seconds after the box came up.
    void moveTo(double at) { fnd::RunLoop::main().advance(at - (clock->now() - shownAt)); }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ZQViewController> screen = std::make_shared<ZQViewController>();
    // The clock time when the box came up, read by `moveTo`. Tests set it just before showing the
    // box. For example, with `shownAt` 0 and the clock at 6.5, `moveTo(6.9)` advances 0.4 seconds.
    double shownAt = 0;
};

// A view size and the top-left corner the 150 by 120 box should take in it.
struct BoxCase {
    gfx::Size view;
    gfx::Point origin;
};

class ProgressBoxPlacement : public ZQViewControllerTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ProgressBoxPlacement, BoxSitsInTheMiddleOfTheView) {
    auto view = ui::View::create(gfx::Rect{{0, 0}, GetParam().view});
    screen->showHUDWithViewTitle(view, "正在加载");
    ASSERT_NE(screen->indicatorView, nullptr);
    // The box is 150 by 120 and centred in the view.
    EXPECT_EQ(screen->indicatorView->frame(), (gfx::Rect{GetParam().origin, {150, 120}}));
    // The box is added as the last subview, so it sits above the view's other content.
    EXPECT_EQ(view->subviews().back(), screen->indicatorView);
}

// Centring worked through: (320 − 150) / 2 = 85 and (568 − 120) / 2 = 224; on the larger screen,
// (375 − 150) / 2 = 112.5 and (667 − 120) / 2 = 273.5.
INSTANTIATE_TEST_SUITE_P(Screens, ProgressBoxPlacement,
                         ::testing::Values(BoxCase{{320, 568}, {85, 224}}, BoxCase{{375, 667}, {112.5, 273.5}}));

TEST_F(ZQViewControllerTest, BoxHoldsFiveDotsAndTheCentredTitle) {
    auto view = ui::View::create(gfx::Rect{0, 0, 320, 568});
    screen->showHUDWithViewTitle(view, "正在提交");
    const auto& box = *screen->indicatorView;
    EXPECT_EQ(box.backgroundColor(), gfx::Color::rgb(239, 239, 244));
    EXPECT_EQ(box.cornerRadius(), 5);

    auto dots = dotsIn(box);
    ASSERT_NE(dots, nullptr);
    // The dots are centred across the box: (150 − 100) / 2 = 25. They end at 30 + 50 = 80, where
    // the label below them starts.
    EXPECT_EQ(dots->frame(), (gfx::Rect{25, 30, 100, 50}));
    EXPECT_EQ(dots->circles().size(), 5u);
    EXPECT_EQ(dots->radius(), 10);
    EXPECT_EQ(dots->internalSpacing(), 3);
    EXPECT_TRUE(dots->isAnimating());
    // The screen is the dots' delegate and supplies their colours, as the random-colour test
    // checks.
    EXPECT_EQ(dots->delegate(), screen);
    for (const auto& circle : dots->circles()) {
        ASSERT_TRUE(circle->backgroundColor());
        EXPECT_EQ(circle->backgroundColor()->a, 1);
    }

    std::shared_ptr<ui::Label> label;
    for (const auto& v : box.subviews()) {
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) label = l;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "正在提交");
    EXPECT_EQ(label->frame(), (gfx::Rect{0, 80, 150, 30}));
    EXPECT_EQ(label->textColor(), gfx::Color::black());
    EXPECT_EQ(label->textAlignment(), gfx::TextAlignment::center);
}

// A second box removes the first from the view, so only one box is ever present. Dismissing twice
// is harmless.
TEST_F(ZQViewControllerTest, ASecondBoxReplacesTheFirstAndDismissRemovesIt) {
    auto view = ui::View::create(gfx::Rect{0, 0, 375, 667});
    screen->showHUDWithViewTitle(view, "正在加载");
    auto first = screen->indicatorView;
    screen->showHUDWithViewTitle(view, "正在提交");
    EXPECT_NE(screen->indicatorView, first);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(view->subviews().size(), 1u);

    screen->dismissHUDView();
    EXPECT_TRUE(view->subviews().empty());
    screen->dismissHUDView();
    EXPECT_TRUE(view->subviews().empty());
}

// Dismissing with no box shown leaves the indicator null and does not touch the view's other
// subviews.
TEST_F(ZQViewControllerTest, DismissBeforeAnyBoxDoesNothing) {
    auto view = ui::View::create(gfx::Rect{0, 0, 320, 568});
    auto other = ui::View::create(gfx::Rect{0, 0, 10, 10});
    view->addSubview(other);
    screen->dismissHUDView();
    EXPECT_EQ(screen->indicatorView, nullptr);
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(ZQViewControllerTest, DotsStandStillFromSevenToNineSecondsThenMoveForGood) {
    auto view = ui::View::create(gfx::Rect{0, 0, 320, 568});
    shownAt = clock->now();
    screen->showHUDWithViewTitle(view, "正在加载");
    auto dots = dotsIn(*screen->indicatorView);

    moveTo(6.5);
    const auto at65 = scales(*dots);
    moveTo(6.9);
    EXPECT_TRUE(dots->isAnimating());
    EXPECT_NE(scales(*dots), at65);

    moveTo(7.2);
    EXPECT_FALSE(dots->isAnimating());
    const auto still = scales(*dots);
    moveTo(8.9);
    EXPECT_EQ(scales(*dots), still);
    EXPECT_EQ(dots->circles().size(), 5u);

    moveTo(9.3);
    EXPECT_TRUE(dots->isAnimating());
    const auto at93 = scales(*dots);
    moveTo(9.7);
    EXPECT_NE(scales(*dots), at93);
    moveTo(30);
    EXPECT_TRUE(dots->isAnimating());
}

// After dismissal the screen still holds the box, off the view, and its timers still stop and
// restart the dots.
TEST_F(ZQViewControllerTest, TimersReachADismissedBoxButDoNotKeepAReplacedOne) {
    auto view = ui::View::create(gfx::Rect{0, 0, 320, 568});
    shownAt = clock->now();
    screen->showHUDWithViewTitle(view, "正在加载");
    std::weak_ptr<ui::View> firstBox = screen->indicatorView;
    screen->dismissHUDView();
    auto dots = dotsIn(*screen->indicatorView);
    moveTo(7.5);
    EXPECT_FALSE(dots->isAnimating());
    moveTo(9.5);
    EXPECT_TRUE(dots->isAnimating());

    dots.reset();
    // The test's own `dots` pointer is dropped first. The expired weak pointer then shows that
    // neither the timers nor the screen keep the replaced box alive.
    screen->showHUDWithViewTitle(view, "正在提交");
    EXPECT_TRUE(firstBox.expired());
}

// Twenty colours are drawn for circle 0. Each must be opaque, with every component in 0 to 1 on a
// step of 1/255, and at least one draw must differ from the first.
TEST_F(ZQViewControllerTest, DotColoursAreOpaqueAndChosenAtRandom) {
    ui::DottedActivityIndicatorView dots;
    std::vector<gfx::Color> colours;
    for (int i = 0; i < 20; ++i) {
        auto c = screen->dottedActivityIndicatorColorForCircleAtIndex(dots, 0);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->a, 1);
        for (double component : {c->r, c->g, c->b}) {
            EXPECT_GE(component, 0);
            EXPECT_LE(component, 1);
            // Steps of 1/255.
            EXPECT_NEAR(component * 255, std::round(component * 255), 1e-9);
        }
        colours.push_back(*c);
    }
    EXPECT_NE(std::count(colours.begin(), colours.end(), colours.front()), 20);
}

// Loading the stack's view before pushing lets the navigation container take pushes. Each push or
// pop is given one second on the clock to finish.
TEST_F(ZQViewControllerTest, PushesTheMyScreenAndTheLoginScreenWithTheBottomBarHidden) {
    auto stack = std::make_shared<zt::ZQNavigationController>(screen);
    stack->view();
    std::shared_ptr<ui::ViewController> made;
    auto myScreen = zt::routes::MyViewController.replaceForScope([&] { return made = std::make_shared<ZQViewController>(); });

    screen->pushLogUserWithMyController();
    fnd::RunLoop::main().advance(1);
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(stack->topViewController(), made);
    EXPECT_TRUE(made->hidesBottomBarWhenPushed);
    stack->popViewController(false);
    fnd::RunLoop::main().advance(1);

    // Without a login screen to open nothing is pushed.
    auto noLogin = zt::routes::LoginViewController.replaceForScope({});
    // An empty login maker means there is nothing to open, so the stack keeps only the base
    // screen.
    screen->loginUserInfromation();
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    std::shared_ptr<ui::ViewController> login;
    auto loginScreen = zt::routes::LoginViewController.replaceForScope(
        [&](std::weak_ptr<zt::LoginDelegate>) { return login = std::make_shared<ZQViewController>(); });
    // While `controller` holds the login code, asking to log in makes no login screen at all.
    screen->controller = ZQViewController::loginControllerCode;
    screen->loginUserInfromation();
    EXPECT_EQ(login, nullptr);
    screen->controller = 0;
    screen->loginUserInfromation();
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(stack->topViewController(), login);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed);
}

// Closing the menu clears the selected state of a button title view, and does nothing when there
// is no title view.
TEST_F(ZQViewControllerTest, ClosingThePopUpMenuUnselectsTheTitleButton) {
    zt::popView menu;
    screen->popMenuDidDismissed(menu);  // no title view: nothing happens

    auto title = std::make_shared<ui::Button>();
    title->setSelected(true);
    screen->navigationItem()->setTitleView(title);
    screen->popMenuDidDismissed(menu);
    EXPECT_FALSE(title->isSelected());
}

TEST_F(ZQViewControllerTest, EncodesTextWithTheFieldEscaping) {
    // '+', '/' and '=' are each replaced by '%' and their hexadecimal character code.
    EXPECT_EQ(ZQViewController::encodeUrlString("a+b/c="), "a%2Bb%2Fc%3D");
}

// Sends one call per scripted reply: first a success, then a refusal with a message.
TEST_F(ZQViewControllerTest, ACallSentShowingProgressTakesTheBoxAwayBeforeItsOutcome) {
    testsupport::ScriptedGateway gateway;
    screen->view()->setFrame({0, 0, 320, 480});
    const nlohmann::json replies[] = {{{"status", "SUCCESS"}}, {{"status", "FAIL"}, {"message", "不行"}}};
    int sent = 0;
    for (const auto& reply : replies) {
        gateway.reply(reply);
        std::vector<std::string> seen;
        auto boxUp = [&] { return screen->indicatorView && screen->indicatorView->superview() != nullptr; };
        auto ticket = screen->sendShowingProgress(
            "正在加载", zt::GatewayCall(zt::services::chiphome), zt::rawReply,
            [&](const nlohmann::json&) { seen.push_back(boxUp() ? "success under the box" : "success"); },
            [&](const nlohmann::json&, const std::string& message) {
                // Each callback records whether the box is still up when it runs. The expected
                // strings contain no "under the box", so the box must already be gone before
                // either outcome is reported.
                seen.push_back(boxUp() ? "refused under the box" : "refused " + message);
            });
        EXPECT_TRUE(boxUp()) << "up while the call is under way";
        // Lets the pending call complete. A refusal passes its message through to the second
        // callback.
        gateway.settle(++sent);
        EXPECT_FALSE(boxUp());
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen.front(), sent == 1 ? "success" : "refused 不行");
    }
}

}  // namespace
