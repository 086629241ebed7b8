#include "platform/kits/PushKit.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

#include <fmt/format.h>

#include <mutex>
#include <optional>

namespace kits {

namespace {

// So the kept text is exactly 64 hexadecimal digits.
constexpr std::size_t kTokenBytes = 32;

// Guards both the shared kit slot and the receiver slot.
std::mutex sharedMutex;
std::shared_ptr<PushKit>& sharedSlot() {
    static std::shared_ptr<PushKit> slot;
    return slot;
}
RemoteNotificationReceiver& receiverSlot() {
    static RemoteNotificationReceiver slot;
    return slot;
}

// The kept text back to bytes; nothing when it is not exactly what tokenText() writes.
std::optional<DeviceToken> parseToken(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    // Checked after trailing CR and LF are stripped, so a file holding 64 digits and a newline
    // passes.
    if (text.size() != kTokenBytes * 2) return std::nullopt;
    auto token = fnd::Hex::decode(text);
    if (!token || PushKit::tokenText(*token) != text) return std::nullopt;  // upper-case digits are not ours
    return token;
}

struct TokenOutcome {
    DeviceToken token;
    std::string error;  // empty when there is a token
};

// This installation's token: read from the data folder, or made and kept there on first use.
TokenOutcome installationToken() {
    const auto file = fnd::Paths::documents() / std::string(StandInPushKit::tokenFileName);
    auto read = fnd::readWholeFile(file);
    // A readable but damaged file is logged, set aside and then falls through to making a new
    // token.
    if (read.status == fnd::ReadStatus::ok) {
        if (auto token = parseToken(read.contents)) return {std::move(*token), {}};
        fnd::log("push kit: the kept device token is damaged; a new one replaces it");
        fnd::setFileAside(file);
    } else if (read.status == fnd::ReadStatus::failed || read.status == fnd::ReadStatus::notRegularFile) {
        fnd::log("push kit: the kept device token cannot be read: {}", read.error);
        return {{}, "The device token of this installation cannot be read."};
    }

    // An empty result means no random source was available.
    auto made = fnd::Hex::randomBytes(kTokenBytes);
    if (!made) {
        fnd::log("push kit: no random source for a device token");
        return {{}, "No device token could be made."};
    }
    DeviceToken token = std::move(*made);
    // A token that cannot be kept still serves this run; the next start makes another.
    if (!fnd::writeFileAtomically(file, PushKit::tokenText(token) + "\n")) {
        fnd::log("push kit: the new device token could not be kept");
    }
    return {std::move(token), {}};
}

}  // namespace

std::shared_ptr<PushKit> PushKit::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<StandInPushKit>();
    return slot;
}

void PushKit::setShared(std::shared_ptr<PushKit> kit) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(kit);
}

void PushKit::setReceiver(RemoteNotificationReceiver receiver) {
    std::lock_guard lock(sharedMutex);
    receiverSlot() = std::move(receiver);
}

RemoteNotificationReceiver PushKit::receiver() {
    std::lock_guard lock(sharedMutex);
    // Returns a copy, so the posted delivery calls the callbacks without holding sharedMutex.
    return receiverSlot();
}

std::string PushKit::tokenDescription(const DeviceToken& token) {
    std::string text = "<";
    for (std::size_t i = 0; i < token.size(); ++i) {
        // A blank goes before every fourth byte except the first. For example, bytes 01 to 06 give
        // "<01020304 0506>".
        if (i > 0 && i % 4 == 0) text += ' ';
        text += fmt::format("{:02x}", token[i]);
    }
    return text + ">";
}

std::string PushKit::tokenText(const DeviceToken& token) {
    return fnd::Hex::encode(token.data(), token.size());
}

// --- StandInPushKit ---

void StandInPushKit::start(const std::string& appKey, const fnd::UserInfo& launchOptions) {
    (void)launchOptions;
    // The launch options are ignored; start only records and logs.
    started_ = true;
    if (appKey.empty()) fnd::log("push kit: started without an app key");
    fnd::log("push kit: started; there is no push server, so no notification will arrive");
}

void StandInPushKit::setChannel(const std::string& channel) { channel_ = channel; }

