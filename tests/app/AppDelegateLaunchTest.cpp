// The application delegate's launch, its hand-over to the tab bar, and the platform's callbacks it
// passes on to the kits.
#include "app/AppDelegate.h"
#include "net/FirmSettings.h"
#include "app/Routes.h"
#include "app/ZQTabBarController.h"
#include "app/support/PlainTabScreens.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "program/fixture/ScreenFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One list of what happened, across the kits and the guide.
std::vector<std::string> events;

// Writes "push start" to the shared events list before doing the recording base's work. This lets
// the test see that the push kit starts before the map kit and the guide.
class OrderedPushKit : public kits::RecordingPushKit {
public:
    void start(const std::string& appKey, const fnd::UserInfo& options) override {
        events.push_back("push start");
        RecordingPushKit::start(appKey, options);
    }
};

// Marks the map start in the shared list, then returns the base's answer unchanged. A scripted
// refusal therefore still reaches the delegate's own check.
class OrderedMapKit : public kits::RecordingMapKit {
public:
    bool start(const std::string& key, std::weak_ptr<kits::MapGeneralDelegate> d) override {
        events.push_back("map start");
        return RecordingMapKit::start(key, std::move(d));
    }
};

// Marks the moment sharing is configured. The expected event order shows this happens after the
// guide has loaded.
class OrderedShareKit : public kits::RecordingShareKit {
public:
    void setAppKey(const std::string& appKey) override {
        events.push_back("share");
        RecordingShareKit::setAppKey(appKey);
    }
};

// Notes what the world looks like when the guide loads.
class ProbeGuide : public ui::ViewController {
public:
    // Reads the delegate's state at the moment the guide loads. A non-null loginUser prints
    // "empty", so "user empty" means an empty record already exists. The printed scale shows that
    // computeLayoutScale has already run.
    void viewDidLoad() override {
        auto app = zt::AppDelegate::shared();
        events.push_back("guide scale " + std::to_string(app->autoSizeScaleX.load()) + " user " +
                         (app->loginUser ? "empty" : "none"));
    }
};

class AppDelegateLaunchTest : public ::testing::Test {
protected:
    // Installs the settings that launch reads for the push, map and share kits. The firm's product
    // address becomes the redirect passed to both the WeChat and the QQ configuration. Each test
    // starts by clearing the shared events list.
    void SetUp() override {
        events.clear();
        fnd::Settings settings;
        settings.pushAppKey = "0123456789abcdef01234567";
        settings.pushChannel = "test";
        settings.mapKey = "MAPKEY0123456789abcdefgh";
        settings.wechatAppId = "wx0123456789abcdef";
        settings.wechatAppSecret = "0123456789abcdef0123456789abcdef";
        settings.qqAppId = "1104567890";
        settings.qqAppKey = "AbCdEf0123456789";
        settings.weiboRedirectUrl = "http://sns.example.com/callback";
        fnd::Settings::setCurrent(settings);
        zt::FirmSettings firm;
        firm.productWebAddress = "http://product.example.com/";
        // Nothing listens here: a stray request fails at once.
        firm.gatewayPort = 1;
        zt::FirmSettings::setCurrent(firm);
    }

    // The guide to show, if any; none unless a test puts one.
    void useGuide(zt::Route<>::Maker maker) { guide.emplace(zt::routes::yindaoViewController, std::move(maker)); }

    // The fixture drives the launch and holds the recording kits (env.map, env.share, env.pushKit,
    // env.messaging). Tests that install no kits of their own check those instead.
    fixture::ScreenFixture env{{.gateway = false}};
    app_test::PlainTabScreens plainScreens;
    // The guide route starts replaced by an empty Maker, which
    // WithoutAGuideTheLaunchEndsInTheTabBar shows sends launch straight to the tab bar. useGuide's
    // emplace destroys this scoped replacement before installing the new one.
    std::optional<zt::Route<>::Scoped> guide{std::in_place, zt::routes::yindaoViewController, zt::Route<>::Maker{}};
};

