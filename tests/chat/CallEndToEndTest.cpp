// Two messaging kits call each other through the sandbox's relay on loopback, each side with its
// call screen: the callee's screen waits, its answer puts both sides in talking, the call time
// ticks on the manual clock, and the end of the call leaves a record on both sides. A rejected call
// and a failed one leave theirs too.
#include "chat/ChatStrings.h"
#include "chat/call/CallCameraFeed.h"
#include "chat/call/CallViewController.h"
#include "chat/screen/ChatViewController.h"
#include "chat/views/ChatBarMoreView.h"
#include "chat/views/MessageToolBar.h"
#include "chat/support/CallScreenHarness.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/RelayImTransport.h"
#include "platform/kitviews/CallVideoView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sandbox/Gateway.h"
#include "sandbox/support/RelayKits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using zt::CallViewController;
using zt::testing::CallScreenHarness;

using zt::testing::RelayKit;

// Each side logs in under one of these numbers, and the other side's screen and records name the
// party by it.
constexpr const char* kAnn = RelayKit::ann;
constexpr const char* kBob = RelayKit::bob;

// Expected texts come from the same localized strings the screens use, so the tests compare
// against the keys' texts rather than fixed wording.
std::string text(std::string_view key) { return zt::ChatStrings::localizedString(key); }

// Opens the callee's screen when a call comes in, as a screen that answers calls would, or later.
struct Callee : kits::CallManagerDelegate {
    // Left empty because the callee only reacts to a call coming in; the tests read status changes
    // from the screens.
    void callSessionStatusChanged(const kits::CallSessionRef&, int, const std::optional<kits::MessagingError>&) override {}
    // The session is kept even when the screen is not opened at once, so a test can open it later
    // with open().
    void callSessionIncoming(const kits::CallSessionRef& session) override {
        incoming = session;
        if (opensAtOnce) open();
    }
    void open() {
        // Made with the incoming flag set, so the screen starts waiting with answer and reject;
        // the manager comes from locking the weak pointer.
        screen = CallViewController::initWithSessionIsIncoming(incoming, true, manager.lock());
        screen->view();  // off the window: the caller's screen is the one presented
    }
    // Weak, so the callee does not keep alive the manager it is registered with as a delegate.
    std::weak_ptr<kits::CallManager> manager;
    // Cleared by the test whose caller hangs up before the callee's screen exists.
    bool opensAtOnce = true;
    kits::CallSessionRef incoming;
    std::shared_ptr<CallViewController> screen;
};

// One party: the relay kit it logs in with, its call manager on scripted audio, and the callee
// that turns the manager's incoming calls into screens.
struct Side : RelayKit {
    std::shared_ptr<kits::CallManager> manager;
    std::shared_ptr<Callee> callee = std::make_shared<Callee>();
};

class CallEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The gateway is started before either side exists, since each side logs in through it
        // while being made.
        gateway_ = RelayKit::gateway();
        ASSERT_TRUE(gateway_->start());
        ann_ = side("ann", kAnn);
        bob_ = side("bob", kBob);
    }
    // The sides go first, so their kits and managers are released while the relay still runs;
    // draining the main loop then lets whatever they queued finish before the gateway is
    // destroyed.
    void TearDown() override {
        ann_ = {};
        bob_ = {};
        fnd::RunLoop::main().runUntilIdle();
        gateway_.reset();
    }

    Side side(const std::string& folder, const std::string& phone) {
        Side s;
        // Only the RelayKit part of the side is assigned here; the manager and callee are set up
        // after, on the client it brings.
        static_cast<RelayKit&>(s) = RelayKit::create(*gateway_, h_.folder / folder);
        s.manager = kits::CallManager::create(s.client, {std::make_shared<kits::ScriptedAudioInput>(),
                                                         std::make_shared<kits::ScriptedAudioOutput>()});
        s.callee->manager = s.manager;
        // Registered before logging in, so a call that arrives once the side is logged in already
        // finds its callee.
        s.manager->addDelegate(s.callee);
        // Logging in waits on the real run loop through wait, not on the manual clock.
        s.logIn(phone, wait);
        return s;
    }

    // Real time for the relay's replies; the manual clock stays where it is.
    static bool wait(const std::function<bool()>& done) { return fnd::RunLoop::main().runUntil(done, 10); }

    // Ann calls Bob; both screens are up and Bob's waits.
    std::shared_ptr<CallViewController> call(int type = kits::CallType::voice, const std::string& to = kBob) {
        std::optional<kits::MessagingError> error;
        // A call to an unknown party is not refused here: the error slot stays empty and the
        // refusal comes back from the relay later, as the refused-call test relies on.
        auto session = type == kits::CallType::video ? ann_.manager->asyncMakeVideoCall(to, 60, &error)
                                                     : ann_.manager->asyncMakeVoiceCall(to, 60, &error);
        EXPECT_FALSE(error);
        // Ann's screen goes through the harness, which presents it over its base screen; false
        // marks it outgoing.
        return h_.present(session, false, ann_.manager);
    }

    // The records posted so far, by the party they were written to.
    std::map<std::string, std::string> recordsByChatter() const {
        std::map<std::string, std::string> records;
        // Keyed by the party each record was written to, so Ann's record shows under Bob and Bob's
        // under Ann; a second record to the same party would replace the first.
        for (const auto& m : h_.records()) records[m->to] = m->firstBody()->text;
        return records;
    }

    // Its record list and close count take in both sides' screens, which is why the tests expect
    // two of each.
    CallScreenHarness h_;
    std::unique_ptr<sandbox::Gateway> gateway_;
    Side ann_;
    Side bob_;
};

