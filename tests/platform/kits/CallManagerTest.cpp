// The call service without a relay that carries calls: what it refuses before anything is sent,
// a call the transport cannot place, and offers from the other party with and without a media port.
// (Calls through the relay, end to end, are in tests/sandbox/CallTest.cpp.)

#include "platform/foundation/RunLoop.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/call/CallManager.h"
#include "platform/kits/im/ImClient.h"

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
        client_ = kits::ImClient::create(std::make_shared<kits::DetachedImTransport>(), root_);
        calls_ = kits::CallManager::create(client_, {std::make_shared<kits::ScriptedAudioInput>(),
                                                     std::make_shared<kits::ScriptedAudioOutput>()});
        calls_->addDelegate(events_);
    }
    void TearDown() override {
        calls_.reset();
        client_.reset();
        fnd::RunLoop::main().runUntilIdle();
        fs::remove_all(root_);
    }

    fs::path root_;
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

TEST_F(CallManagerTest, ACallTheTransportCannotPlaceEndsWithReasonZeroAndTheError) {
    ASSERT_FALSE(client_->loginWithUsername("13800000001"));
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
    // Through the chat kit, as the relay would hand it on.
    client_->transportDidReceiveCallSignal({"c1", "offer", "13800000001", 1, 0, 0});
    EXPECT_TRUE(events_->incoming.empty());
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

}  // namespace
