/*
 * Runs the screen of one call. A factory builds it with a call manager, registers it as the
 * manager's delegate and points the process's phone-line observer at it. viewDidLoad lays out the
 * views, starts the front camera for a video call and reads the call's status once. Status
 * callbacks then drive it: accepted starts the clock, the in-call buttons and the camera feed's
 * hand-off; ended writes a chat record and closes; an error writes a failure record and shows an
 * alert. close clears the call and camera at once and finishes on the main run loop.
 */
#include "chat/call/CallViewController.h"

#include "chat/ChatStrings.h"
#include "chat/call/CallCameraFeed.h"
#include "chat/call/CallRecordText.h"
#include "chat/call/CallRing.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/kits/CameraSource.h"
#include "platform/kits/PhoneCallCenter.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kitviews/CallVideoView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <fmt/format.h>

namespace zt {

namespace {

std::string text(std::string_view key) { return ChatStrings::localizedString(key); }

// The process's one phone-line observer; each new call screen puts in its own.
std::shared_ptr<kits::PhoneCallCenter>& callCenterSlot() {
    // Assigning a new observer releases the slot's hold on the previous one, so the slot keeps
    // only the latest screen's observer.
    static std::shared_ptr<kits::PhoneCallCenter> slot;
    return slot;
}

constexpr gfx::Color kButtonRed = gfx::Color::rgb(191, 48, 49);
// Three rows of statistic labels, each 30 high.
constexpr double kPropertyHeight = 90;

std::shared_ptr<ui::Label> makeLabel(const gfx::Rect& frame, double fontSize, gfx::Color color = gfx::Color::white()) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setFont(gfx::Font::system(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

// The selected image shows while a toggle button is on.
std::shared_ptr<ui::Button> makeImageButton(const gfx::Rect& frame, const char* image, const char* selected) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setImage(gfx::Assets::named(image));
    button->setImage(gfx::Assets::named(selected), ui::ControlState::selected);
    return button;
}

std::shared_ptr<ui::Button> makeTitleButton(const gfx::Rect& frame, const char* titleKey) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(text(titleKey));
    button->setTitleColor(gfx::Color::white());
    button->setBackgroundColor(kButtonRed);
    return button;
}

}  // namespace

std::shared_ptr<CallViewController> CallViewController::initWithSessionIsIncoming(
    kits::CallSessionRef session, bool isIncoming, std::shared_ptr<kits::CallManager> manager) {
    // When no manager is given, the shared one is used.
    auto screen = std::make_shared<CallViewController>(Key{}, std::move(session), isIncoming,
                                                       manager ? std::move(manager) : kits::CallManager::shared());
    screen->manager_->removeDelegate(screen.get());
    screen->manager_->addDelegate(std::weak_ptr<kits::CallManagerDelegate>(screen));

    // The observer refers to the screen weakly: a phone call after the screen has gone ends nothing.
    auto center = std::make_shared<kits::PhoneCallCenter>();
    std::weak_ptr<CallViewController> weak = screen;
    // Only an incoming phone call matters; the reaction is posted to the main run loop instead of
    // being run in the handler.
    center->setCallEventHandler([weak](kits::PhoneCallState state) {
        if (state != kits::PhoneCallState::incoming) return;
        fnd::RunLoop::main().post(fnd::weakCall(weak, &CallViewController::phoneCallIncoming));
    });
    callCenterSlot() = std::move(center);
    return screen;
}

// The audio category at construction is kept to be restored at hang-up; an absent call leaves the
// chatter name empty.
CallViewController::CallViewController(Key, kits::CallSessionRef session, bool isIncoming,
                                       std::shared_ptr<kits::CallManager> manager)
    : callSession_(std::move(session)),
      isIncoming_(isIncoming),
      chatter_(callSession_ ? callSession_->remoteUsername : std::string()),
      manager_(std::move(manager)),
      audioCategory_(kits::AudioSession::shared().category()) {}

// Stops the ring, clocks and camera in case close never ran, and unregisters from the manager.
CallViewController::~CallViewController() {
    if (ringPlayer_) ringPlayer_->stop();
    stopTimers();
    takeDownCamera();
    if (manager_) manager_->removeDelegate(this);
}

bool CallViewController::isShowCallInfo() { return fnd::UserDefaults::standard().boolForKey(showCallInfoKey); }

bool CallViewController::canVideo() {
    // Systems below 7.0 are allowed video without a check.
    if (fnd::Text::compareVersions(ui::Application::systemVersion(), "7.0") < 0) return true;
    // A desktop asks nobody: there is access when there is a front camera.
    if (kits::CameraSource::open(kits::CameraPosition::front)) return true;
    // The probe session is dropped at once; without a front camera, an alert explains and video is
    // refused.
    auto alert = std::make_shared<ui::AlertView>(text("setting.cameraNoAuthority"), text("setting.cameraAuthority"),
                                                 std::weak_ptr<ui::AlertViewDelegate>{}, std::nullopt,
                                                 std::vector<std::string>{text("ok")});
    alert->show();
    return false;
}

void CallViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupSubviews();
    nameLabel_->setText(chatter_);
    isVideo_ = callSession_ && callSession_->type == kits::CallType::video;
    if (isVideo_) {
        initializeCamera();
        // The camera callback holds its own copy of the feed, so frames keep the feed alive even
        // if the screen has let go of it.
        if (session_) session_->start([feed = feed_](kits::CameraPixelBuffer& buffer) { feed->frameArrived(buffer); });
        tapRecognizer_ = makeTapRecognizer();
        view()->addGestureRecognizer(tapRecognizer_);
        // The video views added by initializeCamera sit above the top and action views, so those
        // two are raised again.
        view()->bringSubviewToFront(topView_.get());
        view()->bringSubviewToFront(actionView_.get());
        // The call session is given the full-screen video view to draw in.
        callSession_->setDisplayView(openGLView_);
    }
    // An incoming call offers answer and reject, an outgoing one only hang-up; the in-call buttons
    // wait for acceptance.
    if (isIncoming_) {
        statusLabel_->setText(text("call.waiting"));
        actionView_->addSubview(answerButton_);
        actionView_->addSubview(rejectButton_);
    } else {
        statusLabel_->setText(text("call.connecting"));
        actionView_->addSubview(hangupButton_);
    }
    // The call may have been answered or ended before the screen opened: no status change would
    // come for that, and the screen would wait for good.
    if (callSession_) callSessionStatusChanged(callSession_, callSession_->endReason, std::nullopt);
}

