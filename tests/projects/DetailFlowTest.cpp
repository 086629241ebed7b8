// The project detail's entries end to end against the sandbox, from the home tab's stack and
// through the real login and real-name screens: an unverified user who logs in is asked for his
// real name only after the login screen has gone and is told why when he skips; a verified user
// goes on to the support screen with the detail's record; a cancelled login says why.
#include "app/Routes.h"
#include "app/ZQTabBarController.h"
#include "app/ZQViewController.h"
#include "platform/ui/NavigationController.h"
#include "projects/detail/ditileView.h"
#include "signin/LogInView.h"
#include "signin/LoginViewController.h"
#include "signin/realname/RealAuthenViewController.h"
#include "tests/projects/support/DetailHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using projects_test::DetailHarness;

// Fixture for the entry flows. Each test gets a fresh DetailHarness with the tab bar shown. The
// support and share routes are replaced, so a push to either records the detail record it was
// given instead of building its real screen.
class DetailFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Scoped results are held in members so the replacements outlive SetUp and cover the
        // whole test body.
        support = std::make_unique<zt::Route<const zt::CrowdDetailInfoModel&>::Scoped>(
            zt::routes::SureSpurtViewController.replaceForScope([this](const zt::CrowdDetailInfoModel& p) {
                // push_back copies the record as the route received it, so later checks can
                // compare it with the detail's own.
                supported.push_back(p);
                // Returns a plain ZQViewController so the push still has a screen to show.
                return std::make_shared<zt::ZQViewController>();
            }));
        share = std::make_unique<zt::Route<const zt::CrowdDetailInfoModel&>::Scoped>(
            zt::routes::ShareViewController.replaceForScope([this](const zt::CrowdDetailInfoModel& p) {
                shared.push_back(p);
                return std::make_shared<zt::ZQViewController>();
            }));
        // The tab bar is kept because the login and real-name screens are found through its
        // presentedViewController, not the detail's.
        tabs = t.f.showTabBar();
    }

    // The detail pushed on the home tab's stack, as a tap on a row of the list does.
    std::shared_ptr<zt::detailsViewController> open(const zt::CrowdInfoModel& row) {
        // Made through the route table, as a row tap does, then cast to the concrete controller so
        // tests can reach its header and model. A failed cast yields null and the caller's ASSERT
        // catches it.
        auto screen = std::dynamic_pointer_cast<zt::detailsViewController>(zt::routes::detailsViewController.make(row));
        t.detail = screen;
        t.f.push(screen);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(t.settle());
        return screen;
    }

    std::shared_ptr<zt::LoginViewController> loginScreen() {
        // Null when nothing is presented over the tab bar or when the presented screen is not the
        // login screen.
        return std::dynamic_pointer_cast<zt::LoginViewController>(tabs->presentedViewController());
    }

    // Returns void so ASSERT can be used here. A failed ASSERT leaves only this helper, and the
    // calling test goes on to its own checks.
    void logInThroughTheLoginScreen(const fixture::User& user) {
        auto login = loginScreen();
        ASSERT_NE(login, nullptr);
        t.f.h().advance(0.5);  // the slide up
        ASSERT_TRUE(t.f.h().tap(*login->logInView()->userNameTF()));
        ASSERT_TRUE(t.f.h().type(user.phone));
        ASSERT_TRUE(t.f.h().tap(*login->logInView()->passwordTF()));
        ASSERT_TRUE(t.f.h().type(user.password));
        ASSERT_TRUE(t.f.h().tap(*login->logInView()->logOnBtn()));
    }

    DetailHarness t;
    std::shared_ptr<zt::ZQTabBarController> tabs;
    std::vector<zt::CrowdDetailInfoModel> supported, shared;
    std::unique_ptr<zt::Route<const zt::CrowdDetailInfoModel&>::Scoped> support, share;
};

