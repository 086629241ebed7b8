#pragma once
// The push-notification kit: started with an app key, told a channel and the notification settings,
// and given the device token that the platform hands the program.
//
// There is no push server here. The stand-in asks the "platform" for a device token when the
// program registers, and the platform answers with the token of this installation: 32 random bytes
// made once and kept in the user's data folder, so that the same installation always reports the
// same token. The token goes to the receiver set with PushKit::setReceiver(), on a later pass of the
// main loop, never inside the registering call.
//
// The kits sit below the ui layer, so the program connects the receiver to the application once,
// before it launches:
//   kits::PushKit::setReceiver({
//       [](const auto& token) { ui::Application::shared().deliverDeviceToken(token); },
//       [](const auto& error) { ui::Application::shared().deliverRegistrationFailure(error); }});

#include "platform/foundation/NotificationCenter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

// Kinds of notification the program asks for, as a mask (badge | sound | alert == 7).
namespace NotificationType {
inline constexpr unsigned none = 0;
inline constexpr unsigned badge = 1u << 0;
inline constexpr unsigned sound = 1u << 1;
inline constexpr unsigned alert = 1u << 2;
}  // namespace NotificationType

enum class NotificationActionActivation { foreground, background };

// A button of an interactive notification.
struct NotificationAction {
    std::string identifier;
    std::string title;
    NotificationActionActivation activation = NotificationActionActivation::background;
    bool authenticationRequired = false;
    bool destructive = false;
    bool operator==(const NotificationAction&) const = default;
};

// A group of actions under one identifier; the actions are those of the default context.
struct NotificationCategory {
    std::string identifier;
    std::vector<NotificationAction> actions;
    bool operator==(const NotificationCategory&) const = default;
};

struct NotificationSettings {
    unsigned types = NotificationType::none;
    std::vector<NotificationCategory> categories;
    bool operator==(const NotificationSettings&) const = default;
};

using DeviceToken = std::vector<std::uint8_t>;

// Where the platform hands a device token, or the reason there is none.
struct RemoteNotificationReceiver {
    std::function<void(const DeviceToken& token)> didRegister;
    std::function<void(const std::string& error)> didFail;
};

class PushKit {
public:
    virtual ~PushKit() = default;

    // The kit the program uses: a StandInPushKit made on first use. Tests may replace it; null
    // goes back to a fresh stand-in on the next call.
    static std::shared_ptr<PushKit> shared();
    static void setShared(std::shared_ptr<PushKit> kit);

    // Process-wide, like the platform it stands for; an empty receiver drops tokens with a log line.
    static void setReceiver(RemoteNotificationReceiver receiver);
    static RemoteNotificationReceiver receiver();

    // The platform's description of a token: "<" groups of eight lower-case hexadecimal digits
    // separated by blanks ">" (the last group shorter when the length is not a multiple of four).
    static std::string tokenDescription(const DeviceToken& token);
    // The token as the gateway wants it: lower-case hexadecimal digits, two per byte, nothing else.
    static std::string tokenText(const DeviceToken& token);

    virtual void start(const std::string& appKey, const fnd::UserInfo& launchOptions) = 0;
    virtual void setChannel(const std::string& channel) = 0;
    // Whether the kit clears the application's badge by itself.
    virtual void setBadgeClear(bool clear) = 0;
    // Both ask the platform for a device token.
    virtual void registerForRemoteNotificationTypes(unsigned types) = 0;
    virtual void registerForRemoteNotificationsWithSettings(const NotificationSettings& settings) = 0;
    // What the application lets a notification show, told to the platform; asks for no token.
    virtual void registerUserNotificationSettings(const NotificationSettings& settings) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    // The token the platform delivered, handed back by the program.
    virtual void registerDeviceToken(const DeviceToken& token) = 0;
    // Whether the kit shows an alert of its own for a received notification.
    virtual void setAutoAlert(bool autoAlert) = 0;
};

class StandInPushKit : public PushKit {
public:
    // The file in the user's data folder that keeps this installation's token.
    static constexpr std::string_view tokenFileName = "push-device-token";

    void start(const std::string& appKey, const fnd::UserInfo& launchOptions) override;
    void setChannel(const std::string& channel) override;
    void setBadgeClear(bool clear) override;
    void registerForRemoteNotificationTypes(unsigned types) override;
    void registerForRemoteNotificationsWithSettings(const NotificationSettings& settings) override;
    void registerUserNotificationSettings(const NotificationSettings& settings) override;
    void setLogEnabled(bool enabled) override;
    void registerDeviceToken(const DeviceToken& token) override;
    void setAutoAlert(bool autoAlert) override;

    // What the program configured.
    bool started() const { return started_; }
    const std::string& channel() const { return channel_; }
    bool badgeClear() const { return badgeClear_; }
    unsigned registeredTypes() const { return settings_.types; }
    const NotificationSettings& registeredSettings() const { return settings_; }
    const NotificationSettings& userNotificationSettings() const { return userSettings_; }
    bool logEnabled() const { return logEnabled_; }
    const DeviceToken& deviceToken() const { return deviceToken_; }
    bool autoAlert() const { return autoAlert_; }

private:
    void askForToken();

    bool started_ = false;
    std::string channel_;
    bool badgeClear_ = true;
    NotificationSettings settings_;
    NotificationSettings userSettings_;
    bool logEnabled_ = false;
    DeviceToken deviceToken_;
    bool autoAlert_ = true;
    // Shared with the posted delivery, which may outlive the kit.
    std::shared_ptr<bool> deliveryPending_ = std::make_shared<bool>(false);
};

// Records every call, in order, as one line each ("setChannel test"); for tests of the callers.
class RecordingPushKit : public PushKit {
public:
    void start(const std::string& appKey, const fnd::UserInfo& launchOptions) override;
    void setChannel(const std::string& channel) override;
    void setBadgeClear(bool clear) override;
    void registerForRemoteNotificationTypes(unsigned types) override;
    void registerForRemoteNotificationsWithSettings(const NotificationSettings& settings) override;
    void registerUserNotificationSettings(const NotificationSettings& settings) override;
    void setLogEnabled(bool enabled) override;
    void registerDeviceToken(const DeviceToken& token) override;
    void setAutoAlert(bool autoAlert) override;

    std::vector<std::string> calls;
    fnd::UserInfo launchOptions;
    NotificationSettings settings;
    NotificationSettings userSettings;
    DeviceToken token;
};

}  // namespace kits
