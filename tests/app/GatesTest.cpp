// The login gate and the real-name gate: continuations run at the right message, the real-name
// screen comes only once nothing covers the opener (a login screen still leaving), and messages
// arrive after the real-name screen has gone. The gates' screens are stand-ins put in their routes.
#include "app/AppDelegate.h"
#include "app/Gates.h"
#include "app/LoginDelegate.h"
#include "app/RealAuthenDelegate.h"
#include "app/Routes.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zt::Gates;

// Stand-ins that keep their delegate as the real screens do (weakly).
struct FakeLogin : ui::ViewController {
    // Holds the gate weakly, as the real screen does, so the gate must keep itself alive for a
    // lock to succeed.
    std::weak_ptr<zt::LoginDelegate> delegate;
};
struct FakeRealName : ui::ViewController {
    std::weak_ptr<zt::RealAuthenDelegate> delegate;
};

// A manual clock means transitions move only when the test advances time. The opener is installed
// as the window's root before each test.
class GatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.installManualClock();
        app = std::make_shared<zt::AppDelegate>();
        ui::Application::shared().setDelegate(app);
        app->initData();
        opener = std::make_shared<ui::ViewController>();
        ui::setRootViewController(*h.window(), opener);
        h.runUntilIdle();
    }
    // Advancing one second after removing the root lets any pending transition finish before the
    // delegate is cleared.
    void TearDown() override {
        ui::setRootViewController(*h.window(), nullptr);
        opener.reset();
        h.advance(1);
        ui::Application::shared().setDelegate(nullptr);
    }
    // Advances just past one modal transition, so a pending present or dismiss completes.
    void settle() { h.advance(ui::ViewController::modalTransitionDuration + 0.1); }

    // The real-name screen is presented inside a navigation controller. This returns its top
    // screen, or null when nothing of that kind is presented.
    std::shared_ptr<FakeRealName> presentedRealName() {
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(opener->presentedViewController());
        return nav ? std::dynamic_pointer_cast<FakeRealName>(nav->topViewController()) : nullptr;
    }

    shell::Headless h;
    std::shared_ptr<zt::AppDelegate> app;
    std::shared_ptr<ui::ViewController> opener;
    std::vector<std::string> events;
    std::shared_ptr<FakeLogin> login;
    std::shared_ptr<FakeRealName> realName;
    // The routes stay replaced for the fixture's lifetime. Each screen built is recorded together
    // with the delegate the gate passed in.
    zt::Route<std::weak_ptr<zt::LoginDelegate>>::Scoped loginRoute =
        zt::routes::LoginViewController.replaceForScope([this](std::weak_ptr<zt::LoginDelegate> d) {
            login = std::make_shared<FakeLogin>();
            login->delegate = d;
            return login;
        });
    zt::Route<std::weak_ptr<zt::RealAuthenDelegate>>::Scoped realNameRoute =
        zt::routes::RealAuthenViewController.replaceForScope([this](std::weak_ptr<zt::RealAuthenDelegate> d) {
            realName = std::make_shared<FakeRealName>();
            realName->delegate = d;
            return realName;
        });
};

