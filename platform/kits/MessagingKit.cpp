#include "platform/kits/MessagingKit.h"

#include "platform/kits/im/ImClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

namespace kits {

namespace {

std::mutex sharedMutex;
std::shared_ptr<MessagingKit>& sharedSlot() {
    static std::shared_ptr<MessagingKit> slot;
    return slot;
}

// An outcome with no value and the notLoggedIn error; RecordingMessagingKit's logoffAnswer starts
// as this.
LogoffOutcome notLoggedIn() {
    return {std::nullopt, MessagingError{MessagingErrorCode::notLoggedIn, "not logged in"}};
}

}  // namespace

std::shared_ptr<MessagingKit> MessagingKit::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<StandInMessagingKit>();
    return slot;
}

void MessagingKit::setShared(std::shared_ptr<MessagingKit> kit) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(kit);
}

void ChatManagerDelegate::didSendMessage(const ImMessageRef&, const std::optional<MessagingError>&) {}
void ChatManagerDelegate::didRefuseMessage(const std::string&, const std::string&, const MessagingError&) {}
void ChatManagerDelegate::didReceiveMessage(const ImMessageRef&) {}
void ChatManagerDelegate::didReceiveCommandMessage(const ImMessageRef&) {}
void ChatManagerDelegate::didReceiveOfflineMessages(const std::vector<ImMessageRef>&) {}
void ChatManagerDelegate::didReceiveReadReceipt(const ImReadReceipt&) {}
void ChatManagerDelegate::attachmentStateDidChange(const ImMessageRef&, const std::optional<MessagingError>&) {}
void ChatManagerDelegate::attachmentFetchProgress(const ImMessageRef&, double) {}
void ChatManagerDelegate::didLeaveGroup(const ImGroup&, int, const std::optional<MessagingError>&) {}
void ChatManagerDelegate::groupDidUpdateInfo(const ImGroup&, const std::optional<MessagingError>&) {}
void ChatManagerDelegate::didLoginFromOtherDevice() {}
void ChatManagerDelegate::wasRemovedFromServer() {}

ChatManager& StandInMessagingKit::chatManager() {
    // Looked up on the first call only; later calls reuse the kept client.
    if (!client_) client_ = ImClient::shared();
    return *client_;
}

// --- RecordingMessagingKit ---

RecordingMessagingKit::RecordingMessagingKit() : logoffAnswer(notLoggedIn()) {}

// Each lifecycle call appends its own name, so tests can compare the exact sequence of calls.
void RecordingMessagingKit::applicationDidFinishLaunching() { calls.emplace_back("applicationDidFinishLaunching"); }
void RecordingMessagingKit::applicationDidBecomeActive() { calls.emplace_back("applicationDidBecomeActive"); }
void RecordingMessagingKit::applicationWillResignActive() { calls.emplace_back("applicationWillResignActive"); }
void RecordingMessagingKit::applicationDidEnterBackground() { calls.emplace_back("applicationDidEnterBackground"); }
void RecordingMessagingKit::applicationWillEnterForeground() { calls.emplace_back("applicationWillEnterForeground"); }
void RecordingMessagingKit::applicationDidReceiveMemoryWarning() {
    calls.emplace_back("applicationDidReceiveMemoryWarning");
}
void RecordingMessagingKit::applicationWillTerminate() { calls.emplace_back("applicationWillTerminate"); }
void RecordingMessagingKit::applicationProtectedDataWillBecomeUnavailable() {
    calls.emplace_back("applicationProtectedDataWillBecomeUnavailable");
}
void RecordingMessagingKit::applicationProtectedDataDidBecomeAvailable() {
    calls.emplace_back("applicationProtectedDataDidBecomeAvailable");
}

void RecordingMessagingKit::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    const std::vector<std::uint8_t>& token) {
    std::string hex;
    // Two lowercase hex digits per byte: the token {0x0a, 0xff} is recorded as
    // "applicationDidRegisterForRemoteNotificationsWithDeviceToken 0aff".
    for (auto byte : token) hex += fmt::format("{:02x}", byte);
    calls.push_back("applicationDidRegisterForRemoteNotificationsWithDeviceToken " + hex);
}

void RecordingMessagingKit::applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& error) {
    calls.push_back("applicationDidFailToRegisterForRemoteNotificationsWithError " + error);
}

void RecordingMessagingKit::addDelegate(std::weak_ptr<ChatManagerDelegate> delegate) {
    calls.emplace_back("addDelegate");
    const auto given = delegate.lock();
    // The call is recorded even when ignored. A delegate is kept once: adding the same object
    // again, or an expired or null one, changes nothing.
    const bool known = std::any_of(delegates.begin(), delegates.end(),
                                   [&](const auto& kept) { return kept.lock() == given; });
    if (given && !known) delegates.push_back(std::move(delegate));
}

void RecordingMessagingKit::removeDelegate(const ChatManagerDelegate* delegate) {
    calls.emplace_back("removeDelegate");
    // Removes entries pointing at the given object and also any whose object is gone; a null
    // pointer only prunes expired ones.
    std::erase_if(delegates, [&](const auto& kept) {
        const auto held = kept.lock();
        return !held || held.get() == delegate;
    });
}

LogoffOutcome RecordingMessagingKit::logoffWithUnbindDeviceToken(bool unbindDeviceToken) {
    // fmt prints the flag as true or false ("logoffWithUnbindDeviceToken true"); the same
    // logoffAnswer is returned whatever the flag.
    calls.push_back(fmt::format("logoffWithUnbindDeviceToken {}", unbindDeviceToken));
    return logoffAnswer;
}

}  // namespace kits
