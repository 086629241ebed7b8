// The call screen driven headless on the manual clock: its states and buttons, the records it
// writes by how a call ends, the call time, the audio category it restores, the video parts (or
// none for a voice call), the statistics panel, the camera frames it hands on, and the phone line.
#include "chat/ChatRoutes.h"
#include "chat/ChatStrings.h"
#include "chat/call/CallCameraFeed.h"
#include "chat/call/CallRing.h"
#include "chat/call/CallViewController.h"
#include "chat/support/CallScreenHarness.h"

#include "app/Routes.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/PhoneCallCenter.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ScriptedImTransport.h"
#include "platform/kitviews/CallVideoView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using zt::CallViewController;
using zt::ChatStrings;
using zt::testing::CallScreenHarness;

std::string text(std::string_view key) { return ChatStrings::localizedString(key); }

// True only for a direct child of parent; a null child is never contained.
bool contains(const std::shared_ptr<ui::View>& parent, const std::shared_ptr<ui::View>& child) {
    return child && child->superview() == parent;
}

class CallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // A scripted transport, so no relay is needed; statuses reach the screen through report
        // rather than from the service.
        client_ = kits::ImClient::create(std::make_shared<kits::ScriptedImTransport>(), h_.folder / "im");
        manager_ = kits::CallManager::create(client_, {std::make_shared<kits::ScriptedAudioInput>(),
                                                       std::make_shared<kits::ScriptedAudioOutput>()});
    }
    // Runs what the screens queued before the harness and the kit go.
    void TearDown() override { h_.headless.runUntilIdle(); }

    std::shared_ptr<CallViewController> present(const kits::CallSessionRef& session, bool incoming) {
        return h_.present(session, incoming, manager_);
    }
    // The kit's status change for the screen's call (or another one).
    static void report(CallViewController& screen, const kits::CallSessionRef& session, int status, int reason = 0,
                       std::optional<kits::MessagingError> error = std::nullopt) {
        // The session carries the new status before the screen hears of it, as it would coming
        // from the kit, since the screen may read it from the session.
        session->status = status;
        screen.callSessionStatusChanged(session, reason, error);
    }
    // A screen counts as presented only while it is the base's presented screen.
    bool presented(const std::shared_ptr<CallViewController>& screen) const {
        return h_.base->presentedViewController() == screen;
    }

    CallScreenHarness h_;
    std::shared_ptr<kits::ImClient> client_;
    std::shared_ptr<kits::CallManager> manager_;
};

TEST_F(CallScreen, AnIncomingCallWaitsWithAnswerAndRejectAndAnOutgoingOneConnectsWithHangUp) {
    auto incoming = present(CallScreenHarness::session(0), true);
    EXPECT_EQ(incoming->statusLabel()->text(), text("call.waiting"));
    EXPECT_EQ(incoming->nameLabel()->text(), "ann");
    EXPECT_EQ(incoming->timeLabel()->text(), "");
    EXPECT_TRUE(contains(incoming->actionView(), incoming->answerButton()));
    EXPECT_TRUE(contains(incoming->actionView(), incoming->rejectButton()));
    EXPECT_FALSE(contains(incoming->actionView(), incoming->hangupButton()));
    EXPECT_FALSE(contains(incoming->actionView(), incoming->silenceButton()));
    // The screen is 375 by 667, and the action block is its bottom 180, starting at 487.
    EXPECT_EQ(incoming->actionView()->frame(), (gfx::Rect{0, 667 - 180, 375, 180}));
    // The answer button, 100 wide, is centred in the right half: 187.5 + (187.5 − 100) / 2 = 187.5
    // + 43.75.
    EXPECT_EQ(incoming->answerButton()->frame(), (gfx::Rect{187.5 + 43.75, 115, 100, 40}));
    // Dismissed and drained so the next screen is presented on a free base.
    h_.base->dismissViewController(false);
    h_.headless.runUntilIdle();

    // A first argument of 0 makes a voice call in these tests; the second is the status the
    // session starts in and the third its call id.
    auto outgoing = present(CallScreenHarness::session(0, 1, "c2"), false);
    EXPECT_EQ(outgoing->statusLabel()->text(), text("call.connecting"));
    EXPECT_TRUE(contains(outgoing->actionView(), outgoing->hangupButton()));
    EXPECT_FALSE(contains(outgoing->actionView(), outgoing->answerButton()));
    // A lone button, 200 wide and centred, so x is (375 − 200) / 2 = 87.5.
    EXPECT_EQ(outgoing->hangupButton()->frame(), (gfx::Rect{87.5, 115, 200, 40}));
}