void CallViewController::setupSubviews() {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    const double vw = root->width();
    const double vh = root->height();
    // Each half of the width holds one control: with a width of 320, m is 160, silence sits at x
    // 60 and speaker at 220, reject at 30 and answer at 190, and hang-up at 60.
    const double m = vw / 2;
    std::weak_ptr<CallViewController> weak = sharedAs<CallViewController>();
    // Buttons call the screen through a weak pointer, so the buttons do not own the screen.
    auto on = [&](const std::shared_ptr<ui::Button>& button, void (CallViewController::*action)()) {
        button->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, action));
    };

    auto background = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, vw, vh});
    background->setPicture(gfx::Assets::named("callBg"));
    background->setContentMode(gfx::ContentMode::scaleToFill);
    root->addSubview(background);

    topView_ = ui::View::create(gfx::Rect{0, 0, vw, 150});
    topView_->setBackgroundColor(gfx::Color::clear());
    root->addSubview(topView_);
    statusLabel_ = makeLabel({10, 20, vw - 20, 20}, 15);
    topView_->addSubview(statusLabel_);
    timeLabel_ = makeLabel({0, 40, vw, 15}, 12);
    topView_->addSubview(timeLabel_);
    headerImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{(vw - 50) / 2, 60, 50, 50});
    headerImageView_->setPicture(gfx::Assets::named("chatListCellHead"));
    topView_->addSubview(headerImageView_);
    nameLabel_ = makeLabel({0, 115, vw, 20}, 14);
    topView_->addSubview(nameLabel_);

    // The action area is the bottom 180 points; the statistics panel is placed against its top.
    actionView_ = ui::View::create(gfx::Rect{0, vh - 180, vw, 180});
    actionView_->setBackgroundColor(gfx::Color::clear());
    root->addSubview(actionView_);

    silenceButton_ = makeImageButton({(m - 40) / 2, 20, 40, 40}, "call_silence", "call_silence_h");
    on(silenceButton_, &CallViewController::silenceAction);
    silenceLabel_ = makeLabel({30, 65, m - 60, 20}, 13);
    silenceLabel_->setText(text("call.silence"));
    speakerOutButton_ = makeImageButton({m + (m - 40) / 2, 20, 40, 40}, "call_out", "call_out_h");
    on(speakerOutButton_, &CallViewController::speakerOutAction);
    speakerOutLabel_ = makeLabel({m + 30, 65, m - 60, 20}, 13);
    speakerOutLabel_->setText(text("call.speaker"));

    rejectButton_ = makeTitleButton({(m - 100) / 2, 115, 100, 40}, "call.reject");
    on(rejectButton_, &CallViewController::rejectAction);
    answerButton_ = makeTitleButton({m + (m - 100) / 2, 115, 100, 40}, "call.answer");
    on(answerButton_, &CallViewController::answerAction);
    hangupButton_ = makeTitleButton({(vw - 200) / 2, 115, 200, 40}, "call.hangup");
    on(hangupButton_, &CallViewController::hangupAction);
}