TEST_F(AppDelegateLaunchTest, LaunchStartsTheKitsInOrderWithTheConfiguredValues) {
    auto push = std::make_shared<OrderedPushKit>();
    auto map = std::make_shared<OrderedMapKit>();
    auto share = std::make_shared<OrderedShareKit>();
    kits::PushKit::setShared(push);
    kits::ShareKit::setShared(share);
    kits::MapKit::setFactory([map] { return map; });
    useGuide([] { return std::make_shared<ProbeGuide>(); });
    // A nonzero badge set before launch makes the later check for 0 show that launch clears it.
    ui::Application::shared().setApplicationIconBadgeNumber(5);

    ASSERT_TRUE(env.launch());

    // The scale is known before the guide loads (it may hand over to the tab bar at once).
    EXPECT_EQ(events, (std::vector<std::string>{"push start", "map start", "guide scale 1.171875 user empty", "share"}));
    // The push kit's calls must come in exactly this order. Both registration calls carry the same
    // settings value 7, and the one category named in them is category1.
    EXPECT_EQ(push->calls, (std::vector<std::string>{
                               "start 0123456789abcdef01234567",
                               "setChannel test",
                               "setBadgeClear false",
                               "registerForRemoteNotificationsWithSettings 7 category1",
                               "setLogEnabled true",
                               "registerUserNotificationSettings 7 categories 0",
                           }));
    // The full settings object registered: one category with two actions, one brought to the
    // foreground and one to the background, each with its own flag values.
    const kits::NotificationSettings expected{
        7,
        {{"category1",
          {{"action1_identifier", "Accept", kits::NotificationActionActivation::foreground, false, false},
           {"action2_identifier", "Reject", kits::NotificationActionActivation::background, true, true}}}}};
    EXPECT_EQ(push->settings, expected);
    EXPECT_EQ(map->calls, (std::vector<std::string>{"start MAPKEY0123456789abcdefgh"}));
    // The map kit keeps its delegate weakly. Locking it must give the application delegate itself,
    // and the delegate keeps the kit it started as its mapManager.
    EXPECT_EQ(map->delegate.lock(), env.app);
    EXPECT_EQ(env.app->mapManager(), map);
    EXPECT_EQ(share->calls, (std::vector<std::string>{
                                "setAppKey 0123456789abcdef01234567",
                                "setWeChatConfiguration wx0123456789abcdef 0123456789abcdef0123456789abcdef "
                                "http://product.example.com/",
                                "setQQConfiguration 1104567890 AbCdEf0123456789 http://product.example.com/",
                                "openWeiboSingleSignOn http://sns.example.com/callback",
                            }));
    // The badge set to 5 before launch is now cleared.
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);

    // The delegate's window is the one the platform shows. It is key, white, and has the guide as
    // its root.
    EXPECT_EQ(env.app->window, env.h().window());
    EXPECT_TRUE(env.app->window->isKeyWindow());
    EXPECT_EQ(env.app->window->backgroundColor(), gfx::Color::white());
    EXPECT_TRUE(std::dynamic_pointer_cast<ProbeGuide>(env.root()));
    EXPECT_FALSE(env.app->loginBool);
    // While the guide is shown, there is no tab bar yet and no login. rootViewController stays
    // null until loginWithYindao builds it.
    EXPECT_EQ(env.app->rootViewController, nullptr);
    // A map kit that starts leaves no failure line in the log.
    EXPECT_FALSE(env.logged("manager start failed!"));
}

// A map start that returns false is only logged. The launch still makes all four share calls and
// still ends with a root screen.
TEST_F(AppDelegateLaunchTest, AMapKitThatDoesNotStartIsOnlyLogged) {
    env.map->startAnswer = false;
    ASSERT_TRUE(env.launch());
    EXPECT_TRUE(env.logged("manager start failed!"));
    EXPECT_EQ(env.share->calls.size(), 4u);
    EXPECT_NE(env.root(), nullptr);
}

// loginWithYindao builds the tab bar on its first call and reuses it on later calls. The second
// call leaves the same controller as root, and that controller stays appeared.
TEST_F(AppDelegateLaunchTest, LeavingTheGuideBuildsTheTabBarOnceAndKeepsIt) {
    useGuide([] { return std::make_shared<ui::ViewController>(); });
    ASSERT_TRUE(env.launch());
    auto guide = env.root();

    env.app->loginWithYindao();
    auto tabs = env.app->rootViewController;
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(env.root(), tabs);
    // After the hand-over, the guide is no longer in the appeared state.
    EXPECT_NE(guide->appearanceState(), ui::AppearanceState::appeared);

    env.app->loginWithYindao();
    EXPECT_EQ(env.app->rootViewController, tabs);
    EXPECT_EQ(env.root(), tabs);
    EXPECT_EQ(tabs->appearanceState(), ui::AppearanceState::appeared);
}

// With the fixture's default empty guide Maker, the launch ends in the tab bar and never shows a
// guide.
TEST_F(AppDelegateLaunchTest, WithoutAGuideTheLaunchEndsInTheTabBar) {
    ASSERT_TRUE(env.launch());
    EXPECT_TRUE(env.showsTabBar());
}