TEST_F(CallScreen, AcceptedIncomingSwapsAnswerAndRejectForHangUpAndBothSidesGainSilenceAndSpeaker) {
    for (const bool incoming : {true, false}) {
        const auto session = CallScreenHarness::session(0, 1, incoming ? "in" : "out");
        // Connect type 2 for the incoming pass and 1 for the outgoing one, so both talking keys
        // are checked.
        session->connectType = incoming ? 2 : 1;
        auto screen = present(session, incoming);
        // Status 6 is the one these tests report when a call is accepted.
        report(*screen, session, 6);
        EXPECT_EQ(screen->statusLabel()->text(), text(incoming ? "call.speak.relay" : "call.speak.direct"));
        const auto action = screen->actionView();
        EXPECT_TRUE(contains(action, screen->hangupButton())) << incoming;
        EXPECT_FALSE(contains(action, screen->answerButton())) << incoming;
        EXPECT_FALSE(contains(action, screen->rejectButton())) << incoming;
        // Silence and loudspeaker, with their labels, join the action block on either side of the
        // call.
        for (const auto& v : std::vector<std::shared_ptr<ui::View>>{screen->silenceButton(), screen->silenceLabel(),
                                                                    screen->speakerOutButton(), screen->speakerOutLabel()})
            EXPECT_TRUE(contains(action, v)) << incoming;
        h_.base->dismissViewController(false);
        h_.headless.runUntilIdle();
    }
}

TEST_F(CallScreen, TheCallTimeTicksEverySecondOnTheClockFromTheAcceptance) {
    const auto session = CallScreenHarness::session(0);
    auto screen = present(session, false);
    // Three seconds pass before acceptance, and none of them counts.
    h_.headless.advance(3);
    EXPECT_EQ(screen->timeLabel()->text(), "") << "nothing counts before the acceptance";
    report(*screen, session, 6);
    h_.headless.advance(5);
    EXPECT_EQ(screen->timeLabel()->text(), "00:5");
    // 65 seconds in all, shown as "1:5" and kept in timeLength.
    h_.headless.advance(60);
    EXPECT_EQ(screen->timeLabel()->text(), "1:5");
    EXPECT_EQ(screen->timeLength(), 65);
}

