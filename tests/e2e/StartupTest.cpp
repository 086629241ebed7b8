// Start-up of the whole program against the sandbox gateway on loopback: the guide on a first
// start, the silent login with the stored credentials on later ones, and the tab bar at the end of
// every way, with or without a gateway.
#include "app/AppDelegate.h"
#include "net/FirmSettings.h"
#include "app/ZQTabBarController.h"
#include "guide/yindaoViewController.h"
#include "program/fixture/ScreenFixture.h"
#include "net/RozOruzOzeriraRuzi.h"
#include "net/StoredCredentials.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/MappedLibraries.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/SampleData.h"
#include "tests/net/support/RefusingPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kLogin = "morve.app.api.login";
constexpr const char* kUserToken = "morve.app.api.usertoken";

class StartupTest : public ::testing::Test {
protected:
    // A later start: the guide was seen once.
    void guideSeen() { fnd::UserDefaults::standard().setString("ifyindao", "1"); }

    std::vector<sandbox::Received> requestsFor(const std::string& service) {
        std::vector<sandbox::Received> found;
        for (const auto& r : env.gateway().received()) {
            if (r.what == service) found.push_back(r);
        }
        return found;
    }

    // Sends one more request and waits for its reply, so that anything the start-up sent before
    // it has reached the gateway.
    void settle() {
        bool done = false;
        zt::Dictionary request{{"d_service", "morve.app.api.getmainlogo"}};
        zt::RozOruzOzeriraRuzi::SendPostRequestWithArgmsAndBaseURLSuccessFailure(
            request, zt::FirmSettings::current().gatewayEndpoint(), [&](const nlohmann::json&) { done = true; },
            [&](const zt::GatewayError&) { done = true; });
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 20));
    }

    // Waits (real time) until start-up has put the tab bar in the window.
    bool waitForTabBar() { return env.waitUntil([&] { return env.showsTabBar(); }); }

    fixture::ScreenFixture env;
};

TEST_F(StartupTest, FirstStartShowsTheGuideAndItsButtonLeadsToTheHomeTab) {
    ASSERT_TRUE(env.launch());
    auto guide = std::dynamic_pointer_cast<zt::yindaoViewController>(env.root());
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->introView, nullptr);

    // The button is on the third page.
    guide->introView->scrollView()->setContentOffset({2 * 375, 0});
    env.h().runUntilIdle();
    auto button = env.h().buttonWithTitle("立即体验");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(env.h().tap(*button));

    ASSERT_TRUE(env.showsTabBar());
    EXPECT_EQ(env.app->rootViewController->selectedIndex(), 0u);
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(env.app->rootViewController->selectedViewController());
    ASSERT_NE(stack, nullptr);
    ASSERT_FALSE(stack->viewControllers().empty());
    EXPECT_EQ(stack->viewControllers().front(), env.app->rootViewController->homeController);
    EXPECT_FALSE(env.app->loginBool);
    env.useFreshDefaults();
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("ifyindao"), std::optional<std::string>("1"));

    settle();
    EXPECT_TRUE(requestsFor(kLogin).empty());
    EXPECT_TRUE(requestsFor(kUserToken).empty());
}

TEST_F(StartupTest, LaterStartLogsInSilentlyAndUploadsThePushToken) {
    guideSeen();
    ASSERT_TRUE(zt::StoredCredentials::store(sandbox::kVerifiedUser.phone, sandbox::kVerifiedUser.password));
    ASSERT_TRUE(env.launch());
    // The guide waits on the launch picture for the reply.
    EXPECT_FALSE(env.showsTabBar());
    ui::Application::shared().deliverDeviceToken(std::vector<std::uint8_t>(32, 0xab));

    ASSERT_TRUE(waitForTabBar());
    EXPECT_TRUE(env.app->loginBool);
    EXPECT_EQ(env.app->loginUser->phone, std::optional<std::string>(sandbox::kVerifiedUser.phone));
    ASSERT_TRUE(env.app->loginUser->user_id);
    EXPECT_FALSE(env.app->loginUser->user_id->empty());
    EXPECT_EQ(env.app->rootViewController->selectedIndex(), 0u);

    auto logins = requestsFor(kLogin);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].outcome, "SUCCESS");
    EXPECT_EQ(logins[0].fieldNames, (std::vector<std::string>{"businessid", "d_service", "d_type", "password", "phone",
                                                              "sign", "sign_type", "type"}));

    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !requestsFor(kUserToken).empty(); }, 20));
    settle();
    auto uploads = requestsFor(kUserToken);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].outcome, "SUCCESS");
    EXPECT_EQ(uploads[0].fieldNames,
              (std::vector<std::string>{"businessid", "d_service", "d_type", "token_id", "type", "userid"}));
    EXPECT_FALSE(env.logged("send deviceToken faile"));
}