void StandInPushKit::setBadgeClear(bool clear) { badgeClear_ = clear; }

void StandInPushKit::registerForRemoteNotificationTypes(unsigned types) {
    // Replaces earlier settings with these types and no categories.
    settings_ = NotificationSettings{types, {}};
    askForToken();
}

void StandInPushKit::registerForRemoteNotificationsWithSettings(const NotificationSettings& settings) {
    settings_ = settings;
    askForToken();
}

void StandInPushKit::registerUserNotificationSettings(const NotificationSettings& settings) {
    // Only stored; unlike the two register calls, this asks for no token.
    userSettings_ = settings;
}

void StandInPushKit::setLogEnabled(bool enabled) { logEnabled_ = enabled; }

void StandInPushKit::registerDeviceToken(const DeviceToken& token) {
    // Stored as given, with no check against the installation's token.
    deviceToken_ = token;
    if (logEnabled_) fnd::log("push kit: device token registered ({} bytes)", token.size());
}

void StandInPushKit::setAutoAlert(bool autoAlert) { autoAlert_ = autoAlert; }

// The task clears the flag before reading the token. A registration made from within a receiver
// callback therefore posts a fresh delivery.
void StandInPushKit::askForToken() {
    // Registrations before the platform answers get one answer, as the platform gives.
    if (*deliveryPending_) return;
    *deliveryPending_ = true;
    // The pending flag, not the kit, travels with the task: the platform answers even when the kit
    // has gone.
    fnd::RunLoop::main().post([pending = deliveryPending_] {
        *pending = false;
        // The token file is read on the main loop at delivery time, not inside the registering
        // call.
        auto outcome = installationToken();
        // Read at delivery time, so a receiver set after registering but before this pass still
        // gets the outcome.
        const auto receiver = PushKit::receiver();
        if (outcome.error.empty()) {
            if (receiver.didRegister) {
                receiver.didRegister(outcome.token);
                return;
            }
        } else if (receiver.didFail) {
            receiver.didFail(outcome.error);
            return;
        }
        // Reached when the callback for this particular outcome is empty, even if the other one is
        // set.
        fnd::log("push kit: nobody receives the outcome of the registration");
    });
}

// --- RecordingPushKit ---

void RecordingPushKit::start(const std::string& appKey, const fnd::UserInfo& options) {
    // An empty key records "start " with a trailing blank.
    calls.push_back("start " + appKey);
    launchOptions = options;
}

void RecordingPushKit::setChannel(const std::string& channel) { calls.push_back("setChannel " + channel); }

// fmt writes the bool as a word, for example "setBadgeClear true".
void RecordingPushKit::setBadgeClear(bool clear) { calls.push_back(fmt::format("setBadgeClear {}", clear)); }

void RecordingPushKit::registerForRemoteNotificationTypes(unsigned types) {
    calls.push_back(fmt::format("registerForRemoteNotificationTypes {}", types));
    settings = NotificationSettings{types, {}};
}

void RecordingPushKit::registerForRemoteNotificationsWithSettings(const NotificationSettings& given) {
    std::string categories;
    // Each identifier is prefixed with a blank. For example, types 7 with categories "a" and "b"
    // record "registerForRemoteNotificationsWithSettings 7 a b".
    for (const auto& category : given.categories) categories += " " + category.identifier;
    calls.push_back(fmt::format("registerForRemoteNotificationsWithSettings {}{}", given.types, categories));
    settings = given;
}

void RecordingPushKit::registerUserNotificationSettings(const NotificationSettings& given) {
    calls.push_back(
        fmt::format("registerUserNotificationSettings {} categories {}", given.types, given.categories.size()));
    userSettings = given;
}

void RecordingPushKit::setLogEnabled(bool enabled) { calls.push_back(fmt::format("setLogEnabled {}", enabled)); }

void RecordingPushKit::registerDeviceToken(const DeviceToken& given) {
    // The token is recorded in the tokenText() form.
    calls.push_back("registerDeviceToken " + PushKit::tokenText(given));
    token = given;
}

void RecordingPushKit::setAutoAlert(bool autoAlert) { calls.push_back(fmt::format("setAutoAlert {}", autoAlert)); }

}  // namespace kits