TEST_F(CallScreen, AnEndedCallWritesItsRecordByReasonAndTimeThenCloses) {
    struct Case {
        int reason;
        double talkSeconds;  // < 0: never accepted
        const char* record;
    };
    // Each case either never accepts the call or accepts it and lets talkSeconds pass; {4, 0} is
    // still rejected because no second was counted, while {4, 1} is over.
    const Case cases[] = {
        {5, -1, "call.in"},   {4, -1, "call.rejected"}, {3, -1, "call.cancel"}, {0, -1, "call.over"},
        {9, -1, "call.over"}, {4, 0, "call.rejected"},  {4, 1, "call.over"},    {3, 65, "call.over"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Video sessions with a fresh id each pass; n also counts the records so far, one per
        // case.
        const auto session = CallScreenHarness::session(1, 1, "c" + std::to_string(++n));
        auto screen = present(session, false);
        if (c.talkSeconds >= 0) {
            report(*screen, session, 6);
            // For the zero-second case advance(0) moves nothing, so no tick is counted.
            h_.headless.advance(c.talkSeconds);
        }
        const int closesBefore = h_.closes();
        // Status 0 with the case's reason ends the call.
        report(*screen, session, 0, c.reason);
        EXPECT_EQ(screen->statusLabel()->text(), text("call.suspended"));
        ASSERT_EQ(h_.records().size(), static_cast<std::size_t>(n));
        const auto& record = h_.records().back();
        EXPECT_EQ(h_.recordTexts().back(), text(c.record)) << "reason " << c.reason << " talk " << c.talkSeconds;
        // Records go to the call's party ("ann" here), already read and delivered.
        EXPECT_EQ(record->to, "ann");
        EXPECT_TRUE(record->isRead);
        EXPECT_EQ(record->deliveryState, kits::ImDeliveryState::delivered);
        EXPECT_EQ(screen->callSession(), nullptr) << "dropped at once";
        // The screen lets go of the session and its timer when the call ends, not at the close a
        // second later.
        EXPECT_EQ(screen->timeTimer(), nullptr);
        h_.headless.runUntilIdle();
        // The close itself waits for the manual clock to move on one more second.
        h_.headless.advance(1);
        EXPECT_EQ(h_.closes(), closesBefore + 1);
        EXPECT_FALSE(presented(screen)) << "the screen dismissed itself";
    }
}

// A screen opened on a call the kit has already ended or answered: it reads the call's status as it
// opens and does what it would have done when told of it.
TEST_F(CallScreen, AScreenOpenedAfterItsCallEndedOrWasAnsweredActsOnTheStatusAtOnce) {
    struct Case {
        bool incoming;
        int reason;
        const char* record;
    };
    const Case cases[] = {{true, 3, "call.cancel"}, {false, 4, "call.rejected"}, {false, 5, "call.in"}, {true, 0, "call.over"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // Each session is made already ended, with its end reason set before the screen exists, so
        // the only status the screen has is the one it reads as it opens.
        const auto session = CallScreenHarness::session(0, kits::CallStatus::ended, "ended" + std::to_string(++n));
        session->endReason = c.reason;
        auto screen = present(session, c.incoming);
        EXPECT_EQ(screen->statusLabel()->text(), text("call.suspended"));
        ASSERT_EQ(h_.records().size(), static_cast<std::size_t>(n));
        // This is the same mapping as when the screen is told of the end: 3 cancel, 4 rejected, 5
        // in, 0 over, whatever the direction.
        EXPECT_EQ(h_.recordTexts().back(), text(c.record));
        EXPECT_EQ(screen->callSession(), nullptr);
        h_.headless.advance(1);
        EXPECT_EQ(h_.closes(), n);
        EXPECT_FALSE(presented(screen)) << "it does not wait for a status that will never come";
    }

    // An answered call opens straight into talking, and its time counts from the opening: two
    // seconds show as "00:2".
    const auto session = CallScreenHarness::session(0, kits::CallStatus::accepted, "answered");
    session->connectType = kits::CallConnectType::direct;
    auto screen = present(session, true);
    EXPECT_EQ(screen->statusLabel()->text(), text("call.speak.direct"));
    EXPECT_TRUE(contains(screen->actionView(), screen->hangupButton()));
    EXPECT_FALSE(contains(screen->actionView(), screen->answerButton()));
    h_.headless.advance(2);
    EXPECT_EQ(screen->timeLabel()->text(), "00:2");
    EXPECT_TRUE(presented(screen));
}

TEST_F(CallScreen, AStatusForAnotherSessionChangesNothingNotEvenTheRing) {
    const auto session = CallScreenHarness::session(0);
    auto screen = present(session, true);
    // The ring is started by hand so the test can see whether reports stop it.
    screen->beginRing();
    ASSERT_TRUE(screen->ringPlayer()->isPlaying());
    const auto other = CallScreenHarness::session(0, 1, "someone-else");
    // Accepted, ended and failed statuses, all for another call; none of them touches this screen.
    report(*screen, other, 6);
    report(*screen, other, 0, 3);
    report(*screen, other, 0, 0, kits::MessagingError{1, "lost"});
    EXPECT_TRUE(screen->ringPlayer()->isPlaying());
    EXPECT_EQ(screen->statusLabel()->text(), text("call.waiting"));
    EXPECT_EQ(screen->timeTimer(), nullptr);
    EXPECT_TRUE(h_.records().empty());
    EXPECT_TRUE(presented(screen));

    // The first report for its own call stops the ring.
    report(*screen, session, 6);
    EXPECT_FALSE(screen->ringPlayer()->isPlaying()) << "a status of its own call stops the ring";
}

TEST_F(CallScreen, AnErrorShowsTheFailedStateAndItsAlertWhoseButtonEndsTheCallAndCloses) {
    const auto session = CallScreenHarness::session(0);
    auto screen = present(session, false);
    // Status 0 with an error: the failure shows whatever the reason.
    report(*screen, session, 0, 0, kits::MessagingError{23, "对方已离开"});
    EXPECT_EQ(screen->statusLabel()->text(), text("call.connectFailed"));
    // The failed record is written at once, before the alert is answered.
    EXPECT_EQ(h_.recordTexts(), (std::vector<std::string>{text("call.failed")}));
    ASSERT_NE(screen->failedAlert(), nullptr);
    EXPECT_EQ(screen->failedAlert()->tag(), CallViewController::failedAlertTag);
    // The alert carries the error's own message.
    EXPECT_EQ(screen->failedAlert()->message(), "对方已离开");
    EXPECT_TRUE(presented(screen)) << "the screen waits for the alert";
    ASSERT_TRUE(h_.headless.tapText(text("ok")));
    h_.headless.advance(1);
    EXPECT_EQ(h_.closes(), 1);
    EXPECT_FALSE(presented(screen));
    // Tapping OK ends the call and closes the screen; the failure already has its record, so no
    // end record follows.
    EXPECT_EQ(h_.records().size(), 1u) << "no second record";
}

TEST_F(CallScreen, AFailureDuringTheCallStopsItsClockAndCameraBeforeTheAlert) {
    // Turns the statistics panel on so the property timer exists and can be seen to stop.
    fnd::UserDefaults::standard().setBool(CallViewController::showCallInfoKey, true);
    const auto session = CallScreenHarness::session(1);
    auto screen = present(session, false);
    report(*screen, session, 6);
    h_.headless.advance(3);
    ASSERT_EQ(screen->timeLabel()->text(), "00:3");
    // A video session, so the screen has opened a camera.
    const auto camera = h_.camera();
    ASSERT_TRUE(camera && camera->isRunning());

    report(*screen, session, 0, 0, kits::MessagingError{23, "对方已离开"});
    EXPECT_EQ(screen->timeTimer(), nullptr);
    EXPECT_EQ(screen->propertyTimer(), nullptr);
    EXPECT_FALSE(camera->isRunning());
    // A stopped camera refuses new frames.
    EXPECT_FALSE(camera->push(352, 288));
    // Five more seconds leave the time at "00:3".
    h_.headless.advance(5);
    EXPECT_EQ(screen->timeLabel()->text(), "00:3") << "the call time stands still behind the alert";
    // The alert is as before, and its button still ends the call and closes.
    ASSERT_NE(screen->failedAlert(), nullptr);
    EXPECT_EQ(screen->failedAlert()->message(), "对方已离开");
    EXPECT_EQ(screen->statusLabel()->text(), text("call.connectFailed"));
    EXPECT_TRUE(presented(screen));
    ASSERT_TRUE(h_.headless.tapText(text("ok")));
    h_.headless.advance(1);
    EXPECT_FALSE(presented(screen));
    EXPECT_EQ(h_.recordTexts(), (std::vector<std::string>{text("call.failed")}));
}

TEST_F(CallScreen, AnEndRequestTheServiceRefusesClosesAtOnceWithoutARecord) {
    // The service knows no call "c1": ending it fails, so the screen does not wait for a status.
    for (const bool reject : {true, false}) {
        auto screen = present(CallScreenHarness::session(0), reject);
        // Reject on the incoming screen and hang-up on the outgoing one; the refusal closes the
        // screen without any status coming.
        h_.headless.tap(reject ? *screen->rejectButton() : *screen->hangupButton());
        h_.headless.advance(1);
        EXPECT_FALSE(presented(screen)) << reject;
    }
    // One close per pass, and no record, since no end status arrived.
    EXPECT_EQ(h_.closes(), 2);
    EXPECT_TRUE(h_.records().empty());
}

TEST_F(CallScreen, HangUpRestoresTheCategoryOfTheCallsStartAndOfTheScreensMakingWhenNeverAnswered) {
    auto& audio = kits::AudioSession::shared();
    {
        // The category in force when the screen is made is the one hang-up restores for a call
        // that was never answered.
        audio.setCategory(kits::AudioCategory::playback);
        auto screen = present(CallScreenHarness::session(0, 1, "out"), false);
        audio.setCategory(kits::AudioCategory::playAndRecord);  // someone else meanwhile
        h_.headless.tap(*screen->hangupButton());
        // Restored at once by the tap, before the close.
        EXPECT_EQ(audio.category(), kits::AudioCategory::playback);
        h_.headless.advance(1);
    }
    {
        audio.setCategory(kits::AudioCategory::playback);
        // Incoming this time: answering switches to play-and-record after saving playback.
        auto screen = present(CallScreenHarness::session(0, 2, "in"), true);
        h_.headless.tap(*screen->answerButton());
        EXPECT_EQ(audio.category(), kits::AudioCategory::playAndRecord);
        screen->answerAction();  // a second press must not save the category the first one set
        screen->hangupAction();
        EXPECT_EQ(audio.category(), kits::AudioCategory::playback);
        // Hang-up may have closed the screen already or left the session active; deactivation is
        // checked only after the close.
        EXPECT_TRUE(audio.isActive() || !presented(screen));
        h_.headless.advance(1);
        EXPECT_FALSE(audio.isActive()) << "closing makes the session inactive";
    }
}

TEST_F(CallScreen, SilenceAndLoudspeakerFlipTheirButtons) {
    const auto session = CallScreenHarness::session(0);
    auto screen = present(session, false);
    report(*screen, session, 6);
    auto& audio = kits::AudioSession::shared();
    // Tapping the loudspeaker sets the override and leaves the audio session active; a second tap
    // clears both the override and the selection.
    ASSERT_TRUE(h_.headless.tap(*screen->speakerOutButton()));
    EXPECT_TRUE(screen->speakerOutButton()->isSelected());
    EXPECT_TRUE(audio.speakerOverride());
    EXPECT_TRUE(audio.isActive());
    ASSERT_TRUE(h_.headless.tap(*screen->speakerOutButton()));
    EXPECT_FALSE(audio.speakerOverride());
    EXPECT_FALSE(screen->speakerOutButton()->isSelected());
    // Silence flips its button's selected state on each tap.
    ASSERT_TRUE(h_.headless.tap(*screen->silenceButton()));
    EXPECT_TRUE(screen->silenceButton()->isSelected());
    ASSERT_TRUE(h_.headless.tap(*screen->silenceButton()));
    EXPECT_FALSE(screen->silenceButton()->isSelected());
}

TEST_F(CallScreen, AVoiceCallBuildsNoVideoParts) {
    auto screen = present(CallScreenHarness::session(0), false);
    // None of the video parts exist, and neither a camera nor a video view is anywhere in the
    // tree.
    EXPECT_EQ(screen->openGLView(), nullptr);
    EXPECT_EQ(screen->smallView(), nullptr);
    EXPECT_EQ(screen->smallCaptureLayer(), nullptr);
    EXPECT_EQ(screen->session(), nullptr);
    EXPECT_EQ(screen->propertyView(), nullptr);
    EXPECT_EQ(screen->tapRecognizer(), nullptr);
    EXPECT_EQ(h_.camera(), nullptr) << "no camera opened";
    EXPECT_EQ(h_.headless.find<kitviews::CallVideoView>(), nullptr);
}

TEST_F(CallScreen, AVideoCallLaysOutItsPartsAndATapHidesAndShowsTheBlocks) {
    const auto session = CallScreenHarness::session(1);
    auto screen = present(session, false);
    ASSERT_NE(screen->openGLView(), nullptr);
    // The remote picture fills the 375 by 667 screen; capture and camera output are both 352 by
    // 288.
    EXPECT_EQ(screen->openGLView()->frame(), (gfx::Rect{0, 0, 375, 667}));
    EXPECT_EQ(screen->openGLView()->capturePreset().width, 352);
    EXPECT_EQ(session->displayView(), screen->openGLView());
    // The small preview is 80 wide at the top right, 10 in from the edge (375 − 10 − 80 = 285),
    // and keeps the screen's aspect, so it is 80 × 667 / 375 high.
    EXPECT_EQ(screen->smallView()->frame(), (gfx::Rect{285, 40, 80, 80 * 667.0 / 375}));
    // The 90-high statistics panel sits just above the action block at 487, 10 in from each side,
    // hidden until asked for.
    EXPECT_EQ(screen->propertyView()->frame(), (gfx::Rect{10, 487 - 90, 355, 90}));
    EXPECT_TRUE(screen->propertyView()->isHidden());
    ASSERT_NE(h_.camera(), nullptr);
    EXPECT_TRUE(h_.camera()->isRunning());
    EXPECT_EQ(h_.camera()->outputSettings().width, 352);
    EXPECT_EQ(h_.camera()->outputSettings().height, 288);
    // The blocks stay above the remote picture.
    const auto& subviews = screen->view()->subviews();
    // The top and action blocks are the last two subviews, so they are drawn over the picture.
    EXPECT_EQ(subviews[subviews.size() - 1], screen->actionView());
    EXPECT_EQ(subviews[subviews.size() - 2], screen->topView());

    // A tap on the picture hides both blocks and drops the panel to the bottom at 667 − 90; a
    // second tap brings everything back. The second of clock lets each change take its course.
    h_.headless.tapAt({187, 300});
    h_.headless.advance(1);
    EXPECT_TRUE(screen->topView()->isHidden());
    EXPECT_TRUE(screen->actionView()->isHidden());
    EXPECT_EQ(screen->propertyView()->y(), 667 - 90);
    h_.headless.tapAt({187, 300});
    h_.headless.advance(1);
    EXPECT_FALSE(screen->topView()->isHidden());
    EXPECT_FALSE(screen->actionView()->isHidden());
    EXPECT_EQ(screen->propertyView()->y(), 487 - 90);
}

TEST_F(CallScreen, TheStatisticsPanelShowsAndRefreshesEveryTwoSecondsOnlyWhenAskedFor) {
    {
        // First pass without the setting: the panel stays hidden and no timer runs, even after
        // acceptance.
        const auto session = CallScreenHarness::session(1, 1, "quiet");
        auto screen = present(session, false);
        report(*screen, session, 6);
        EXPECT_TRUE(screen->propertyView()->isHidden());
        EXPECT_EQ(screen->propertyTimer(), nullptr);
        EXPECT_EQ(screen->propertyTexts()[0], "") << "never filled";
        h_.base->dismissViewController(false);
        h_.headless.runUntilIdle();
    }
    // With the setting on, the panel shows from the start and refreshes only after acceptance.
    fnd::UserDefaults::standard().setBool(CallViewController::showCallInfoKey, true);
    const auto session = CallScreenHarness::session(1, 1, "shown");
    auto screen = present(session, false);
    EXPECT_FALSE(screen->propertyView()->isHidden());
    report(*screen, session, 6);
    ASSERT_NE(screen->propertyTimer(), nullptr);
    EXPECT_DOUBLE_EQ(screen->propertyTimer()->interval(), 2);
    // Six lines, each a localized label followed by its value; the scripted kit gives zero for
    // all, and the size as 0/0.
    EXPECT_EQ(screen->propertyTexts(),
              (std::vector<std::string>{text("call.videoSize") + "0/0", text("call.videoTimedelay") + "0",
                                        text("call.videoFramerate") + "0", text("call.videoLostcnt") + "0",
                                        text("call.videoLocalBitrate") + "0", text("call.videoRemoteBitrate") + "0"}));
}

TEST_F(CallScreen, CameraFramesReachTheServiceOnlyWhileTheCallIsAcceptedAndTheScreenHoldsIt) {
    const auto session = CallScreenHarness::session(1);
    auto screen = present(session, false);
    auto camera = h_.camera();
    ASSERT_NE(camera, nullptr);
    const auto feed = screen->cameraFeed();

    // A frame before acceptance reaches only the preview.
    ASSERT_TRUE(camera->push(352, 288, 384, 384));
    EXPECT_EQ(feed->framesHanded(), 0) << "not yet accepted";
    h_.headless.runUntilIdle();
    // The preview updates on the main loop, so the loop is drained first.
    EXPECT_NE(screen->smallCaptureLayer()->picture(), nullptr) << "the own preview shows from the start";

    report(*screen, session, 6);
    ASSERT_TRUE(camera->push(352, 288, 384, 384));
    // A frame whose buffer cannot be locked is not handed on, so only one of the two frames after
    // acceptance counts.
    ASSERT_TRUE(camera->push(352, 288, 0, 0, /*failLock=*/true));
    EXPECT_EQ(feed->framesHanded(), 1);

    // Reason 3 ends the call; the close takes the camera down and removes the picture view.
    report(*screen, session, 0, 3);
    EXPECT_FALSE(camera->isRunning()) << "the camera is taken down when the screen closes";
    EXPECT_FALSE(camera->push(352, 288));
    EXPECT_EQ(feed->framesHanded(), 1);
    EXPECT_EQ(screen->openGLView()->superview(), nullptr);
}

TEST_F(CallScreen, FramesRacingTheCloseAreDroppedSafely) {
    const auto session = CallScreenHarness::session(1);
    auto screen = present(session, false);
    auto camera = h_.camera();
    report(*screen, session, 6);
    std::atomic<bool> stop{false};
    // Pushes from another thread until the camera refuses a frame or the test stops it, so frames
    // arrive while the end is being handled.
    std::thread pusher([&] {
        while (!stop && camera->push(352, 288, 360, 360)) {
        }
    });
    report(*screen, session, 0, 3);
    stop = true;
    pusher.join();
    // Whatever got through before the close is the final count; nothing more is handed on after
    // it.
    const int handed = screen->cameraFeed()->framesHanded();
    EXPECT_FALSE(camera->push(352, 288));
    EXPECT_EQ(screen->cameraFeed()->framesHanded(), handed);
}

TEST_F(CallScreen, APhoneCallEndsTheCallAndClosesWhileTheObserverNeverKeepsAScreenAlive) {
    std::weak_ptr<CallViewController> weak;
    {
        // Made but never presented, and dropped when the block ends.
        auto screen = CallViewController::initWithSessionIsIncoming(CallScreenHarness::session(0, 1, "gone"), false,
                                                                    manager_);
        weak = screen;
    }
    EXPECT_TRUE(weak.expired()) << "the phone-line observer holds the screen weakly";
    // Reports come from other threads, as the phone line's would; a report after the screen has
    // gone does nothing.
    std::thread([] { kits::PhoneCallCenter::report(kits::PhoneCallState::incoming); }).join();
    h_.headless.runUntilIdle();
    EXPECT_EQ(h_.closes(), 0) << "a screen that has gone ends nothing";

    auto screen = present(CallScreenHarness::session(0), false);
    // Only one observer exists, even though two screens have been made.
    EXPECT_EQ(kits::PhoneCallCenter::liveCount(), 1) << "one observer in the process";
    // A connected phone call does not end the call.
    std::thread([] { kits::PhoneCallCenter::report(kits::PhoneCallState::connected); }).join();
    h_.headless.runUntilIdle();
    EXPECT_TRUE(presented(screen)) << "only a call coming in counts";
    // An incoming phone call ends the call and closes the screen.
    std::thread([] { kits::PhoneCallCenter::report(kits::PhoneCallState::incoming); }).join();
    h_.headless.advance(1);
    EXPECT_FALSE(presented(screen));
    EXPECT_EQ(h_.closes(), 1);
}

TEST_F(CallScreen, TheRouteMakesTheScreenWithItsSessionAndFlag) {
    // Registers the chat's routes so the call screen route can make the screen.
    zt::registerChatRoutes();
    const auto session = CallScreenHarness::session(0, 2, "routed", "bob");
    // The route takes the session and the incoming flag; the session's fourth argument sets the
    // party, "bob".
    auto screen = std::dynamic_pointer_cast<CallViewController>(zt::routes::CallViewController.make(session, true));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->callSession(), session);
    EXPECT_TRUE(screen->isIncoming());
    EXPECT_EQ(screen->chatter(), "bob");
    zt::routes::CallViewController.set(nullptr);
}

TEST_F(CallScreen, CanVideoAsksForAFrontCameraAndSaysWhenThereIsNone) {
    EXPECT_TRUE(CallViewController::canVideo());
    // A factory that yields no camera for any position stands in for a device without a front
    // camera.
    kits::CameraSource::setFactory([](kits::CameraPosition) { return nullptr; });
    EXPECT_FALSE(CallViewController::canVideo());
    // canVideo reports the missing camera with an alert as well as through its result.
    auto alert = h_.headless.find<ui::AlertView>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), text("setting.cameraNoAuthority"));
    // Dismissed so it does not stay up for later tests.
    alert->dismissWithClickedButtonIndex(0, false);
}

TEST(CallRing, IsASecondOf425HzThenFourOfSilence) {
    const auto period = zt::CallRing::period();
    // Five seconds at 8000 samples a second: one second of tone, then four of silence.
    ASSERT_EQ(period.size(), 5u * 8000);
    int crossings = 0;
    // Counts sign changes within the first second; each cycle of the tone crosses twice, so half
    // the count is the frequency, 425 give or take two.
    for (std::size_t i = 1; i < 8000; ++i) crossings += (period[i - 1] < 0) != (period[i] < 0);
    EXPECT_NEAR(crossings / 2.0, 425, 2);
    // The peak is near the top of the 16-bit range.
    EXPECT_GT(*std::max_element(period.begin(), period.begin() + 8000), 30000);
    // Every sample of the last four seconds is zero.
    EXPECT_TRUE(std::all_of(period.begin() + 8000, period.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