// Logged in with userStatus "1", both gates run their continuations at once, in call order, and
// present nothing.
TEST_F(GatesTest, OpenGatesRunTheContinuationAtOnce) {
    app->logIn([] {
        zt::LoginModel user;
        user.userStatus = "1";
        return user;
    }());
    Gates::requireLogin(opener, [&] { events.push_back("in"); });
    Gates::requireRealName(opener, [&] { events.push_back("verified"); });
    EXPECT_EQ(events, (std::vector<std::string>{"in", "verified"}));
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

// Success runs the continuation and cancel runs the give-up branch. A later message does nothing,
// because each gate runs one continuation once.
TEST_F(GatesTest, LoginGateGoesOnAtSuccessAndGivesUpAtCancel) {
    for (const bool succeed : {true, false}) {
        events.clear();
        Gates::requireLogin(opener, [&] { events.push_back("then"); }, [&] { events.push_back("gave up"); });
        settle();
        ASSERT_EQ(opener->presentedViewController(), login);
        auto d = login->delegate.lock();
        ASSERT_TRUE(d) << "the gate must outlive its call";
        if (succeed) {
            d->loginSuccess();
        } else {
            d->loginCancel();
        }
        // A second message changes nothing: each continuation runs once.
        d->loginSuccess();
        login->dismissViewController(true);
        settle();
        EXPECT_EQ(events, (std::vector<std::string>{succeed ? "then" : "gave up"}));
    }
}

// The login success message arrives while the login screen still covers the opener. The real-name
// gate must wait for that dismissal, so nothing is presented after 0.1 s. Only after two full
// transitions is the real-name screen up.
TEST_F(GatesTest, RealNameScreenWaitsUntilTheLoginScreenHasGone) {
    Gates::requireLogin(opener, [&] {
        Gates::requireRealName(opener, [&] { events.push_back("verified"); }, [&] { events.push_back("skipped"); });
    });
    settle();
    ASSERT_TRUE(login);
    // As the login screen does: the message first, then its own animated dismissal.
    login->delegate.lock()->loginSuccess();
    login->dismissViewController(true);
    h.advance(0.1);
    EXPECT_EQ(realName, nullptr) << "presented while the login screen still covered the opener";
    settle();
    settle();
    ASSERT_TRUE(presentedRealName());
    EXPECT_EQ(presentedRealName(), realName);

    // The real-name screen reports after its dismissal has completed.
    auto d = realName->delegate.lock();
    // The verify message is sent from the dismissal's completion. The continuation therefore runs
    // only after settling, with nothing left presented.
    realName->dismissViewController(true, [d] { d->commitRealAuten(); });
    EXPECT_TRUE(events.empty());
    settle();
    EXPECT_EQ(events, (std::vector<std::string>{"verified"}));
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

// An empty user has no userStatus, so the gate presents the real-name screen. Closing it runs the
// caller's skipped branch.
TEST_F(GatesTest, SkippedVerificationRunsTheCallersOwnBranch) {
    app->logIn(zt::LoginModel{});
    Gates::requireRealName(opener, [&] { events.push_back("verified"); }, [&] { events.push_back("skipped"); });
    settle();
    ASSERT_TRUE(presentedRealName());
    auto d = realName->delegate.lock();
    realName->dismissViewController(true, [d] { d->closeRealAuthen(); });
    settle();
    EXPECT_EQ(events, (std::vector<std::string>{"skipped"}));
}

// The new root is covered by a presented screen, so the gate waits. Releasing the opener meanwhile
// means no real-name screen is built and nothing runs.
TEST_F(GatesTest, NothingRunsForAnOpenerThatHasGone) {
    app->logIn(zt::LoginModel{});
    auto other = std::make_shared<ui::ViewController>();
    ui::setRootViewController(*h.window(), other);
    h.runUntilIdle();
    // A login screen covers the new root: the gate waits, and its opener goes meanwhile.
    other->presentViewController(std::make_shared<ui::ViewController>(), false);
    h.runUntilIdle();
    Gates::requireRealName(other, [&] { events.push_back("verified"); });
    std::weak_ptr<ui::ViewController> weak = other;
    ui::setRootViewController(*h.window(), opener);
    other.reset();
    settle();
    // The opener expiring shows that the waiting gate held no strong reference to it.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(realName, nullptr);
    EXPECT_TRUE(events.empty());
}

// A screen whose gate continuations are its own members.
struct GatedScreen : ui::ViewController {
    // Set by the test before the screen is used. The member continuations append through it.
    std::vector<std::string>* events = nullptr;
    void goOn() { events->push_back("member then"); }
    void gaveUp() { events->push_back("member gave up"); }
};

// Member-function continuations are called on the opener while it lives. Cancel runs gaveUp at
// once. Once logged in, requireLogin runs goOn immediately.
TEST_F(GatesTest, MembersOfTheOpenerRunAsContinuationsWhileItLives) {
    auto screen = std::make_shared<GatedScreen>();
    screen->events = &events;
    ui::setRootViewController(*h.window(), screen);
    h.runUntilIdle();
    Gates::requireLogin(screen, &GatedScreen::goOn, &GatedScreen::gaveUp);
    settle();
    ASSERT_EQ(screen->presentedViewController(), login);
    login->delegate.lock()->loginCancel();
    EXPECT_EQ(events, (std::vector<std::string>{"member gave up"}));

    app->logIn(zt::LoginModel{});
    Gates::requireLogin(screen, &GatedScreen::goOn);
    EXPECT_EQ(events, (std::vector<std::string>{"member gave up", "member then"}));
    ui::setRootViewController(*h.window(), opener);
}

}  // namespace
