#pragma once
// The chat screen's calls: the call entries ask for a call by the in-process notification
// "callOutWithChatter"; a request for this screen's chatter covers the screen and starts the call,
// and "callControllerClose" uncovers it. It also hears the call service: a call that ends for
// reason 0 stops a voice message that plays. Main thread.

#include "chat/screen/ChatMovieSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/call/CallManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class ChatCalls : public kits::CallManagerDelegate, public std::enable_shared_from_this<ChatCalls> {
public:
    static constexpr const char* kCallOutNotification = "callOutWithChatter";
    static constexpr const char* kCallCloseNotification = "callControllerClose";
    // How long an outgoing call rings before it ends unanswered.
    static constexpr int kCallTimeoutSeconds = 30;

    explicit ChatCalls(std::string chatter);
    ~ChatCalls() override;

    // The shared call service: a voice call, or a video call for type 1, ringing 30 s.
    static void startWithCallService(const std::string& chatter, int type);

    // Starts the call asked for; the screen's seam.
    ChatStartCall startCall;
    // The screen is covered by a call (true) or uncovered once the call screen closes (false).
    std::function<void(bool invisible)> setInvisible;
    // A call ended for reason 0 while a voice message plays.
    std::function<void()> stopVoice;
    // Whether a voice message plays now.
    std::function<bool()> isVoicePlaying;

    // From the screen's view loading on: the call service's reports and the two notifications.
    void listen();
    // Posts the request for a call with the chatter: type 0 voice, 1 video.
    void requestCall(int type);
    void handleCallNotification(const fnd::Notification& notification);
    void callSessionStatusChanged(const kits::CallSessionRef& session, int reason,
                                  const std::optional<kits::MessagingError>& error) override;

private:
    std::string chatter_;
    // The call service listened to (the shared one when the screen's view loaded).
    std::weak_ptr<kits::CallManager> callManager_;
    std::vector<std::shared_ptr<fnd::NotificationCenter::Observation>> observations_;
};

}  // namespace zt