void CallViewController::initializeCamera() {
    auto root = view();
    const double vw = root->width();
    const double vh = root->height();

    openGLView_ = kitviews::CallVideoView::make(gfx::Rect{0, 0, vw, vh});
    openGLView_->setBackgroundColor(gfx::Color::clear());
    openGLView_->setCapturePreset(352, 288);
    root->addSubview(openGLView_);

    // The preview keeps the video view's aspect at 80 wide: a 320 by 568 view gives 80 by 142,
    // placed 10 from the right edge.
    const double smallHeight = 80 * openGLView_->height() / openGLView_->width();
    smallView_ = ui::View::create(gfx::Rect{vw - 90, 40, 80, smallHeight});
    smallView_->setBackgroundColor(gfx::Color::clear());
    smallView_->setClipsToBounds(true);
    root->addSubview(smallView_);

    // The feed is made before the camera opens, so the preview is wired up even when there is no
    // camera and an alert shows instead.
    feed_ = std::make_shared<CallCameraFeed>(manager_);
    session_ = kits::CameraSource::open(kits::CameraPosition::front);
    if (!session_) {
        auto alert = std::make_shared<ui::AlertView>(text("error"), text("call.noCamera"),
                                                     std::weak_ptr<ui::AlertViewDelegate>{}, std::nullopt,
                                                     std::vector<std::string>{text("ok")});
        alert->show();
    } else {
        session_->setOutputSettings(openGLView_->outputSettings());
    }

    smallCaptureLayer_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, 80, smallView_->height()});
    smallCaptureLayer_->setContentMode(gfx::ContentMode::aspectFill);
    smallView_->addSubview(smallCaptureLayer_);
    feed_->setPreview(smallCaptureLayer_);

    // This needs actionView_, so setupSubviews must run first; each cell is (width - 40) / 2 wide,
    // 140 at a width of 320.
    propertyView_ = ui::View::create(gfx::Rect{10, actionView_->y() - kPropertyHeight, vw - 20, kPropertyHeight});
    propertyView_->setBackgroundColor(gfx::Color::clear());
    const double cellWidth = (vw - 40) / 2;
    auto cell = [&](int row, int column) {
        auto label = makeLabel({10 + column * cellWidth, row * 30.0, cellWidth, 30}, 13, gfx::Color::rgb(255, 0, 0));
        label->setTextAlignment(gfx::TextAlignment::left);
        propertyView_->addSubview(label);
        return label;
    };
    sizeLabel_ = cell(0, 0);
    timedelayLabel_ = cell(0, 1);
    framerateLabel_ = cell(1, 0);
    lostcntLabel_ = cell(1, 1);
    localBitrateLabel_ = cell(2, 0);
    remoteBitrateLabel_ = cell(2, 1);
    // Hidden unless the call-info setting is on.
    propertyView_->setHidden(!isShowCallInfo());
    root->addSubview(propertyView_);
}