TEST_F(DetailFlowTest, UnverifiedUserIsAskedForHisNameAfterTheLoginScreenHasGone) {
    auto d = open(t.openRow(0));
    // A non-null CrowdInfomodel means the detail reply has arrived. Before it, the header's
    // buttons do nothing.
    ASSERT_TRUE(d && d->CrowdInfomodel());
    t.tap(*d->headerView()->weDoBtn);
    // A weak_ptr, so the test does not keep the login screen alive. Locking it later shows whether
    // it still exists and is still presented.
    std::weak_ptr<zt::LoginViewController> login = loginScreen();
    ASSERT_FALSE(login.expired());
    logInThroughTheLoginScreen(fixture::unverifiedUser());

    std::shared_ptr<zt::RealAuthenViewController> real;
    bool loginStillUp = false;
    ASSERT_TRUE(t.f.waitUntil(
        [&] {
            // The real-name screen is expected as the top of a navigation controller presented by
            // the tab bar.
            auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(tabs->presentedViewController());
            if (navigation) real = std::dynamic_pointer_cast<zt::RealAuthenViewController>(navigation->topViewController());
            if (real) {
                auto l = login.lock();
                // Sampled at the first poll that finds the real-name screen, which is the moment
                // its order relative to the login screen is decided.
                loginStillUp = l && l->presentingViewController();
            }
            return real != nullptr;
        },
        20, true));
    EXPECT_FALSE(loginStillUp) << "the real-name screen came while the login screen was up";
    // An unverified user gets no support push.
    EXPECT_TRUE(supported.empty());

    // Waits one modal transition plus a margin, so the real-name screen is fully in before its
    // skip text is tapped.
    t.f.h().advance(ui::ViewController::modalTransitionDuration + 0.05);
    ASSERT_TRUE(t.f.tapText("跳过"));
    EXPECT_TRUE(t.waitForToast(zt::detailsViewController::skippedMessage, 20));
    // Skipping does not lead to support either.
    EXPECT_TRUE(supported.empty());
}

TEST_F(DetailFlowTest, VerifiedUserGoesOnToSupportWithTheDetailRecord) {
    auto d = open(t.openRow(0));
    ASSERT_TRUE(d && d->CrowdInfomodel());
    t.tap(*d->headerView()->weDoBtn);
    logInThroughTheLoginScreen(fixture::verifiedUser());
    // Waits until the support route has run and the login screen has left the tab bar.
    ASSERT_TRUE(t.f.waitUntil([&] { return !supported.empty() && !tabs->presentedViewController(); }, 20, true));
    ASSERT_EQ(supported.size(), 1u);
    // The projectId is checked against the list row the detail was opened with. The name and price
    // are checked against the fetched detail, showing the detail record is what gets pushed.
    EXPECT_EQ(supported[0].projectId, d->crowdModel.projectId);
    EXPECT_EQ(supported[0].name, d->CrowdInfomodel()->name);
    EXPECT_EQ(supported[0].price, d->CrowdInfomodel()->price);
    // The detail is no longer on top, because the support screen was pushed over it.
    EXPECT_NE(t.f.selectedStack()->topViewController(), d);
}

TEST_F(DetailFlowTest, CancellingTheLoginOfFriendsHelpSaysWhy) {
    auto d = open(t.openRow(0));
    ASSERT_TRUE(d && d->CrowdInfomodel());
    t.tap(*d->headerView()->findFriendBtn);
    auto login = loginScreen();
    ASSERT_NE(login, nullptr);
    t.f.h().advance(0.5);
    ASSERT_TRUE(t.f.h().tap(*login->backButton()));
    EXPECT_TRUE(t.waitForToast(zt::detailsViewController::helpLoginMessage, 20));
    EXPECT_TRUE(shared.empty());
    // The choice stays "2" although the login was cancelled. DetailScreenTest shows "1" after
    // support and "2" after friends' help.
    EXPECT_EQ(d->chooseType(), "2");
}

}  // namespace
