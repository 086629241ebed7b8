/*
 * Links a chat screen to calls. listen registers with the shared call service and observes the
 * call-out and call-close notifications. A call-out for this chatter covers the screen through
 * setInvisible and starts the call through startCall; a close uncovers it. The screen fills in the
 * function members, and any left empty is skipped.
 */
#include "chat/screen/ChatCalls.h"

#include "chat/screen/ChatUserInfo.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"

namespace zt {

// The call service is the default starter; a screen can replace startCall.
ChatCalls::ChatCalls(std::string chatter) : startCall(startWithCallService), chatter_(std::move(chatter)) {}

ChatCalls::~ChatCalls() {
    observations_.clear();
    // Leaves the service it listened to, if that service still exists.
    if (const auto calls = callManager_.lock()) calls->removeDelegate(this);
}

void ChatCalls::startWithCallService(const std::string& chatter, int type) {
    std::optional<kits::MessagingError> error;
    const auto calls = kits::CallManager::shared();
    // Type 1 starts a video call; any other value starts a voice call.
    const auto session = type == 1 ? calls->asyncMakeVideoCall(chatter, kCallTimeoutSeconds, &error)
                                   : calls->asyncMakeVoiceCall(chatter, kCallTimeoutSeconds, &error);
    if (!session) fnd::log("call to {} not started: {}", chatter, error ? error->description : std::string());
}

void ChatCalls::listen() {
    const auto self = shared_from_this();
    const auto calls = kits::CallManager::shared();
    callManager_ = calls;
    // listen needs the object to be owned by a shared_ptr. Removing itself before adding keeps
    // repeated calls to one registration.
    calls->removeDelegate(this);
    calls->addDelegate(std::weak_ptr<kits::CallManagerDelegate>(self));
    observations_.clear();
    auto& center = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<ChatCalls> weak = self;
    for (const char* name : {kCallOutNotification, kCallCloseNotification})
        observations_.push_back(center.addObserver(name, nullptr, fnd::weakCall(weak, &ChatCalls::handleCallNotification)));
}

void ChatCalls::requestCall(int type) {
    fnd::NotificationCenter::defaultCenter().post(kCallOutNotification, nullptr, {{"chatter", chatter_}, {"type", type}});
}

void ChatCalls::handleCallNotification(const fnd::Notification& notification) {
    const auto named = userInfoEntry<std::string>(notification.userInfo, "chatter");
    // A call-out without a chatter entry does nothing.
    if (notification.name == kCallOutNotification && named) {
        // Only a request for this screen's chatter starts its call.
        if (*named != chatter_) return;
        if (setInvisible) setInvisible(true);
        // A missing type counts as 0, which is a voice call.
        if (startCall) startCall(chatter_, userInfoEntry<int>(notification.userInfo, "type").value_or(0));
        return;
    }
    if (notification.name == kCallCloseNotification && setInvisible) setInvisible(false);
}

void ChatCalls::callSessionStatusChanged(const kits::CallSessionRef&, int reason, const std::optional<kits::MessagingError>&) {
    // Only reason 0 stops playback, and only when all three functions are set and a voice message
    // is playing.
    if (reason == 0 && isVoicePlaying && isVoicePlaying() && stopVoice) stopVoice();
}

}  // namespace zt