std::shared_ptr<ui::TapGestureRecognizer> CallViewController::makeTapRecognizer() {
    std::weak_ptr<CallViewController> weak = sharedAs<CallViewController>();
    return ui::GestureRecognizer::make<ui::TapGestureRecognizer>(fnd::weakCall(weak, &CallViewController::viewTapAction));
}

void CallViewController::callSessionStatusChanged(const kits::CallSessionRef& session, int reason,
                                                  const std::optional<kits::MessagingError>& error) {
    // Callbacks for another session, or after the screen has cleared its call, are ignored.
    if (!session || !callSession_ || session->sessionId != callSession_->sessionId) return;
    // Not open yet: it reads the status when it opens.
    if (!isViewLoaded()) return;
    // Any status change ends the ring.
    stopRing();
    if (error) {
        // The call is over: no clock or camera runs on behind the alert.
        if (feed_) feed_->setSession(nullptr);
        // The feed stops handing frames first, then the clocks and camera go; the record is
        // written as failed whatever the reason.
        stopTimers();
        takeDownCamera();
        statusLabel_->setText(text("call.connectFailed"));
        insertMessageWithStr(text(CallRecordText::endRecordKey(true, reason, timeLength_)));
        failedAlert_ = std::make_shared<ui::AlertView>(text("error"), error->description,
                                                       std::weak_ptr<ui::AlertViewDelegate>(sharedAs<CallViewController>()),
                                                       std::nullopt, std::vector<std::string>{text("ok")});
        // The tag lets clickedButtonAtIndex tell this alert from others.
        failedAlert_->setTag(failedAlertTag);
        failedAlert_->show();
        return;
    }
    const int status = session->status.load();
    if (status == kits::CallStatus::ended) {
        statusLabel_->setText(text("call.suspended"));
        // The record key comes from the reason and the counted time: reason 4 after 0 seconds
        // gives "call.rejected", and any reason after 12 seconds gives "call.over".
        insertMessageWithStr(text(CallRecordText::endRecordKey(false, reason, timeLength_)));
        close();
    } else if (status == kits::CallStatus::accepted) {
        statusLabel_->setText(text(CallRecordText::talkingStatusKey(session->connectType)));
        timeLength_ = 0;
        // A repeated accepted status restarts the clock from 0 instead of running two clocks.
        if (timeTimer_) timeTimer_->invalidate();
        timeTimer_ = fnd::Timer::schedule(1, true, fnd::weakCall(sharedAs<CallViewController>(),
                                                                 &CallViewController::timeTimerAction));
        // For an incoming call, answer and reject give way to hang-up; an outgoing call already
        // shows it.
        if (isIncoming_) {
            answerButton_->removeFromSuperview();
            rejectButton_->removeFromSuperview();
            actionView_->addSubview(hangupButton_);
        }
        actionView_->addSubview(silenceButton_);
        actionView_->addSubview(silenceLabel_);
        actionView_->addSubview(speakerOutButton_);
        actionView_->addSubview(speakerOutLabel_);
        // From here, camera frames are passed to the call service.
        if (feed_) feed_->setSession(callSession_);
        if (isShowCallInfo()) {
            // Read once now, then every 2 seconds.
            reloadPropertyData();
            if (propertyTimer_) propertyTimer_->invalidate();
            propertyTimer_ = fnd::Timer::schedule(2, true, fnd::weakCall(sharedAs<CallViewController>(),
                                                                         &CallViewController::reloadPropertyData));
        }
    }
}

