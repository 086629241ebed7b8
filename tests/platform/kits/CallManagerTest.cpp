// The call service over a relay played by the test, on the manual clock: what it refuses before
// anything is sent, the steps it sends and takes, steps that cross the relay's reply to an offer,
// the time-outs of both sides, answers it cannot use, offers repeated, and failures of the relay.
// (Calls through the real relay, end to end, with sound and pictures, are in
// tests/sandbox/CallTest.cpp.)

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/call/CallManager.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ScriptedImTransport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Events : kits::CallManagerDelegate {
    void callSessionStatusChanged(const kits::CallSessionRef& session, int reason,
                                  const std::optional<kits::MessagingError>& error) override {
        changes.push_back({session->status, reason, error ? error->code : -1});
    }
    void callSessionIncoming(const kits::CallSessionRef& session) override { incoming.push_back(session); }
    struct Change {
        int status, reason, errorCode;
    };
    std::vector<Change> changes;
    std::vector<kits::CallSessionRef> incoming;
};

class CallManagerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zitong-calls-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fnd::setClock(clock_);
        client_ = kits::ImClient::create(transport_, root_);
        calls_ = kits::CallManager::create(client_, {std::make_shared<kits::ScriptedAudioInput>(),
                                                     std::make_shared<kits::ScriptedAudioOutput>()});
        calls_->addDelegate(events_);
    }
    void TearDown() override {
        calls_.reset();
        client_.reset();
        fnd::RunLoop::main().runUntilIdle();
        fnd::setClock(nullptr);
        fs::remove_all(root_);
    }

    // The port our side named in its last step.
    std::string ourPort() const {
        const auto& step = transport_->callSteps.back();
        return step.substr(step.rfind(' ') + 1);
    }

    fs::path root_;
    std::shared_ptr<fnd::ManualClock> clock_ = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<kits::ScriptedImTransport> transport_ = std::make_shared<kits::ScriptedImTransport>();
    std::shared_ptr<kits::ImClient> client_;
    std::shared_ptr<kits::CallManager> calls_;
    std::shared_ptr<Events> events_ = std::make_shared<Events>();
};

TEST_F(CallManagerTest, RefusesCallsWithoutALoginToOneselfAndStepsOfUnknownCalls) {
    std::optional<kits::MessagingError> error;
    EXPECT_FALSE(calls_->asyncMakeVoiceCall("13800000002", 30, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kits::MessagingErrorCode::notLoggedIn);

    ASSERT_FALSE(client_->loginWithUsername("13800000001"));
    EXPECT_FALSE(calls_->asyncMakeVideoCall("13800000001", 30, &error));
    ASSERT_TRUE(error);
    EXPECT_FALSE(calls_->asyncMakeVideoCall("", 30, &error));
    ASSERT_TRUE(error);

    for (const auto& failed : {calls_->asyncAnswerCall("nothing"), calls_->asyncEndCall("nothing", 3), calls_->markCallSession("nothing", true)}) {
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->code, kits::CallErrorCode::noSession);
    }
    EXPECT_EQ(calls_->getVideoStats("nothing").videoWidth, 0);
    // A frame with no call under way goes nowhere.
    std::vector<std::uint8_t> frame(352 * 288 * 3 / 2);
    calls_->processPreviewData(frame.data(), frame.size(), 352, 288);
    EXPECT_TRUE(events_->changes.empty());
}