TEST_F(CallEndToEnd, AnAnsweredCallTalksTicksAndLeavesARecordOnBothSidesWhenHungUp) {
    auto annScreen = call();
    // The caller shows connecting at once, before the relay has carried the call.
    EXPECT_EQ(annScreen->statusLabel()->text(), text("call.connecting"));
    ASSERT_TRUE(wait([&] { return bob_.callee->screen != nullptr; }));
    auto bobScreen = bob_.callee->screen;
    EXPECT_EQ(bobScreen->chatter(), kAnn);
    EXPECT_EQ(bobScreen->statusLabel()->text(), text("call.waiting"));

    bobScreen->answerAction();
    // Both timers exist only once each side has taken the answer, so waiting on them waits for the
    // relay to carry it.
    ASSERT_TRUE(wait([&] { return annScreen->timeTimer() && bobScreen->timeTimer(); }));
    EXPECT_EQ(annScreen->statusLabel()->text(), text("call.speak.direct"));
    EXPECT_EQ(bobScreen->statusLabel()->text(), text("call.speak.direct"));
    // After answering, the callee's answer button gives way to hang-up.
    EXPECT_EQ(bobScreen->hangupButton()->superview(), bobScreen->actionView());
    EXPECT_EQ(bobScreen->answerButton()->superview(), nullptr);

    // Five one-second steps of the manual clock give five ticks, shown as "00:5".
    for (int second = 0; second < 5; ++second) {
        h_.headless.advance(1);
        fnd::RunLoop::main().runUntil([] { return false; }, 0.02);  // the keep-alives cross on real time
    }
    EXPECT_EQ(annScreen->timeLabel()->text(), "00:5");
    EXPECT_EQ(bobScreen->timeLabel()->text(), "00:5");

    ASSERT_TRUE(h_.headless.tap(*annScreen->hangupButton()));
    // One record per side: Ann's from her hang-up and Bob's from his screen being told of it.
    ASSERT_TRUE(wait([&] { return h_.records().size() == 2; }));
    EXPECT_EQ(recordsByChatter(), (std::map<std::string, std::string>{{kBob, text("call.over")}, {kAnn, text("call.over")}}));
    // The screens close only once the manual clock has moved on, so the count is taken after one
    // more second.
    h_.headless.advance(1);
    EXPECT_EQ(h_.closes(), 2);
    EXPECT_EQ(h_.base->presentedViewController(), nullptr);
}

TEST_F(CallEndToEnd, AVideoCallShowsTheCallersCameraOnTheCalleesScreen) {
    auto annScreen = call(kits::CallType::video);
    ASSERT_TRUE(wait([&] { return bob_.callee->screen != nullptr; }));
    auto bobScreen = bob_.callee->screen;
    // A video call gives the callee's screen its picture view before answering.
    ASSERT_NE(bobScreen->openGLView(), nullptr);
    // One camera per screen; Ann's screen was made first, so hers is the first.
    ASSERT_EQ(h_.cameras().size(), 2u);
    const auto annCamera = h_.cameras()[0];
    ASSERT_TRUE(annCamera->push(352, 288, 384, 384));
    EXPECT_EQ(annScreen->cameraFeed()->framesHanded(), 0) << "not before the answer";

    bobScreen->answerAction();
    ASSERT_TRUE(wait([&] { return annScreen->timeTimer() && bobScreen->timeTimer(); }));
    // A frame is pushed again on every poll until one reaches Bob's view, since early frames may
    // come before the relay has set the call up.
    ASSERT_TRUE(wait([&] {
        annCamera->push(352, 288, 384, 384, false, annScreen->cameraFeed()->framesHanded());
        return bobScreen->openGLView()->framesShown() > 0;
    }));
    const auto picture = bobScreen->openGLView()->currentPicture();
    ASSERT_NE(picture, nullptr);
    // The camera's frames are 352 by 288; Bob's view shows them turned, 288 wide and 352 high.
    EXPECT_EQ(picture->size(), (gfx::Size{288, 352})) << "the picture stands upright";

    bobScreen->hangupAction();
    ASSERT_TRUE(wait([&] { return h_.records().size() == 2; }));
    // Hanging up from the callee's side still stops the caller's camera.
    EXPECT_FALSE(annCamera->isRunning());
}