void CallViewController::timeTimerAction() {
    ++timeLength_;
    timeLabel_->setText(CallRecordText::timeText(timeLength_));
}

void CallViewController::reloadPropertyData() {
    // A voice call has no statistic labels, since initializeCamera did not run; without a call
    // there is nothing to ask.
    if (!sizeLabel_ || !callSession_) return;
    const kits::CallVideoStats stats = manager_->getVideoStats(callSession_->sessionId);
    // Each label is its localized prefix followed by the value; the size shows width and height
    // split by a slash.
    sizeLabel_->setText(fmt::format("{}{}/{}", text("call.videoSize"), stats.videoWidth, stats.videoHeight));
    timedelayLabel_->setText(fmt::format("{}{}", text("call.videoTimedelay"), stats.timedelay));
    framerateLabel_->setText(fmt::format("{}{}", text("call.videoFramerate"), stats.framerate));
    lostcntLabel_->setText(fmt::format("{}{}", text("call.videoLostcnt"), stats.lostcnt));
    localBitrateLabel_->setText(fmt::format("{}{}", text("call.videoLocalBitrate"), stats.localBitrate));
    remoteBitrateLabel_->setText(fmt::format("{}{}", text("call.videoRemoteBitrate"), stats.remoteBitrate));
}

// Row by row, left then right; a voice call gives an empty list.
std::vector<std::string> CallViewController::propertyTexts() const {
    std::vector<std::string> texts;
    for (const auto& label : {sizeLabel_, timedelayLabel_, framerateLabel_, lostcntLabel_, localBitrateLabel_,
                              remoteBitrateLabel_})
        if (label) texts.push_back(label->text());
    return texts;
}

void CallViewController::answerAction() {
    stopRing();
    auto& audio = kits::AudioSession::shared();
    // Saved once: a second press must not save the category the first one set.
    if (!categorySavedAtAnswer_) {
        // The category from before the first answer is what hang-up will restore.
        audioCategory_ = audio.category();
        categorySavedAtAnswer_ = true;
    }
    // Changes and activates the session only when the category differs.
    if (audio.category() != kits::AudioCategory::playAndRecord) {
        audio.setCategory(kits::AudioCategory::playAndRecord);
        audio.setActive(true);
    }
    if (callSession_) manager_->asyncAnswerCall(callSession_->sessionId);
}

void CallViewController::rejectAction() {
    if (timeTimer_) timeTimer_->invalidate();
    stopRing();
    if (!callSession_) return;
    // The screen closes only when the manager accepts ending the call; otherwise it stays.
    if (manager_->asyncEndCall(callSession_->sessionId, kits::CallEndReason::reject)) close();
}

void CallViewController::hangupAction() {
    if (openGLView_) openGLView_->setHidden(true);
    stopTimers();
    stopRing();
    auto& audio = kits::AudioSession::shared();
    // Restores the category saved at construction or before the first answer.
    audio.setCategory(audioCategory_);
    audio.setActive(true);
    if (!callSession_) return;
    if (manager_->asyncEndCall(callSession_->sessionId, kits::CallEndReason::hangup)) close();
}

void CallViewController::silenceAction() {
    silenceButton_->setSelected(!silenceButton_->isSelected());
    // The manager is told the button's new state.
    if (callSession_) manager_->markCallSession(callSession_->sessionId, silenceButton_->isSelected());
}

void CallViewController::speakerOutAction() {
    auto& audio = kits::AudioSession::shared();
    // The override takes the opposite of the button's current state, then the button flips to
    // match: an unselected button turns the speaker on and becomes selected.
    audio.setSpeakerOverride(!speakerOutButton_->isSelected());
    audio.setActive(true);
    speakerOutButton_->setSelected(!speakerOutButton_->isSelected());
}