TEST_F(CallManagerTest, ACallTheRelayCannotPlaceEndsWithReasonZeroAndTheError) {
    ASSERT_FALSE(client_->loginWithUsername("13800000001"));
    transport_->callStepError = kits::MessagingError{kits::MessagingErrorCode::noConnection, "no connection"};
    std::optional<kits::MessagingError> error;
    auto session = calls_->asyncMakeVoiceCall("13800000002", 30, &error);
    ASSERT_TRUE(session);
    EXPECT_FALSE(error);
    EXPECT_EQ(calls_->currentSession(), session);
    // Busy with that one.
    EXPECT_FALSE(calls_->asyncMakeVoiceCall("13800000003", 30, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kits::CallErrorCode::busy);

    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(events_->changes.size(), 1u);
    EXPECT_EQ(events_->changes[0].status, kits::CallStatus::ended);
    EXPECT_EQ(events_->changes[0].reason, kits::CallEndReason::failure);
    EXPECT_EQ(events_->changes[0].errorCode, kits::MessagingErrorCode::noConnection);
    EXPECT_FALSE(calls_->currentSession());
}

TEST_F(CallManagerTest, AnOfferRingsOnlyWithAMediaPortAndAnAnswerThatFailsEndsTheCall) {
    ASSERT_FALSE(client_->loginWithUsername("13800000002"));
    transport_->callStepError = kits::MessagingError{kits::MessagingErrorCode::noConnection, "no connection"};
    // Through the chat kit, as the relay would hand it on.
    client_->transportDidReceiveCallSignal({"c1", "offer", "13800000001", 1, 0, 0});
    EXPECT_TRUE(events_->incoming.empty());
    EXPECT_EQ(transport_->callSteps, std::vector<std::string>{"end c1 0"});
    client_->transportDidReceiveCallSignal({"c2", "offer", "13800000001", 1, 0, 40000});
    ASSERT_EQ(events_->incoming.size(), 1u);
    auto session = events_->incoming[0];
    EXPECT_EQ(session->sessionId, "c2");
    EXPECT_EQ(session->type, kits::CallType::video);
    EXPECT_EQ(session->status, kits::CallStatus::ringing);
    // Steps of other calls change nothing.
    client_->transportDidReceiveCallSignal({"c9", "end", "13800000001", 0, 3, 0});
    EXPECT_EQ(session->status, kits::CallStatus::ringing);

    ASSERT_FALSE(calls_->asyncAnswerCall("c2"));
    EXPECT_TRUE(calls_->asyncAnswerCall("c2"));  // answering already
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(events_->changes.size(), 1u);
    EXPECT_EQ(events_->changes[0].status, kits::CallStatus::ended);
    EXPECT_EQ(events_->changes[0].errorCode, kits::MessagingErrorCode::noConnection);
}

TEST_F(CallManagerTest, OutgoingCallIsOfferedWithItsPortAcceptedOnTheAnswerAndHungUp) {
    ASSERT_FALSE(client_->loginWithUsername("13800000001"));
    std::optional<kits::MessagingError> error;
    auto session = calls_->asyncMakeVideoCall("13800000002", 30, &error);
    ASSERT_TRUE(session);
    ASSERT_EQ(transport_->callSteps.size(), 1u);
    EXPECT_EQ(transport_->callSteps[0].rfind("offer 13800000002 1 ", 0), 0u);
    EXPECT_GT(std::stoi(ourPort()), 0);
    fnd::RunLoop::main().runUntilIdle();  // the relay names it "call1"

    transport_->receiveCallSignal({"call1", "answer", "13800000002", 0, 0, 40000});
    EXPECT_EQ(session->status, kits::CallStatus::accepted);
    EXPECT_EQ(session->connectType, kits::CallConnectType::direct);
    ASSERT_EQ(events_->changes.size(), 1u);
    EXPECT_EQ(events_->changes[0].status, kits::CallStatus::accepted);
    EXPECT_FALSE(calls_->markCallSession(session->sessionId, true));

    // Hung up: the relay is told, the media stop at once, the status comes on the next pass.
    EXPECT_FALSE(calls_->asyncEndCall(session->sessionId, kits::CallEndReason::hangup));
    EXPECT_EQ(transport_->callSteps.back(), "end call1 3");
    EXPECT_EQ(session->status, kits::CallStatus::ended);
    EXPECT_EQ(events_->changes.size(), 1u);
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(events_->changes.size(), 2u);
    EXPECT_EQ(events_->changes[1].status, kits::CallStatus::ended);
    EXPECT_EQ(events_->changes[1].reason, kits::CallEndReason::hangup);
    // No call: the other party's late steps change nothing.
    transport_->receiveCallSignal({"call1", "end", "13800000002", 0, 3, 0});
    EXPECT_EQ(events_->changes.size(), 2u);
}

TEST_F(CallManagerTest, StepsThatComeBeforeTheRelayNamesTheOfferWaitForTheName) {
    ASSERT_FALSE(client_->loginWithUsername("13800000001"));
    std::optional<kits::MessagingError> error;
    auto answered = calls_->asyncMakeVoiceCall("13800000002", 30, &error);
    ASSERT_TRUE(answered);
    // The callee was quicker than the relay's reply to our offer.
    transport_->receiveCallSignal({"call1", "answer", "13800000002", 0, 0, 40000});
    EXPECT_EQ(answered->status, kits::CallStatus::connecting);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(answered->status, kits::CallStatus::accepted);
    ASSERT_FALSE(calls_->asyncEndCall(answered->sessionId, kits::CallEndReason::hangup));
    fnd::RunLoop::main().runUntilIdle();

    // Ended here before the relay named it: the end goes once the name is known.
    auto cancelled = calls_->asyncMakeVoiceCall("13800000002", 30, &error);
    ASSERT_TRUE(cancelled);
    ASSERT_FALSE(calls_->asyncEndCall(cancelled->sessionId, kits::CallEndReason::hangup));
    EXPECT_EQ(transport_->callSteps.back().rfind("offer ", 0), 0u);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport_->callSteps.back(), "end call2 3");
    EXPECT_EQ(events_->changes.back().status, kits::CallStatus::ended);
    EXPECT_EQ(events_->changes.back().reason, kits::CallEndReason::hangup);
}