TEST_F(StartupTest, RefusedStoredPasswordEndsLoggedOutAndIsTriedAgainNextStart) {
    guideSeen();
    ASSERT_TRUE(zt::StoredCredentials::store(sandbox::kVerifiedUser.phone, "not-the-password"));
    ASSERT_TRUE(env.launch());
    ASSERT_TRUE(waitForTabBar());
    EXPECT_FALSE(env.app->loginBool);
    EXPECT_FALSE(env.app->loginUser->user_id);
    settle();
    ASSERT_EQ(requestsFor(kLogin).size(), 1u);
    EXPECT_EQ(requestsFor(kLogin)[0].outcome, "FAIL");
    EXPECT_TRUE(requestsFor(kUserToken).empty());

    // The credentials are kept, so the next start asks again.
    const zt::StoredCredentials kept = zt::StoredCredentials::read();
    EXPECT_EQ(kept.username, std::optional<std::string>(sandbox::kVerifiedUser.phone));
    EXPECT_EQ(kept.password, std::optional<std::string>("not-the-password"));
    ASSERT_TRUE(env.launch());
    ASSERT_TRUE(waitForTabBar());
    EXPECT_FALSE(env.app->loginBool);
    settle();
    EXPECT_EQ(requestsFor(kLogin).size(), 2u);
}

TEST_F(StartupTest, WithNoGatewayRunningStartUpStillEndsInTheTabBar) {
    // A port that refuses every connection; a stopped gateway's port could be taken meanwhile.
    testsupport::RefusingPort nobody;
    zt::FirmSettings settings = zt::FirmSettings::current();
    settings.gatewayPort = nobody.port();
    zt::FirmSettings::setCurrent(settings);
    guideSeen();
    ASSERT_TRUE(zt::StoredCredentials::store(sandbox::kVerifiedUser.phone, sandbox::kVerifiedUser.password));
    ASSERT_TRUE(env.launch());
    ASSERT_TRUE(waitForTabBar());
    EXPECT_FALSE(env.app->loginBool);
    EXPECT_FALSE(env.app->loginUser->user_id);
    EXPECT_EQ(env.app->rootViewController->selectedIndex(), 0u);
}

// Before any test has run: what the program's start maps.
const bool kMediaMappedAtStart = testsupport::libraryMapped("libavcodec.so");

// Movies are rare: the media libraries and the codecs they pull in (some 11 MB resident) are
// loaded when media is first used, never by start-up nor by any tab.
TEST_F(StartupTest, StartUpAndEveryTabLeaveTheMediaLibrariesUnloaded) {
    ASSERT_FALSE(kMediaMappedAtStart) << "the program links the media libraries";
    // Each test runs in a process of its own under CTest; run by hand, an earlier one may have
    // used media already.
    if (testsupport::libraryMapped("libavcodec.so")) GTEST_SKIP() << "an earlier test in this process used media";
    guideSeen();
    ASSERT_TRUE(zt::StoredCredentials::store(sandbox::kVerifiedUser.phone, sandbox::kVerifiedUser.password));
    ASSERT_TRUE(env.launch());
    ASSERT_TRUE(waitForTabBar());
    EXPECT_FALSE(testsupport::libraryMapped("libavcodec.so")) << "after start-up";

    auto tabs = env.app->rootViewController;
    ASSERT_FALSE(tabs->viewControllers().empty());
    for (std::size_t tab = 0; tab < tabs->viewControllers().size(); ++tab) {
        tabs->setSelectedIndex(static_cast<int>(tab));
        settle();
        env.h().runUntilIdle();
        EXPECT_FALSE(testsupport::libraryMapped("libavcodec.so")) << "after tab " << tab;
    }
}

}  // namespace
