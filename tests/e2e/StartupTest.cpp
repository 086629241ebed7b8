// Start-up of the whole program against the sandbox gateway on loopback: the guide on a first
// start, the silent login with the stored credentials on later ones, and the tab bar at the end of
// every way, with or without a gateway.
#include "app/AppDelegate.h"
#include "app/ZQTabBarController.h"
#include "app/screens/registerAppScreens.h"
#include "app/screens/yindaoViewController.h"
#include "app/support/AppLaunch.h"
#include "net/RozOruzOzeriraRuzi.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/Gateway.h"
#include "sandbox/SampleData.h"
#include "net/StoredCredentials.h"
#include "tests/net/support/RefusingPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSigningKey = "314159";
constexpr const char* kBusinessId = "bus_1000000000000000042";
constexpr const char* kLogin = "morve.app.api.login";
constexpr const char* kUserToken = "morve.app.api.usertoken";

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox::Options options;
        options.gatewayPort = 0;
        options.invitePagePort = -1;
        options.signingKey = kSigningKey;
        options.businessId = kBusinessId;
        gateway = std::make_unique<sandbox::Gateway>(options);
        ASSERT_TRUE(gateway->start());

        fnd::Settings settings;
        settings.signingKey = kSigningKey;
        settings.businessId = kBusinessId;
        settings.gatewayPort = gateway->port();
        fnd::Settings::setCurrent(settings);
        zt::registerAppScreens();
    }

    void TearDown() override { gateway.reset(); }

    // A later start: the guide was seen once.
    void guideSeen() { fnd::UserDefaults::standard().setString("ifyindao", "1"); }

    std::vector<sandbox::Received> requestsFor(const std::string& service) const {
        std::vector<sandbox::Received> found;
        for (const auto& r : gateway->received()) {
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
            request, fnd::Settings::current().gatewayEndpoint(), [&](const nlohmann::json&) { done = true; },
            [&](const zt::GatewayError&) { done = true; });
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 20));
    }

    app_test::AppLaunch env;
    std::unique_ptr<sandbox::Gateway> gateway;
};

TEST_F(StartupTest, FirstStartShowsTheGuideAndItsButtonLeadsToTheHomeTab) {
    ASSERT_TRUE(env.launch());
    auto guide = std::dynamic_pointer_cast<zt::yindaoViewController>(env.root());
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->introView, nullptr);

    // The button is on the third page.
    guide->introView->scrollView()->setContentOffset({2 * 375, 0});
    env.headless->runUntilIdle();
    auto button = env.headless->buttonWithTitle("立即体验");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(env.headless->tap(*button));

    ASSERT_TRUE(env.showsTabBar());
    EXPECT_EQ(env.delegate->rootViewController->selectedIndex(), 0u);
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(env.delegate->rootViewController->selectedViewController());
    ASSERT_NE(stack, nullptr);
    ASSERT_FALSE(stack->viewControllers().empty());
    EXPECT_EQ(stack->viewControllers().front(), env.delegate->rootViewController->homeController);
    EXPECT_FALSE(env.delegate->loginBool);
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

    ASSERT_TRUE(env.waitForTabBar());
    EXPECT_TRUE(env.delegate->loginBool);
    EXPECT_EQ(env.delegate->loginUser->phone, std::optional<std::string>(sandbox::kVerifiedUser.phone));
    ASSERT_TRUE(env.delegate->loginUser->user_id);
    EXPECT_FALSE(env.delegate->loginUser->user_id->empty());
    EXPECT_EQ(env.delegate->rootViewController->selectedIndex(), 0u);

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
    ASSERT_TRUE(env.waitForTabBar());
    EXPECT_FALSE(env.delegate->loginBool);
    EXPECT_FALSE(env.delegate->loginUser->user_id);
    settle();
    ASSERT_EQ(requestsFor(kLogin).size(), 1u);
    EXPECT_EQ(requestsFor(kLogin)[0].outcome, "FAIL");
    EXPECT_TRUE(requestsFor(kUserToken).empty());

    // The credentials are kept, so the next start asks again.
    const zt::StoredCredentials kept = zt::StoredCredentials::read();
    EXPECT_EQ(kept.username, std::optional<std::string>(sandbox::kVerifiedUser.phone));
    EXPECT_EQ(kept.password, std::optional<std::string>("not-the-password"));
    ASSERT_TRUE(env.launch());
    ASSERT_TRUE(env.waitForTabBar());
    EXPECT_FALSE(env.delegate->loginBool);
    settle();
    EXPECT_EQ(requestsFor(kLogin).size(), 2u);
}

TEST_F(StartupTest, WithNoGatewayRunningStartUpStillEndsInTheTabBar) {
    // A port that refuses every connection; a stopped gateway's port could be taken meanwhile.
    testsupport::RefusingPort nobody;
    fnd::Settings settings = fnd::Settings::current();
    settings.gatewayPort = nobody.port();
    fnd::Settings::setCurrent(settings);
    guideSeen();
    ASSERT_TRUE(zt::StoredCredentials::store(sandbox::kVerifiedUser.phone, sandbox::kVerifiedUser.password));
    ASSERT_TRUE(env.launch());
    ASSERT_TRUE(env.waitForTabBar());
    EXPECT_FALSE(env.delegate->loginBool);
    EXPECT_FALSE(env.delegate->loginUser->user_id);
    EXPECT_EQ(env.delegate->rootViewController->selectedIndex(), 0u);
}

}  // namespace
