#pragma once
// The instant-messaging kit, as far as the application's start and end need it: the life-cycle
// events and the device token are handed on to it, and its chat manager logs off at termination.
//
// The program never logs in to the messaging service, and there is no such service here: the
// stand-in takes the events and keeps nothing, and log-off answers the error "not logged in".
// Conversations, messages and their events join the chat manager with the chat screens.
//
// The kit sits below the ui layer, so its callbacks take no application: it needs nothing of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits {

namespace MessagingErrorCode {
inline constexpr int notLoggedIn = 1;
}  // namespace MessagingErrorCode

struct MessagingError {
    int code = 0;
    std::string description;
};

// Who was logged in to the messaging service.
struct MessagingLoginInfo {
    std::string username;
};

// Either what the kit answered or why it failed.
struct LogoffOutcome {
    std::optional<MessagingLoginInfo> result;
    std::optional<MessagingError> error;

    bool succeeded() const { return result.has_value() && !error.has_value(); }
};

// Listener of the chat manager's events; the events come with the chat.
class ChatManagerDelegate {
public:
    virtual ~ChatManagerDelegate() = default;
};

class ChatManager {
public:
    virtual ~ChatManager() = default;

    // Delegates are not kept alive by the kit; adding one twice keeps it once.
    virtual void addDelegate(std::weak_ptr<ChatManagerDelegate> delegate) = 0;
    virtual void removeDelegate(const ChatManagerDelegate* delegate) = 0;

    // unbindDeviceToken: whether the service should stop pushing to this device.
    virtual LogoffOutcome logoffWithUnbindDeviceToken(bool unbindDeviceToken) = 0;
};

class MessagingKit {
public:
    virtual ~MessagingKit() = default;

    // The kit the program uses: a StandInMessagingKit made on first use. Tests may replace it;
    // null goes back to a fresh stand-in on the next call.
    static std::shared_ptr<MessagingKit> shared();
    static void setShared(std::shared_ptr<MessagingKit> kit);

    virtual ChatManager& chatManager() = 0;

    // The application's life cycle.
    virtual void applicationDidFinishLaunching() = 0;
    virtual void applicationDidBecomeActive() = 0;
    virtual void applicationWillResignActive() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationDidReceiveMemoryWarning() = 0;
    virtual void applicationWillTerminate() = 0;
    virtual void applicationProtectedDataWillBecomeUnavailable() = 0;
    virtual void applicationProtectedDataDidBecomeAvailable() = 0;

    // The outcome of the push registration.
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<std::uint8_t>& token) = 0;
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& error) = 0;
};

class StandInMessagingKit : public MessagingKit, public ChatManager {
public:
    ChatManager& chatManager() override { return *this; }

    void applicationDidFinishLaunching() override {}
    void applicationDidBecomeActive() override {}
    void applicationWillResignActive() override {}
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationDidReceiveMemoryWarning() override {}
    void applicationWillTerminate() override {}
    void applicationProtectedDataWillBecomeUnavailable() override {}
    void applicationProtectedDataDidBecomeAvailable() override {}
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<std::uint8_t>&) override {}
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string&) override {}

    // No event ever arrives here, so no delegate needs keeping.
    void addDelegate(std::weak_ptr<ChatManagerDelegate>) override {}
    void removeDelegate(const ChatManagerDelegate*) override {}
    LogoffOutcome logoffWithUnbindDeviceToken(bool unbindDeviceToken) override;
};

// Records every call, in order, one line each ("applicationWillTerminate",
// "logoffWithUnbindDeviceToken false"), and answers logoffAnswer (by default, as the stand-in).
class RecordingMessagingKit : public MessagingKit, public ChatManager {
public:
    RecordingMessagingKit();

    ChatManager& chatManager() override { return *this; }

    void applicationDidFinishLaunching() override;
    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidReceiveMemoryWarning() override;
    void applicationWillTerminate() override;
    void applicationProtectedDataWillBecomeUnavailable() override;
    void applicationProtectedDataDidBecomeAvailable() override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<std::uint8_t>& token) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& error) override;

    void addDelegate(std::weak_ptr<ChatManagerDelegate> delegate) override;
    void removeDelegate(const ChatManagerDelegate* delegate) override;
    LogoffOutcome logoffWithUnbindDeviceToken(bool unbindDeviceToken) override;

    LogoffOutcome logoffAnswer;
    std::vector<std::string> calls;
    std::vector<std::weak_ptr<ChatManagerDelegate>> delegates;
};

}  // namespace kits
