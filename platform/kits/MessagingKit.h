#pragma once
// The instant-messaging kit: the application's life-cycle events and the device token are handed on
// to it, and its chat manager (ImClient, platform/kits/im/) keeps the conversations, sends and
// receives messages and reports the chat events to its delegates on the main thread.
//
// The program never logs in to the messaging service: the stand-in takes the life-cycle events and
// keeps nothing, and its chat manager is the shared ImClient, which answers log-off with the error
// "not logged in" until someone logs it in.
//
// The kit sits below the ui layer, so its callbacks take no application: it needs nothing of it.

#include "platform/kits/im/ImMessage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits {

namespace MessagingErrorCode {
inline constexpr int notLoggedIn = 1;
inline constexpr int noConnection = 2;
inline constexpr int storeFailed = 3;
inline constexpr int fileMissing = 4;
// The relay refused a text for its words.
inline constexpr int forbiddenWords = 1014;
}  // namespace MessagingErrorCode

struct MessagingError {
    int code = 0;
    std::string description;
};

// A group as the kit reports it: its identifier (the chatter of its conversation) and its subject.
struct ImGroup {
    std::string groupId;
    std::string groupSubject;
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

// Listener of the chat manager's events, all on the main thread; each has an empty default.
class ChatManagerDelegate {
public:
    virtual ~ChatManagerDelegate() = default;

    // A message of ours reached the relay (no error) or did not; its delivery state is set already.
    virtual void didSendMessage(const ImMessageRef& message, const std::optional<MessagingError>& error);
    // The relay refused a message of ours (after didSendMessage with the same error).
    virtual void didRefuseMessage(const std::string& messageId, const std::string& chatter,
                                  const MessagingError& error);
    virtual void didReceiveMessage(const ImMessageRef& message);
    // A command message: reported, never stored.
    virtual void didReceiveCommandMessage(const ImMessageRef& message);
    virtual void didReceiveOfflineMessages(const std::vector<ImMessageRef>& messages);
    virtual void didReceiveReadReceipt(const ImReadReceipt& receipt);
    // An attachment or thumbnail fetch ended; the message's download states tell which.
    virtual void attachmentStateDidChange(const ImMessageRef& message, const std::optional<MessagingError>& error);
    virtual void attachmentFetchProgress(const ImMessageRef& message, double progress);
    // This account is no longer in the group; reason is the service's own code of why.
    virtual void didLeaveGroup(const ImGroup& group, int reason, const std::optional<MessagingError>& error);
    // The group's information (its subject among it) changed, or could not be read (error).
    virtual void groupDidUpdateInfo(const ImGroup& group, const std::optional<MessagingError>& error);
    // The account logged in on another device, which logs it out here.
    virtual void didLoginFromOtherDevice();
    // The service removed the account; it is logged out.
    virtual void wasRemovedFromServer();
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

class ImClient;

class StandInMessagingKit : public MessagingKit {
public:
    // The shared ImClient, kept from the first call on.
    ChatManager& chatManager() override;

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

private:
    std::shared_ptr<ImClient> client_;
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