void CallViewController::viewTapAction() {
    topView_->setHidden(!topView_->isHidden());
    actionView_->setHidden(!actionView_->isHidden());
    if (!propertyView_) return;
    // The panel follows the action area's top, or the screen bottom when that area is hidden: with
    // the actions hidden on a 568-high view, it sits at 478.
    const double bottom = actionView_->isHidden() ? view()->height() : actionView_->y();
    propertyView_->setY(bottom - kPropertyHeight);
}

void CallViewController::phoneCallIncoming() {
    fnd::log("Call is incoming");
    if (timeTimer_) timeTimer_->invalidate();
    stopRing();
    // A phone call ends the video call as a hang-up and closes the screen whatever the manager
    // answers.
    if (callSession_) manager_->asyncEndCall(callSession_->sessionId, kits::CallEndReason::hangup);
    close();
}

void CallViewController::clickedButtonAtIndex(ui::AlertView& alert, int) {
    if (alert.tag() != failedAlertTag) return;
    if (callSession_) manager_->asyncEndCall(callSession_->sessionId, kits::CallEndReason::failure);
    // Clearing the call makes later status callbacks ignore this screen.
    callSession_.reset();
    close();
}

void CallViewController::beginRing() {
    stopRing();
    // CallRing uses weak_from_this, so it must be owned by a shared pointer; each ring gets a new
    // player.
    ringPlayer_ = std::make_shared<CallRing>();
    ringPlayer_->play();
}

void CallViewController::stopRing() {
    if (ringPlayer_) ringPlayer_->stop();
}

void CallViewController::insertMessageWithStr(const std::string& str) {
    auto message = std::make_shared<kits::ImMessage>();
    // This builds only a local record, a text message marked read and delivered in the chatter's
    // conversation, and posts it for others to insert; it sends nothing.
    message->bodies.push_back(kits::ImClient::textBody(str));
    message->to = chatter_;
    message->conversationChatter = chatter_;
    message->isRead = true;
    message->deliveryState = kits::ImDeliveryState::delivered;
    fnd::NotificationCenter::defaultCenter().post(insertCallMessageNotification, message.get(),
                                                  {{messageKey, kits::ImMessageRef(message)}});
}

void CallViewController::close() {
    // Closing runs once, however many callbacks ask for it.
    if (closing_) return;
    closing_ = true;
    // First, so that later status callbacks and camera frames find no call.
    callSession_.reset();
    if (feed_) feed_->setSession(nullptr);
    if (openGLView_) openGLView_->setHidden(true);
    stopTimers();
    takeDownCamera();
    // Dismissal waits for the main run loop, after the current callback returns, and is skipped if
    // the screen is gone by then.
    fnd::RunLoop::main().post(fnd::weakCall(sharedAs<CallViewController>(), &CallViewController::finishClose));
}

void CallViewController::finishClose() {
    // Audio is deactivated and the delegate removed before others hear of the close and the screen
    // goes.
    kits::AudioSession::shared().setActive(false);
    manager_->removeDelegate(this);
    fnd::NotificationCenter::defaultCenter().post(callControllerCloseNotification);
    dismissViewController(true);
}

void CallViewController::stopTimers() {
    if (timeTimer_) timeTimer_->invalidate();
    if (propertyTimer_) propertyTimer_->invalidate();
    // Invalidated and released, so calling this again does nothing.
    timeTimer_.reset();
    propertyTimer_.reset();
}

void CallViewController::takeDownCamera() {
    // stop() returns once no frame is being handled, so nothing reaches the feed afterwards.
    if (session_) session_->stop();
    // Members are reset, so this can be repeated from close, an error and the destructor; the
    // video view is removed but still held.
    session_.reset();
    if (feed_) feed_->setPreview({});
    if (smallCaptureLayer_) smallCaptureLayer_->removeFromSuperview();
    smallCaptureLayer_.reset();
    if (smallView_) smallView_->removeFromSuperview();
    smallView_.reset();
    if (openGLView_) openGLView_->removeFromSuperview();
}

}  // namespace zt