// The token is 32 bytes, so two hex digits per byte give 64 characters. Byte 0 is forced to 0x00,
// so a leading "00" proves zero padding, and byte 31 forced to 0xff gives the closing "ff". Byte 1
// is 1 * 37 + 10 = 47 = 0x2f, the second pair. The same lower-case string goes to both the push
// kit and the messaging kit.
TEST_F(AppDelegateLaunchTest, DeviceTokenIsKeptAsLowerCaseHexAndPassedOn) {
    ASSERT_TRUE(env.launch());
    std::vector<std::uint8_t> token;
    // The cast to uint8_t keeps each i * 37 + 10 modulo 256 once it passes 255.
    for (int i = 0; i < 32; ++i) token.push_back(static_cast<std::uint8_t>(i * 37 + 0x0a));
    token[0] = 0x00;
    token[31] = 0xff;
    ui::Application::shared().deliverDeviceToken(token);

    const std::string expected = "002f54799ec3e80d32577ca1c6eb10355a7fa4c9ee13385d82a7ccf1163b60ff";
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(env.app->deviceTokenString, expected);
    EXPECT_EQ(env.pushKit->calls.back(), "registerDeviceToken " + expected);
    EXPECT_EQ(env.messaging->calls.back(), "applicationDidRegisterForRemoteNotificationsWithDeviceToken " + expected);
}

// A registration failure reaches the messaging kit with the error text. It also shows an alert
// with the error as its message and a single "ok" button at index 0, which is also the cancel
// index, and with no delegate. No device token is kept.
TEST_F(AppDelegateLaunchTest, FailedRegistrationTellsTheMessagingKitAndShowsAnAlert) {
    ASSERT_TRUE(env.launch());
    ui::Application::shared().deliverRegistrationFailure("no valid aps-environment");

    EXPECT_EQ(env.messaging->calls.back(),
              "applicationDidFailToRegisterForRemoteNotificationsWithError no valid aps-environment");
    auto alert = env.h().find<ui::AlertView>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "apns.failToRegisterApns");
    EXPECT_EQ(alert->message(), "no valid aps-environment");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "ok");
    EXPECT_EQ(alert->delegate(), nullptr);
    EXPECT_FALSE(env.app->deviceTokenString);
}

// Both answers are tried. The platform's open-URL path, which carries the source app and options,
// and a direct handleOpenURL call each pass the URL to the share kit. Each returns whatever the
// kit answers, so the kit records the URL twice per round.
TEST_F(AppDelegateLaunchTest, EveryReturningURLGoesToTheShareKitWhoseAnswerIsTheAnswer) {
    ASSERT_TRUE(env.launch());
    auto& app = ui::Application::shared();
    for (bool handled : {true, false}) {
        env.share->handleOpenURLAnswer = handled;
        env.share->calls.clear();
        const std::string url = handled ? "wx0123456789abcdef://oauth?code=1" : "http://example.com/other";
        EXPECT_EQ(app.deliverOpenURL(url, "com.example.source", {{"any", std::string("thing")}}), handled) << url;
        EXPECT_EQ(env.app->handleOpenURL(app, url), handled) << url;
        EXPECT_EQ(env.share->calls, (std::vector<std::string>{"handleOpenURL " + url, "handleOpenURL " + url}));
    }
}

// Entering the background and foreground is forwarded in order. Terminating first logs off without
// unbinding the device token and then reports applicationWillTerminate. The success line is logged
// only when the logoff answer carries login info and no error.
TEST_F(AppDelegateLaunchTest, LifeCycleEventsReachTheMessagingKit) {
    ASSERT_TRUE(env.launch());
    auto& app = ui::Application::shared();
    env.messaging->calls.clear();

    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(env.messaging->calls,
              (std::vector<std::string>{"applicationDidEnterBackground", "applicationWillEnterForeground"}));

    env.messaging->calls.clear();
    app.terminate();
    EXPECT_EQ(env.messaging->calls,
              (std::vector<std::string>{"logoffWithUnbindDeviceToken false", "applicationWillTerminate"}));
    EXPECT_FALSE(env.logged("退出成功"));

    // A logoff outcome with login info and no error is what makes the next terminate log the
    // success line.
    env.messaging->logoffAnswer = kits::LogoffOutcome{kits::MessagingLoginInfo{"13800000001"}, std::nullopt};
    app.terminate();
    EXPECT_TRUE(env.logged("退出成功"));
    // The window supports portrait only. The next check pins that mask's raw value at 2.
    EXPECT_EQ(env.app->supportedInterfaceOrientationsForWindow(app, env.app->window.get()),
              ui::InterfaceOrientationMask::portrait);
    EXPECT_EQ(static_cast<unsigned>(ui::InterfaceOrientationMask::portrait), 2u);
}