TEST_F(CallManagerTest, UnansweredOfferEndsWithReasonFiveAtItsTimeOutAndNotBefore) {
    ASSERT_FALSE(client_->loginWithUsername("13800000001"));
    std::optional<kits::MessagingError> error;
    auto session = calls_->asyncMakeVoiceCall("13800000002", 30, &error);
    ASSERT_TRUE(session);
    fnd::RunLoop::main().advance(29.9);
    EXPECT_TRUE(events_->changes.empty());
    EXPECT_EQ(transport_->callSteps.size(), 1u);
    fnd::RunLoop::main().advance(0.1);
    EXPECT_EQ(transport_->callSteps.back(), "end call1 5");
    ASSERT_EQ(events_->changes.size(), 1u);
    EXPECT_EQ(events_->changes[0].status, kits::CallStatus::ended);
    EXPECT_EQ(events_->changes[0].reason, kits::CallEndReason::noAnswer);

    // An answered call has no time-out.
    auto answered = calls_->asyncMakeVoiceCall("13800000002", 5, &error);
    ASSERT_TRUE(answered);
    fnd::RunLoop::main().runUntilIdle();
    transport_->receiveCallSignal({"call2", "answer", "13800000002", 0, 0, 40000});
    // Past its time-out (but short of peerGoneSeconds: no media come here).
    fnd::RunLoop::main().advance(kits::CallManager::peerGoneSeconds - 1);
    EXPECT_EQ(answered->status, kits::CallStatus::accepted);
    EXPECT_EQ(transport_->callSteps.back().rfind("offer ", 0), 0u);
}

TEST_F(CallManagerTest, AnOfferNoOneAnswersStopsRingingAsUnansweredAndFreesTheKit) {
    ASSERT_FALSE(client_->loginWithUsername("13800000002"));
    // An offer whose caller says nothing more.
    transport_->receiveCallSignal({"c1", "offer", "13800000001", 0, 0, 40000});
    ASSERT_EQ(events_->incoming.size(), 1u);
    const auto ringing = events_->incoming[0];
    fnd::RunLoop::main().advance(kits::CallManager::ringSeconds - 0.1);
    EXPECT_EQ(ringing->status, kits::CallStatus::ringing);
    EXPECT_TRUE(transport_->callSteps.empty());
    fnd::RunLoop::main().advance(0.1);
    EXPECT_EQ(ringing->status, kits::CallStatus::ended);
    EXPECT_EQ(transport_->callSteps, std::vector<std::string>{"end c1 5"});
    ASSERT_EQ(events_->changes.size(), 1u);
    EXPECT_EQ(events_->changes[0].status, kits::CallStatus::ended);
    EXPECT_EQ(events_->changes[0].reason, kits::CallEndReason::noAnswer);
    EXPECT_EQ(events_->changes[0].errorCode, -1);
    EXPECT_FALSE(calls_->currentSession());

    // The kit is free again: the next offer rings, and one answered before its time goes on past it.
    transport_->receiveCallSignal({"c2", "offer", "13800000001", 0, 0, 40000});
    ASSERT_EQ(events_->incoming.size(), 2u);
    fnd::RunLoop::main().advance(kits::CallManager::ringSeconds - 5);
    ASSERT_FALSE(calls_->asyncAnswerCall("c2"));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(events_->incoming[1]->status, kits::CallStatus::accepted);
    fnd::RunLoop::main().advance(5 + 1);  // past the ring's end, short of peerGoneSeconds
    EXPECT_EQ(events_->incoming[1]->status, kits::CallStatus::accepted);
    EXPECT_EQ(transport_->callSteps.back().rfind("answer c2 ", 0), 0u) << "nothing ended it";
}