TEST_F(CallEndToEnd, ARejectedCallLeavesTheRejectedRecordOnBothSides) {
    auto annScreen = call();
    ASSERT_TRUE(wait([&] { return bob_.callee->screen != nullptr; }));
    // Rejected straight away without answering, so neither side counts any call time.
    bob_.callee->screen->rejectAction();
    ASSERT_TRUE(wait([&] { return h_.records().size() == 2; }));
    EXPECT_EQ(recordsByChatter(),
              (std::map<std::string, std::string>{{kBob, text("call.rejected")}, {kAnn, text("call.rejected")}}));
    h_.headless.advance(1);
    EXPECT_EQ(h_.closes(), 2);
}

// The caller gives up before the callee's screen is up: the screen, opened on the ended call, writes
// the callee's record of it and closes rather than waiting.
TEST_F(CallEndToEnd, ACalleeScreenOpenedAfterTheCallerGaveUpRecordsItAndCloses) {
    bob_.callee->opensAtOnce = false;
    auto annScreen = call();
    // The call has reached Bob's manager, but no screen is up yet.
    ASSERT_TRUE(wait([&] { return bob_.callee->incoming != nullptr; }));
    annScreen->hangupAction();
    // Only Ann's record is written now; Bob's comes when his screen opens.
    ASSERT_TRUE(wait([&] { return bob_.callee->incoming->status == kits::CallStatus::ended && h_.records().size() == 1; }));

    bob_.callee->open();
    // The screen reads the ended status as it opens and shows the suspended state rather than
    // waiting.
    EXPECT_EQ(bob_.callee->screen->statusLabel()->text(), text("call.suspended"));
    EXPECT_EQ(recordsByChatter(), (std::map<std::string, std::string>{{kBob, text("call.cancel")}, {kAnn, text("call.cancel")}}));
    h_.headless.advance(1);
    EXPECT_EQ(h_.closes(), 2);
}

TEST_F(CallEndToEnd, ACallTheRelayRefusesFailsWithItsRecordAndAlert) {
    // The relay does not know this number and refuses the call after the request has gone out.
    auto annScreen = call(kits::CallType::voice, "no such user");
    ASSERT_TRUE(wait([&] { return !h_.records().empty(); }));
    // Only the caller writes a record, addressed to the number it tried.
    EXPECT_EQ(recordsByChatter(), (std::map<std::string, std::string>{{"no such user", text("call.failed")}}));
    EXPECT_EQ(annScreen->statusLabel()->text(), text("call.connectFailed"));
    ASSERT_NE(annScreen->failedAlert(), nullptr);
    // The alert's OK button closes the screen, and the close counts once a second has passed.
    ASSERT_TRUE(h_.headless.tapText(text("ok")));
    h_.headless.advance(1);
    EXPECT_EQ(h_.closes(), 1);
}

TEST_F(CallEndToEnd, TheChatsVideoEntryCallsItsChatterAndTheRecordLandsInThatChatAlone) {
    // The chat's video entry calls through the shared manager, so it is set to Ann's here and
    // cleared at the end so later tests do not see it.
    kits::CallManager::setShared(ann_.manager);
    auto withBob = std::make_shared<zt::ChatViewController>(kBob, kits::ImConversationType::chat, ann_.client);
    // A second chat with a third party shows that the record goes only to the chat with the
    // callee.
    auto withCarol = std::make_shared<zt::ChatViewController>("13800000003", kits::ImConversationType::chat, ann_.client);
    withBob->view();
    withCarol->view();
    // The toolbar's more panel, cast to the chat's own kind, is passed to the entry as a tap on it
    // would pass it.
    auto& more = dynamic_cast<zt::ChatBarMoreView&>(*withBob->chatToolBar()->moreView());
    withBob->moreViewVideoCallAction(more);

    ASSERT_TRUE(wait([&] { return bob_.callee->screen != nullptr; }));
    const auto session = ann_.manager->currentSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->type, kits::CallType::video);
    EXPECT_EQ(session->remoteUsername, kBob);
    // The entry starts the call without a screen in the harness, so the test presents one on the
    // manager's current session.
    auto annScreen = h_.present(session, false, ann_.manager);
    bob_.callee->screen->answerAction();
    ASSERT_TRUE(wait([&] { return annScreen->timeTimer() != nullptr; }));
    h_.headless.advance(1);
    annScreen->hangupAction();
    // The record becomes the chat's second row; the wait covers the relay carrying the end back.
    ASSERT_TRUE(wait([&] { return withBob->dataSource().size() == 2; }));
    const auto record = withBob->dataSource().modelAt(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->content, text("call.over"));
    // Written by Ann's side, so it shows as sent by her.
    EXPECT_TRUE(record->isSender);
    EXPECT_EQ(withCarol->dataSource().size(), 0u);
    // The kit kept the record, named and dated, in the conversation with Bob.
    const auto stored = ann_.client->conversationForChatter(kBob, kits::ImConversationType::chat)->latestMessage();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->messageId.empty());
    EXPECT_GT(stored->timestamp, 0);
    kits::CallManager::setShared(nullptr);
}

}  // namespace