// The launch does not subscribe to the application's notifications, so posting them reaches
// nothing. After setupNotifiers, each one produces exactly one matching kit call. The memory
// warning also arrives when the platform posts it itself.
TEST_F(AppDelegateLaunchTest, OnceSetUpEachLifeCycleNotificationReachesTheMessagingKitOnce) {
    ASSERT_TRUE(env.launch());
    auto& app = ui::Application::shared();
    auto& center = fnd::NotificationCenter::defaultCenter();
    struct Case {
        const char* notification;
        const char* kitCall;
    };
    const std::vector<Case> cases = {
        {ui::Application::didEnterBackgroundNotification, "applicationDidEnterBackground"},
        {ui::Application::willEnterForegroundNotification, "applicationWillEnterForeground"},
        {ui::Application::didFinishLaunchingNotification, "applicationDidFinishLaunching"},
        {ui::Application::didBecomeActiveNotification, "applicationDidBecomeActive"},
        {ui::Application::willResignActiveNotification, "applicationWillResignActive"},
        {ui::Application::didReceiveMemoryWarningNotification, "applicationDidReceiveMemoryWarning"},
        {ui::Application::willTerminateNotification, "applicationWillTerminate"},
        {ui::Application::protectedDataWillBecomeUnavailableNotification,
         "applicationProtectedDataWillBecomeUnavailable"},
        {ui::Application::protectedDataDidBecomeAvailableNotification, "applicationProtectedDataDidBecomeAvailable"},
    };

    // Nothing sets them up: the launch left the notifications unheard.
    env.messaging->calls.clear();
    // Each notification is posted with the application as sender, as the platform would post it.
    for (const auto& c : cases) center.post(c.notification, &app);
    EXPECT_TRUE(env.messaging->calls.empty());

    env.app->setupNotifiers();
    for (const auto& c : cases) {
        env.messaging->calls.clear();
        center.post(c.notification, &app);
        EXPECT_EQ(env.messaging->calls, std::vector<std::string>{c.kitCall}) << c.notification;
    }
    // The platform's own post reaches it too: a memory warning, which no delegate call hands on.
    env.messaging->calls.clear();
    app.simulateMemoryWarning();
    EXPECT_EQ(env.messaging->calls, std::vector<std::string>{"applicationDidReceiveMemoryWarning"});
}

// Each registerChatNotification removes the delegate before adding it, as the recorded calls show.
// Two calls therefore still leave the delegate listed once, and unRegisterChatNotification empties
// the list.
TEST_F(AppDelegateLaunchTest, TheChatManagerListsTheDelegateOnceUntilItIsTakenOff) {
    ASSERT_TRUE(env.launch());
    EXPECT_TRUE(env.messaging->delegates.empty()) << "the launch does not register it";
    env.messaging->calls.clear();
    env.app->registerChatNotification();
    env.app->registerChatNotification();
    ASSERT_EQ(env.messaging->delegates.size(), 1u);
    // The kit holds the delegate through its ChatManagerDelegate base, so the pointers are
    // compared after the same conversion.
    EXPECT_EQ(env.messaging->delegates.front().lock().get(), static_cast<kits::ChatManagerDelegate*>(env.app.get()));
    env.app->unRegisterChatNotification();
    EXPECT_TRUE(env.messaging->delegates.empty());
    EXPECT_EQ(env.messaging->calls,
              (std::vector<std::string>{"removeDelegate", "addDelegate", "removeDelegate", "addDelegate", "removeDelegate"}));
}

// A remote notification only turns off the push kit's auto alert and is logged; it posts no
// update. A local notification posts updateConversionNotification once, with no sender.
TEST_F(AppDelegateLaunchTest, ReceivedNotifications) {
    ASSERT_TRUE(env.launch());
    auto& app = ui::Application::shared();
    int posted = 0;
    // The observation is held until the test ends, so the counter sees every post made after this
    // point.
    auto observation = fnd::NotificationCenter::defaultCenter().addObserver(
        zt::AppDelegate::updateConversionNotification, nullptr, [&posted](const fnd::Notification& note) {
            EXPECT_EQ(note.sender, nullptr);
            ++posted;
        });

    env.pushKit->calls.clear();
    app.deliverRemoteNotification({{"aps", std::string("hello")}});
    EXPECT_EQ(env.pushKit->calls, (std::vector<std::string>{"setAutoAlert false"}));
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(env.logged("远程通知"));

    app.deliverLocalNotification({"新消息", {}});
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(env.logged("本地通知"));
}

}  // namespace