TEST_F(CallManagerTest, AnAnswerNamingNoUsablePortEndsTheCallAsFailed) {
    ASSERT_FALSE(client_->loginWithUsername("13800000001"));
    // Our own port would have us talk to ourselves: our keep-alives would count as the other party's.
    int offers = 0;
    for (const std::string port : {"0", "-1", "70000", "own"}) {
        SCOPED_TRACE(port);
        events_->changes.clear();
        std::optional<kits::MessagingError> error;
        auto session = calls_->asyncMakeVoiceCall("13800000002", 30, &error);
        ASSERT_TRUE(session);
        const int named = port == "own" ? std::stoi(ourPort()) : std::stoi(port);
        fnd::RunLoop::main().runUntilIdle();
        const std::string callId = "call" + std::to_string(++offers);
        transport_->receiveCallSignal({callId, "answer", "13800000002", 0, 0, named});
        EXPECT_EQ(session->status, kits::CallStatus::ended);
        EXPECT_EQ(transport_->callSteps.back(), "end " + callId + " 0");
        ASSERT_EQ(events_->changes.size(), 1u);
        EXPECT_EQ(events_->changes[0].reason, kits::CallEndReason::failure);
        EXPECT_EQ(events_->changes[0].errorCode, kits::CallErrorCode::mediaFailed);
        EXPECT_FALSE(calls_->currentSession());
        transport_->callSteps.clear();
    }
}

// The caller's port is held to the answer's rule before anything rings: the caller is told the call
// ended with reason 0, as for an unusable answer, and is never told it was answered.
TEST_F(CallManagerTest, AnOfferNamingNoUsablePortIsRefusedBeforeItRings) {
    ASSERT_FALSE(client_->loginWithUsername("13800000002"));
    int n = 0;
    for (const int port : {0, -1, 65536, 70000, 1 << 30}) {
        SCOPED_TRACE(port);
        const std::string callId = "c" + std::to_string(++n);
        transport_->receiveCallSignal({callId, "offer", "13800000001", 0, 0, port});
        EXPECT_TRUE(events_->incoming.empty()) << "it never rings";
        EXPECT_FALSE(calls_->currentSession());
        EXPECT_EQ(transport_->callSteps, std::vector<std::string>{"end " + callId + " 0"});
        EXPECT_TRUE(events_->changes.empty());
        transport_->callSteps.clear();
    }
    // The highest port there is rings, and its answer goes out.
    transport_->receiveCallSignal({"top", "offer", "13800000001", 0, 0, 65535});
    ASSERT_EQ(events_->incoming.size(), 1u);
    ASSERT_FALSE(calls_->asyncAnswerCall("top"));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(events_->incoming[0]->status, kits::CallStatus::accepted);
    EXPECT_EQ(transport_->callSteps.at(0).rfind("answer top ", 0), 0u);
}

TEST_F(CallManagerTest, AnOfferOfTheCallUnderWayIsIgnoredAndOnlyAnotherCallsOfferIsRefused) {
    ASSERT_FALSE(client_->loginWithUsername("13800000002"));
    transport_->receiveCallSignal({"c1", "offer", "13800000001", 0, 0, 40000});
    ASSERT_EQ(events_->incoming.size(), 1u);
    const auto session = events_->incoming[0];
    // Repeated while it rings and once it is under way: nothing is sent, nothing changes.
    transport_->receiveCallSignal({"c1", "offer", "13800000001", 0, 0, 40001});
    EXPECT_TRUE(transport_->callSteps.empty());
    EXPECT_EQ(session->status, kits::CallStatus::ringing);
    ASSERT_FALSE(calls_->asyncAnswerCall("c1"));
    fnd::RunLoop::main().runUntilIdle();
    transport_->receiveCallSignal({"c1", "offer", "13800000001", 0, 0, 40001});
    EXPECT_EQ(transport_->callSteps.size(), 1u);  // the answer
    EXPECT_EQ(session->status, kits::CallStatus::accepted);
    EXPECT_EQ(events_->incoming.size(), 1u);
    // Another call's offer is refused as busy.
    transport_->receiveCallSignal({"c2", "offer", "13800000003", 0, 0, 40002});
    EXPECT_EQ(transport_->callSteps.back(), "end c2 5");
    EXPECT_EQ(session->status, kits::CallStatus::accepted);
    ASSERT_FALSE(calls_->asyncEndCall("c1", kits::CallEndReason::hangup));
    fnd::RunLoop::main().runUntilIdle();

    // Our own call offered back to us, once the relay has named it.
    std::optional<kits::MessagingError> error;
    auto outgoing = calls_->asyncMakeVoiceCall("13800000001", 30, &error);
    ASSERT_TRUE(outgoing);
    fnd::RunLoop::main().runUntilIdle();
    const auto steps = transport_->callSteps.size();
    transport_->receiveCallSignal({"call1", "offer", "13800000001", 0, 0, 40003});
    EXPECT_EQ(transport_->callSteps.size(), steps);
    EXPECT_EQ(outgoing->status, kits::CallStatus::connecting);
}

}  // namespace
