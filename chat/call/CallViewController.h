#pragma once
// The screen of one voice or video call over the kit's call service: the other party's name and the
// call's state, answer and reject for a call that comes in, hang-up for a call under way, a silent
// microphone and the loudspeaker, the running call time; for a video call the remote picture over
// the whole screen, a small preview of the own camera in the upper right and, when the user default
// "showCallInfo" is on, a panel of video statistics. When the call ends it writes a record of it as
// a chat message ("insertCallMessage") and closes ("callControllerClose").
//
// Presented modally; it closes by dismissing itself. Nothing in the program opens it yet: its route
// takes a call session and whether the other party called.
//
// Threads: everything on the main thread except the camera frames, which arrive on the camera's
// serial queue and go through CallCameraFeed. The phone line's observer calls from its own thread;
// its steps run on the main thread. The screen never keeps itself alive through the observer.

#include "platform/kits/AudioSession.h"
#include "platform/kits/call/CallManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}

namespace kits {
class CameraSource;
class PhoneCallCenter;
}  // namespace kits

namespace kitviews {
class CallVideoView;
}

namespace ui {
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
class View;
}  // namespace ui

namespace zt {

class CallCameraFeed;
class CallRing;

class CallViewController : public ui::ViewController,
                           public ui::AlertViewDelegate,
                           public kits::CallManagerDelegate {
    struct Key {};

public:
    static constexpr const char* insertCallMessageNotification = "insertCallMessage";
    static constexpr const char* callControllerCloseNotification = "callControllerClose";
    // The user-info key of the record message (a kits::ImMessageRef) in "insertCallMessage"; the
    // notification's sender is the message itself.
    static constexpr const char* messageKey = "message";
    static constexpr const char* showCallInfoKey = "showCallInfo";
    static constexpr int failedAlertTag = 100;

    // The screen of the call; the service is CallManager::shared() unless one is given.
    static std::shared_ptr<CallViewController> initWithSessionIsIncoming(kits::CallSessionRef session, bool isIncoming,
                                                                         std::shared_ptr<kits::CallManager> manager = nullptr);
    CallViewController(Key, kits::CallSessionRef session, bool isIncoming, std::shared_ptr<kits::CallManager> manager);
    ~CallViewController() override;

    void viewDidLoad() override;

    // Whether the user default "showCallInfo" is on (off when absent).
    static bool isShowCallInfo();
    // Whether a video call may use the camera: at once on systems before 7.0 (compared as numbers)
    // or with camera access; otherwise an alert says so and the answer is no.
    static bool canVideo();

    // --- The call service ---
    void callSessionStatusChanged(const kits::CallSessionRef& session, int reason,
                                  const std::optional<kits::MessagingError>& error) override;

    // --- Actions ---
    void answerAction();
    void rejectAction();
    void hangupAction();
    void silenceAction();
    void speakerOutAction();
    void viewTapAction();
    void timeTimerAction();

    // --- The alert of a failed call ---
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    // The ring (nothing in the screen starts it; the screen only stops it).
    void beginRing();
    void stopRing();

    // --- What the screen shows (tests, shots) ---
    const kits::CallSessionRef& callSession() const { return callSession_; }
    bool isIncoming() const { return isIncoming_; }
    const std::string& chatter() const { return chatter_; }
    int timeLength() const { return timeLength_; }
    const std::shared_ptr<fnd::Timer>& timeTimer() const { return timeTimer_; }
    const std::shared_ptr<fnd::Timer>& propertyTimer() const { return propertyTimer_; }
    kits::AudioCategory audioCategory() const { return audioCategory_; }
    const std::shared_ptr<CallRing>& ringPlayer() const { return ringPlayer_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::View>& actionView() const { return actionView_; }
    const std::shared_ptr<ui::Button>& silenceButton() const { return silenceButton_; }
    const std::shared_ptr<ui::Button>& speakerOutButton() const { return speakerOutButton_; }
    const std::shared_ptr<ui::Button>& answerButton() const { return answerButton_; }
    const std::shared_ptr<ui::Button>& rejectButton() const { return rejectButton_; }
    const std::shared_ptr<ui::Button>& hangupButton() const { return hangupButton_; }
    const std::shared_ptr<ui::Label>& silenceLabel() const { return silenceLabel_; }
    const std::shared_ptr<ui::Label>& speakerOutLabel() const { return speakerOutLabel_; }
    const std::shared_ptr<kitviews::CallVideoView>& openGLView() const { return openGLView_; }
    const std::shared_ptr<ui::View>& smallView() const { return smallView_; }
    const std::shared_ptr<ui::ImageView>& smallCaptureLayer() const { return smallCaptureLayer_; }
    const std::shared_ptr<kits::CameraSource>& session() const { return session_; }
    const std::shared_ptr<ui::View>& propertyView() const { return propertyView_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapRecognizer() const { return tapRecognizer_; }
    const std::shared_ptr<CallCameraFeed>& cameraFeed() const { return feed_; }
    std::vector<std::string> propertyTexts() const;
    const std::shared_ptr<ui::AlertView>& failedAlert() const { return failedAlert_; }

private:
    void setupSubviews();
    void initializeCamera();
    void reloadPropertyData();
    void insertMessageWithStr(const std::string& text);
    void close();
    void finishClose();
    void phoneCallIncoming();
    void takeDownCamera();
    void stopTimers();
    std::shared_ptr<ui::TapGestureRecognizer> makeTapRecognizer();

    kits::CallSessionRef callSession_;
    const bool isIncoming_;
    std::string chatter_;
    int timeLength_ = 0;
    std::shared_ptr<kits::CallManager> manager_;
    std::shared_ptr<fnd::Timer> timeTimer_;
    std::shared_ptr<fnd::Timer> propertyTimer_;
    std::shared_ptr<CallRing> ringPlayer_;
    // What hang-up restores: the category when the screen was made, or when the call was first answered.
    kits::AudioCategory audioCategory_;
    bool categorySavedAtAnswer_ = false;
    bool isVideo_ = false;
    bool closing_ = false;

    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> actionView_;
    std::shared_ptr<ui::Button> silenceButton_;
    std::shared_ptr<ui::Label> silenceLabel_;
    std::shared_ptr<ui::Button> speakerOutButton_;
    std::shared_ptr<ui::Label> speakerOutLabel_;
    std::shared_ptr<ui::Button> answerButton_;
    std::shared_ptr<ui::Button> rejectButton_;
    std::shared_ptr<ui::Button> hangupButton_;
    std::shared_ptr<ui::AlertView> failedAlert_;

    // Video only.
    std::shared_ptr<ui::TapGestureRecognizer> tapRecognizer_;
    std::shared_ptr<kitviews::CallVideoView> openGLView_;
    std::shared_ptr<ui::View> smallView_;
    std::shared_ptr<ui::ImageView> smallCaptureLayer_;
    std::shared_ptr<kits::CameraSource> session_;
    std::shared_ptr<CallCameraFeed> feed_;
    std::shared_ptr<ui::View> propertyView_;
    std::shared_ptr<ui::Label> sizeLabel_;
    std::shared_ptr<ui::Label> timedelayLabel_;
    std::shared_ptr<ui::Label> framerateLabel_;
    std::shared_ptr<ui::Label> lostcntLabel_;
    std::shared_ptr<ui::Label> localBitrateLabel_;
    std::shared_ptr<ui::Label> remoteBitrateLabel_;
};

}  // namespace zt
