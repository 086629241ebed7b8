#include "platform/kits/MessagingKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(MessagingKit, LogOffWithoutALoginAnswersAnError) {
    kits::StandInMessagingKit kit;
    // Both values of the unbind flag fail the same way.
    for (bool unbind : {false, true}) {
        const auto outcome = kit.chatManager().logoffWithUnbindDeviceToken(unbind);
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_FALSE(outcome.result.has_value());
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->code, kits::MessagingErrorCode::notLoggedIn);
        EXPECT_EQ(outcome.error->description, "not logged in");
    }
    // The shared kit the program uses is the stand-in until a test replaces it.
    EXPECT_FALSE(kits::MessagingKit::shared()->chatManager().logoffWithUnbindDeviceToken(false).succeeded());
}

TEST(MessagingKit, TheRecordingKitKeepsEveryCallInOrder) {
    auto recording = std::make_shared<kits::RecordingMessagingKit>();
    kits::MessagingKit::setShared(recording);
    kits::MessagingKit& kit = *kits::MessagingKit::shared();

    struct Call {
        std::function<void()> make;
        std::string recorded;
    };
    // Every call goes through the base-class reference taken from shared(). Each recorded string
    // carries the call's arguments: the device token as hex digits, so bytes 0x00, 0xab, 0x10 give
    // "00ab10"; the error text after a space; and the flag as "false".
    const std::vector<Call> calls = {
        {[&] { kit.applicationDidFinishLaunching(); }, "applicationDidFinishLaunching"},
        {[&] { kit.applicationDidBecomeActive(); }, "applicationDidBecomeActive"},
        {[&] { kit.applicationWillResignActive(); }, "applicationWillResignActive"},
        {[&] { kit.applicationDidEnterBackground(); }, "applicationDidEnterBackground"},
        {[&] { kit.applicationWillEnterForeground(); }, "applicationWillEnterForeground"},
        {[&] { kit.applicationDidReceiveMemoryWarning(); }, "applicationDidReceiveMemoryWarning"},
        {[&] { kit.applicationProtectedDataWillBecomeUnavailable(); }, "applicationProtectedDataWillBecomeUnavailable"},
        {[&] { kit.applicationProtectedDataDidBecomeAvailable(); }, "applicationProtectedDataDidBecomeAvailable"},
        {[&] { kit.applicationDidRegisterForRemoteNotificationsWithDeviceToken({0x00, 0xab, 0x10}); },
         "applicationDidRegisterForRemoteNotificationsWithDeviceToken 00ab10"},
        {[&] { kit.applicationDidFailToRegisterForRemoteNotificationsWithError("no network"); },
         "applicationDidFailToRegisterForRemoteNotificationsWithError no network"},
        {[&] { kit.chatManager().logoffWithUnbindDeviceToken(false); }, "logoffWithUnbindDeviceToken false"},
        {[&] { kit.applicationWillTerminate(); }, "applicationWillTerminate"},
    };
    std::vector<std::string> expected;
    // Calls are made in table order while the expected list is built alongside them, so the
    // comparison also checks their order.
    for (const auto& call : calls) {
        call.make();
        expected.push_back(call.recorded);
    }
    EXPECT_EQ(recording->calls, expected);

    // Callers of a recording kit can make log-off succeed.
    recording->logoffAnswer = {kits::MessagingLoginInfo{"someone"}, std::nullopt};
    EXPECT_TRUE(kit.chatManager().logoffWithUnbindDeviceToken(false).succeeded());
    kits::MessagingKit::setShared(nullptr);
}

TEST(MessagingKit, TheRecordingChatManagerKeepsEachLiveDelegateOnce) {
    kits::RecordingMessagingKit kit;
    auto delegate = std::make_shared<kits::ChatManagerDelegate>();
    // Removing before anything was added does nothing to delegates but is still recorded. The
    // second add of the same delegate adds no second entry, and removal works by raw pointer.
    kit.chatManager().removeDelegate(delegate.get());
    kit.chatManager().addDelegate(delegate);
    kit.chatManager().addDelegate(delegate);
    EXPECT_EQ(kit.delegates.size(), 1u);
    kit.chatManager().removeDelegate(delegate.get());
    EXPECT_TRUE(kit.delegates.empty());
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"removeDelegate", "addDelegate", "addDelegate", "removeDelegate"}));
}

}  // namespace
