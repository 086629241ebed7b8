// Two chat kits call each other through the sandbox's messaging relay, the media going between them
// over loopback UDP: ringing, answer, a tone heard on the other side, silence, hang-up, and every
// way a call can end (reject, cancel, time-out, the other party gone, a ring no one ends, the
// relay's own end of a call no one answered, on its steady clock), an answered call the relay
// forgets once both parties have vanished, an offer that waited while the callee was away, plus
// a video call whose pictures reach the other side's display view. The time-outs and the other
// party's silence run on the manual clocks; what crosses the sockets is waited for.

#include "sandbox/Gateway.h"
#include "sandbox/relay/Relay.h"
#include "sandbox/support/RelayKits.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonInteger.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/call/CallManager.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/RelayImTransport.h"

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <numbers>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using zt::testing::RelayKit;

constexpr const char* kAnn = RelayKit::ann;
constexpr const char* kBob = RelayKit::bob;
constexpr const char* kPassword = RelayKit::password;

struct StatusChange {
    kits::CallSessionRef session;
    int status;
    int reason;
    std::optional<kits::MessagingError> error;
};

struct CallEvents : kits::CallManagerDelegate {
    void callSessionStatusChanged(const kits::CallSessionRef& session, int reason,
                                  const std::optional<kits::MessagingError>& error) override {
        changes.push_back({session, session->status, reason, error});
    }
    void callSessionIncoming(const kits::CallSessionRef& session) override { incoming.push_back(session); }

    bool reached(int status) const {
        return std::any_of(changes.begin(), changes.end(), [&](const auto& c) { return c.status == status; });
    }

    std::vector<StatusChange> changes;
    std::vector<kits::CallSessionRef> incoming;
};

// The remote pictures as the display view would get them.
struct PictureSink : kits::CallVideoSink {
    void callVideoFrameArrived(const kits::CallVideoFrame& frame) override {
        {
            std::lock_guard lock(mutex);
            ++count;
            width = frame.width;
            height = frame.height;
            // Mean luma of the left and the right half.
            double left = 0, right = 0;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x)
                    (x < frame.width / 2 ? left : right) += frame.y[y * frame.yStride + x];
            const double half = frame.width / 2.0 * frame.height;
            leftLuma = left / half;
            rightLuma = right / half;
        }
        // A view takes a moment to draw what it has been given.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int frames() const {
        std::lock_guard lock(mutex);
        return count;
    }
    mutable std::mutex mutex;
    int count = 0;
    int width = 0;
    int height = 0;
    double leftLuma = 0;
    double rightLuma = 0;
};

// A user of the relay over plain HTTP, for steps no kit sends, or not then. Its log-in ends the
// session of that user's kit.
struct RawParty {
    RawParty(const std::string& baseUrl, const std::string& user) : http(baseUrl) {
        http.set_read_timeout(60);  // as long as the kit gives a request
        auto login = http.Post("/im/login", Json{{"username", user}, {"password", kPassword}}.dump(), "application/json");
        if (login && login->status == 200)
            auth = {{"Authorization", "Bearer " + fnd::jsonFieldOr<std::string>(Json::parse(login->body, nullptr, false), "token", "")}};
    }
    // The id of a voice call offered to `to`; empty when the relay refused it.
    std::string offer(const std::string& to) {
        auto reply = http.Post("/im/calls", auth, Json{{"to", to}, {"callType", 0}, {"port", 40000}}.dump(), "application/json");
        return reply && reply->status == 200 ? fnd::jsonFieldOr<std::string>(Json::parse(reply->body, nullptr, false), "callId", "") : "";
    }
    // The HTTP status of a step of the call.
    int step(const std::string& callId, const Json& body) {
        auto reply = http.Post("/im/calls/" + callId, auth, body.dump(), "application/json");
        return reply ? reply->status : -1;
    }
    // One poll, which the relay holds for `wait` seconds while it has nothing to give; its events
    // are kept. A held poll whose wait is over is answered by the relay's sweep, which first ends
    // the calls that are due: once it is answered, that sweep has run.
    void poll(double wait = 0) {
        auto reply = http.Get("/im/poll?cursor=" + std::to_string(cursor) + "&wait=" + std::to_string(wait), auth);
        if (reply && reply->status == 200) {
            const Json page = Json::parse(reply->body, nullptr, false);
            cursor = fnd::jsonFieldOr<std::int64_t>(page, "cursor", cursor);
            if (const auto list = page.find("events"); list != page.end() && list->is_array())
                events.insert(events.end(), list->begin(), list->end());
        }
    }
    // The end of the call among the events polled so far (one poll more first).
    std::optional<Json> endOf(const std::string& callId) {
        poll();
        for (const auto& event : events)
            if (fnd::jsonFieldOr<std::string>(event, "callId", "") == callId && fnd::jsonFieldOr<std::string>(event, "action", "") == "end")
                return event;
        return std::nullopt;
    }

    httplib::Client http;
    httplib::Headers auth;
    std::int64_t cursor = 0;
    std::vector<Json> events;
};

struct Party : RelayKit {
    std::shared_ptr<kits::ScriptedAudioInput> microphone = std::make_shared<kits::ScriptedAudioInput>();
    std::shared_ptr<kits::ScriptedAudioOutput> speaker = std::make_shared<kits::ScriptedAudioOutput>();
    std::shared_ptr<kits::CallManager> calls;
    std::shared_ptr<CallEvents> events = std::make_shared<CallEvents>();
};

std::vector<std::int16_t> tone(double hertz, double seconds, double amplitude = 8000) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kits::AmrCodec::sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / kits::AmrCodec::sampleRate));
    return samples;
}

double rms(std::span<const std::int16_t> samples) {
    double sum = 0;
    for (auto s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The frequency of the longest stretch of sound (20 ms blocks above a quiet level), by its upward
// zero crossings, interpolated between samples.
double frequencyOfSound(const std::vector<std::int16_t>& samples) {
    constexpr std::size_t block = kits::AmrCodec::samplesPerFrame;
    std::size_t bestStart = 0, bestLength = 0, start = 0, length = 0;
    for (std::size_t at = 0; at + block <= samples.size(); at += block) {
        if (rms(std::span(samples).subspan(at, block)) > 1000) {
            if (length == 0) start = at;
            length += block;
            if (length > bestLength) bestStart = start, bestLength = length;
        } else {
            length = 0;
        }
    }
    // The decoder's first frames are still settling.
    const std::size_t from = bestStart + 2 * block, to = bestStart + bestLength;
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = double(i - 1) + double(-samples[i - 1]) / double(samples[i] - samples[i - 1]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * kits::AmrCodec::sampleRate / (last - first) : 0;
}

class CallTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zitong-call-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        gateway_ = RelayKit::gateway();
        ASSERT_TRUE(gateway_->start());
        ann_ = makeParty("ann", kAnn);
        bob_ = makeParty("bob", kBob);
        ASSERT_TRUE(ann_.client->isLoggedIn() && bob_.client->isLoggedIn());
        // Logged in: from here the call's timers run on the test's clock.
        clock_ = std::make_shared<fnd::ManualClock>();
        fnd::setClock(clock_);
    }

    void TearDown() override {
        ann_ = {};
        bob_ = {};
        fnd::RunLoop::main().runUntilIdle();
        fnd::setClock(nullptr);
        gateway_.reset();
        fs::remove_all(root_);
    }

    Party makeParty(const std::string& folder, const std::string& phone) {
        Party party;
        static_cast<RelayKit&>(party) = RelayKit::create(*gateway_, root_ / folder);
        party.calls = kits::CallManager::create(party.client, {party.microphone, party.speaker});
        party.calls->addDelegate(party.events);
        party.logIn(phone, wait);
        return party;
    }

    // Waits (at most 10 s) for what other threads bring: relay answers or media packets.
    static bool wait(const std::function<bool()>& done) {
        for (int i = 0; i < 1000; ++i)
            if (fnd::RunLoop::main().runUntil(done, 0.01)) return true;
        return false;
    }

    // Ann calls Bob and Bob answers: both sides under way.
    std::pair<kits::CallSessionRef, kits::CallSessionRef> connect(int type) {
        std::optional<kits::MessagingError> error;
        auto outgoing = type == kits::CallType::video ? ann_.calls->asyncMakeVideoCall(kBob, 30, &error)
                                                      : ann_.calls->asyncMakeVoiceCall(kBob, 30, &error);
        EXPECT_FALSE(error);
        EXPECT_TRUE(wait([&] { return !bob_.events->incoming.empty(); }));
        if (!outgoing || bob_.events->incoming.empty()) return {};
        auto incoming = bob_.events->incoming.back();
        EXPECT_FALSE(bob_.calls->asyncAnswerCall(incoming->sessionId));
        EXPECT_TRUE(wait([&] { return ann_.events->reached(kits::CallStatus::accepted) && bob_.events->reached(kits::CallStatus::accepted); }));
        return {outgoing, incoming};
    }

    // What Bob hears while Ann says `said`, until `done` says it is enough. Each step her microphone
    // gives 20 ms and his speaker takes 20 ms, as the devices do: a second handed over at once would
    // be a stall delivered late, which the receiver does not keep as delay.
    std::vector<std::int16_t> listen(const std::vector<std::int16_t>& said,
                                     const std::function<bool(const std::vector<std::int16_t>&)>& done) {
        constexpr std::size_t frame = kits::AmrCodec::samplesPerFrame;
        std::vector<std::int16_t> heard;
        std::size_t at = 0;
        wait([&] {
            if (at < said.size()) {
                const std::size_t n = std::min(frame, said.size() - at);
                EXPECT_TRUE(ann_.microphone->feed(std::span(said).subspan(at, n)));
                at += n;
            }
            bob_.speaker->pull(frame);
            heard = bob_.speaker->allSamples();
            return at >= said.size() && done(heard);
        });
        return heard;
    }

    fs::path root_;
    std::unique_ptr<sandbox::Gateway> gateway_;
    std::shared_ptr<fnd::ManualClock> clock_;
    Party ann_;
    Party bob_;
};

std::size_t loudSamples(const std::vector<std::int16_t>& samples) {
    std::size_t n = 0;
    for (std::size_t at = 0; at + 160 <= samples.size(); at += 160)
        if (rms(std::span(samples).subspan(at, 160)) > 1000) n += 160;
    return n;
}

TEST_F(CallTest, VoiceCallRingsIsAnsweredCarriesAToneIsSilencedAndHungUp) {
    std::optional<kits::MessagingError> error;
    auto outgoing = ann_.calls->asyncMakeVoiceCall(kBob, 30, &error);
    ASSERT_TRUE(outgoing);
    EXPECT_FALSE(error);
    EXPECT_EQ(outgoing->status, kits::CallStatus::connecting);
    EXPECT_EQ(outgoing->remoteUsername, kBob);

    ASSERT_TRUE(wait([&] { return !bob_.events->incoming.empty(); }));
    auto incoming = bob_.events->incoming[0];
    EXPECT_EQ(incoming->status, kits::CallStatus::ringing);
    EXPECT_EQ(incoming->remoteUsername, kAnn);
    EXPECT_EQ(incoming->type, kits::CallType::voice);

    ASSERT_FALSE(bob_.calls->asyncAnswerCall(incoming->sessionId));
    ASSERT_TRUE(wait([&] { return ann_.events->reached(kits::CallStatus::accepted) && bob_.events->reached(kits::CallStatus::accepted); }));
    EXPECT_EQ(outgoing->connectType, kits::CallConnectType::direct);
    EXPECT_EQ(incoming->connectType, kits::CallConnectType::direct);
    EXPECT_FALSE(ann_.events->changes[0].error);

    // A 1 kHz tone from Ann's microphone comes out of Bob's speaker at 1 kHz.
    const auto heard = listen(tone(1000, 1.0), [](const auto& samples) { return loudSamples(samples) >= 6400; });
    EXPECT_NEAR(frequencyOfSound(heard), 1000, 20);

    // Silenced, Ann's 1 kHz tone no longer reaches Bob; once she speaks again, her 2 kHz tone does.
    const std::size_t before = heard.size();
    ASSERT_FALSE(ann_.calls->markCallSession(outgoing->sessionId, true));
    listen(tone(1000, 1.0), [](const auto&) { return true; });
    ASSERT_FALSE(ann_.calls->markCallSession(outgoing->sessionId, false));
    const auto later = listen(tone(2000, 1.0), [&](const auto& samples) {
        return samples.size() > before && loudSamples({samples.begin() + static_cast<std::ptrdiff_t>(before), samples.end()}) >= 6400;
    });
    const std::vector<std::int16_t> afterMute(later.begin() + static_cast<std::ptrdiff_t>(before), later.end());
    EXPECT_NEAR(frequencyOfSound(afterMute), 2000, 40);
    // Only the 2 kHz second and what was still to come of the first, nothing of the silenced one.
    EXPECT_LE(loudSamples(afterMute), std::size_t{8000} + (std::size_t{8000} - std::min<std::size_t>(loudSamples(heard), 8000)));

    // Bob hangs up: both sides end with reason 3.
    ASSERT_FALSE(bob_.calls->asyncEndCall(incoming->sessionId, kits::CallEndReason::hangup));
    ASSERT_TRUE(wait([&] { return ann_.events->reached(kits::CallStatus::ended) && bob_.events->reached(kits::CallStatus::ended); }));
    EXPECT_EQ(ann_.events->changes.back().reason, kits::CallEndReason::hangup);
    EXPECT_EQ(bob_.events->changes.back().reason, kits::CallEndReason::hangup);
    EXPECT_FALSE(ann_.events->changes.back().error);
    EXPECT_EQ(outgoing->status, kits::CallStatus::ended);
    EXPECT_EQ(incoming->status, kits::CallStatus::ended);
    EXPECT_FALSE(ann_.calls->currentSession());
    // An ended call is no longer known.
    EXPECT_TRUE(bob_.calls->asyncEndCall(incoming->sessionId, kits::CallEndReason::hangup));
    EXPECT_TRUE(ann_.calls->markCallSession(outgoing->sessionId, true));
}

// A call ended before it was answered: who ends it, and how, gives both sides the reason.
TEST_F(CallTest, UnansweredCallsEndWithTheirReasonOnBothSides) {
    struct Case {
        const char* name;
        bool calleeEnds;
        int reason;
    };
    for (const Case& c : {Case{"rejected", true, kits::CallEndReason::reject}, Case{"cancelled", false, kits::CallEndReason::hangup}}) {
        SCOPED_TRACE(c.name);
        ann_.events->changes.clear();
        bob_.events->changes.clear();
        bob_.events->incoming.clear();
        std::optional<kits::MessagingError> error;
        auto outgoing = ann_.calls->asyncMakeVoiceCall(kBob, 30, &error);
        ASSERT_TRUE(outgoing);
        ASSERT_TRUE(wait([&] { return !bob_.events->incoming.empty(); }));
        auto incoming = bob_.events->incoming[0];
        if (c.calleeEnds)
            ASSERT_FALSE(bob_.calls->asyncEndCall(incoming->sessionId, c.reason));
        else
            ASSERT_FALSE(ann_.calls->asyncEndCall(outgoing->sessionId, c.reason));
        ASSERT_TRUE(wait([&] { return !ann_.events->changes.empty() && !bob_.events->changes.empty(); }));
        for (const auto* events : {ann_.events.get(), bob_.events.get()}) {
            ASSERT_EQ(events->changes.size(), 1u);
            EXPECT_EQ(events->changes[0].status, kits::CallStatus::ended);
            EXPECT_EQ(events->changes[0].reason, c.reason);
            EXPECT_FALSE(events->changes[0].error);
        }
    }
}

TEST_F(CallTest, UnansweredCallEndsAfterItsTimeOutWithReasonFive) {
    std::optional<kits::MessagingError> error;
    auto outgoing = ann_.calls->asyncMakeVoiceCall(kBob, 20, &error);
    ASSERT_TRUE(outgoing);
    ASSERT_TRUE(wait([&] { return !bob_.events->incoming.empty() && ann_.calls->currentSession(); }));
    fnd::RunLoop::main().advance(19);
    EXPECT_TRUE(ann_.events->changes.empty());
    fnd::RunLoop::main().advance(1);
    ASSERT_TRUE(wait([&] { return !ann_.events->changes.empty() && !bob_.events->changes.empty(); }));
    EXPECT_EQ(ann_.events->changes[0].status, kits::CallStatus::ended);
    EXPECT_EQ(ann_.events->changes[0].reason, kits::CallEndReason::noAnswer);
    EXPECT_EQ(bob_.events->changes[0].status, kits::CallStatus::ended);
    EXPECT_EQ(bob_.events->changes[0].reason, kits::CallEndReason::noAnswer);
}

TEST_F(CallTest, CallWhoseOtherPartyIsGoneFailsWithAnError) {
    auto [outgoing, incoming] = connect(kits::CallType::voice);
    ASSERT_TRUE(outgoing && incoming);
    ann_.events->changes.clear();
    // Bob's kit disappears without hanging up: his media stop, no end reaches the relay.
    bob_.calls.reset();
    fnd::RunLoop::main().advance(kits::CallManager::peerGoneSeconds - 1);
    EXPECT_TRUE(ann_.events->changes.empty());
    fnd::RunLoop::main().advance(1);
    ASSERT_EQ(ann_.events->changes.size(), 1u);
    EXPECT_EQ(ann_.events->changes[0].status, kits::CallStatus::ended);
    EXPECT_EQ(ann_.events->changes[0].reason, kits::CallEndReason::failure);
    ASSERT_TRUE(ann_.events->changes[0].error);
    EXPECT_EQ(ann_.events->changes[0].error->code, kits::CallErrorCode::peerGone);
}

TEST_F(CallTest, SecondCallIsRefusedWhileOneIsUnderWayAndABusyCalleeEndsAnOffer) {
    auto [outgoing, incoming] = connect(kits::CallType::voice);
    ASSERT_TRUE(outgoing && incoming);
    std::optional<kits::MessagingError> error;
    EXPECT_FALSE(ann_.calls->asyncMakeVoiceCall(kBob, 30, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kits::CallErrorCode::busy);

    // Another offer reaches Bob while he talks (from a raw client of the relay, as Ann, whose kit is
    // then logged out; the call's media do not need it): he ends it at once with reason 5, and his
    // call goes on.
    RawParty ann(gateway_->relay()->baseUrl(), kAnn);
    const std::string callId = ann.offer(kBob);
    ASSERT_FALSE(callId.empty());
    std::optional<Json> ended;
    ASSERT_TRUE(wait([&] { return (ended = ann.endOf(callId)).has_value(); }));
    EXPECT_EQ(fnd::jsonFieldOr<int>(*ended, "reason", -1), kits::CallEndReason::noAnswer);
    EXPECT_EQ(bob_.events->incoming.size(), 1u);
    EXPECT_EQ(incoming->status, kits::CallStatus::accepted);
    EXPECT_EQ(bob_.calls->currentSession(), incoming);
}

// A caller that offers and says nothing more (gone, or its end lost): the callee's ring ends by
// itself as a call no one answered, the caller is told, and the callee is free again.
TEST_F(CallTest, ARingNoOneEndsStopsAfterItsTimeOnBothSides) {
    RawParty ann(gateway_->relay()->baseUrl(), kAnn);
    const std::string callId = ann.offer(kBob);
    ASSERT_FALSE(callId.empty());
    ASSERT_TRUE(wait([&] { return !bob_.events->incoming.empty(); }));
    const auto ringing = bob_.events->incoming[0];
    fnd::RunLoop::main().advance(kits::CallManager::ringSeconds - 1);
    EXPECT_EQ(ringing->status, kits::CallStatus::ringing);
    fnd::RunLoop::main().advance(1);
    ASSERT_EQ(bob_.events->changes.size(), 1u);
    EXPECT_EQ(bob_.events->changes[0].status, kits::CallStatus::ended);
    EXPECT_EQ(bob_.events->changes[0].reason, kits::CallEndReason::noAnswer);
    std::optional<Json> ended;
    ASSERT_TRUE(wait([&] { return (ended = ann.endOf(callId)).has_value(); }));
    EXPECT_EQ(fnd::jsonFieldOr<int>(*ended, "reason", -1), kits::CallEndReason::noAnswer);
    std::optional<kits::MessagingError> error;
    EXPECT_TRUE(bob_.calls->asyncMakeVoiceCall(kAnn, 30, &error)) << "not busy";
}

// The relay's clocks alone move. A step of its date (the clock that stamps messages) ends no ringing
// call; a call no one answered within a minute of its steady clock is over at the relay, and both
// parties are told; one answered in time goes on.
TEST_F(CallTest, TheRelayEndsACallNoOneAnsweredOnItsSteadyClockNotOnAStepOfItsDate) {
    bob_.client->logoffWithUnbindDeviceToken(false);
    const auto relayClock = std::make_shared<fnd::ManualClock>();
    const auto relaySteady = std::make_shared<fnd::ManualClock>(0);
    gateway_->relay()->setClock(relayClock);
    gateway_->relay()->setSteadyClock(relaySteady);
    RawParty ann(gateway_->relay()->baseUrl(), kAnn);
    RawParty bob(gateway_->relay()->baseUrl(), kBob);
    const std::string answered = ann.offer(kBob);
    ASSERT_FALSE(answered.empty());
    relaySteady->advanceBy(59);
    EXPECT_EQ(bob.step(answered, {{"action", "answer"}, {"port", 40001}}), 200);

    const std::string unanswered = ann.offer(kBob);
    ASSERT_FALSE(unanswered.empty());
    ASSERT_FALSE(ann.endOf(unanswered));  // the first poll, answered at once; the next is held
    relayClock->advanceBy(61);
    ann.poll(0.1);
    EXPECT_FALSE(ann.endOf(unanswered)) << "a step of the date ends no call";
    EXPECT_FALSE(bob.endOf(unanswered));
    relaySteady->advanceBy(59.9);
    EXPECT_EQ(ann.step(unanswered, {{"action", "answer"}, {"port", 40001}}), 409) << "still there: only its callee answers it";
    EXPECT_FALSE(ann.endOf(unanswered));

    relaySteady->advanceBy(0.1);
    std::optional<Json> toCaller, toCallee;
    ASSERT_TRUE(wait([&] { return (toCaller = ann.endOf(unanswered)) && (toCallee = bob.endOf(unanswered)); }));
    for (const auto& end : {*toCaller, *toCallee}) EXPECT_EQ(fnd::jsonFieldOr<int>(end, "reason", -1), kits::CallEndReason::noAnswer);
    EXPECT_EQ(bob.step(unanswered, {{"action", "answer"}, {"port", 40001}}), 404);
    EXPECT_FALSE(ann.endOf(answered)) << "the answered call goes on";
    EXPECT_EQ(bob.step(answered, {{"action", "end"}, {"reason", 3}}), 200);
}

// An answered call whose parties both vanish without ending it is forgotten once neither has made a
// request for the relay's bound; while one of them is still there, it stays. (A step asks the relay
// about the call after it has ended the calls that are due, and then counts as its party's presence.)
TEST_F(CallTest, TheRelayForgetsAnAnsweredCallOnceBothPartiesHaveVanished) {
    bob_.client->logoffWithUnbindDeviceToken(false);
    const auto relaySteady = std::make_shared<fnd::ManualClock>(0);
    gateway_->relay()->setSteadyClock(relaySteady);
    RawParty ann(gateway_->relay()->baseUrl(), kAnn);
    RawParty bob(gateway_->relay()->baseUrl(), kBob);
    const std::string callId = ann.offer(kBob);
    ASSERT_FALSE(callId.empty());
    ASSERT_EQ(bob.step(callId, {{"action", "answer"}, {"port", 40001}}), 200);
    const Json answerAgain{{"action", "answer"}, {"port", 40001}};

    relaySteady->advanceBy(sandbox::Relay::partiesGoneSeconds - 1);
    EXPECT_EQ(bob.step(callId, answerAgain), 409) << "both seen within the bound: the call is there";
    relaySteady->advanceBy(1);
    EXPECT_EQ(ann.step(callId, answerAgain), 409) << "Ann is gone, but Bob was here a second ago";
    relaySteady->advanceBy(sandbox::Relay::partiesGoneSeconds);
    EXPECT_EQ(ann.step(callId, answerAgain), 404) << "neither has been here for the bound: forgotten";
    EXPECT_FALSE(ann.endOf(callId)) << "no one is told";
}

// An offer that waited while the callee was away is over by the time it is read: it does not ring
// at the log-in, while one made afterwards does.
TEST_F(CallTest, AnOfferThatWaitedWhileTheCalleeWasAwayDoesNotRingAtLogIn) {
    bob_.client->logoffWithUnbindDeviceToken(false);
    RawParty ann(gateway_->relay()->baseUrl(), kAnn);
    ASSERT_FALSE(ann.offer(kBob).empty());
    Party bob = makeParty("bob-again", kBob);  // caught up: the offline batch has been read
    EXPECT_TRUE(bob.events->incoming.empty());
    EXPECT_FALSE(bob.calls->currentSession());
    const std::string live = ann.offer(kBob);
    ASSERT_TRUE(wait([&] { return !bob.events->incoming.empty(); }));
    EXPECT_EQ(bob.events->incoming[0]->sessionId, live);
}

TEST_F(CallTest, VideoCallCarriesThePicturesToTheDisplayViewAndMeasuresThem) {
    auto [outgoing, incoming] = connect(kits::CallType::video);
    ASSERT_TRUE(outgoing && incoming);
    EXPECT_EQ(incoming->type, kits::CallType::video);
    auto sink = std::make_shared<PictureSink>();
    incoming->setDisplayView(sink);

    // The camera's 352x288 picture, turned upright: 288 wide, 352 high, bright on the left.
    constexpr int w = 352, h = 288;
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(w * h * 3 / 2), 128);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x) frame[static_cast<std::size_t>(y * h + x)] = x < h / 2 ? 220 : 30;
    for (int i = 0; i < 15; ++i) ann_.calls->processPreviewData(frame.data(), frame.size(), w, h);
    ASSERT_TRUE(wait([&] { return sink->frames() >= 15; }));
    {
        std::lock_guard lock(sink->mutex);
        EXPECT_EQ(sink->width, h);
        EXPECT_EQ(sink->height, w);
        EXPECT_NEAR(sink->leftLuma, 220, 10);
        EXPECT_NEAR(sink->rightLuma, 30, 10);
    }
    // A frame shorter than its size says is dropped.
    const int shown = sink->frames();
    ann_.calls->processPreviewData(frame.data(), frame.size() - 1, w, h);

    fnd::RunLoop::main().advance(1);
    const auto received = bob_.calls->getVideoStats(incoming->sessionId);
    EXPECT_EQ(received.videoWidth, h);
    EXPECT_EQ(received.videoHeight, w);
    EXPECT_EQ(received.framerate, shown);
    EXPECT_EQ(received.lostcnt, 0);
    EXPECT_GT(received.remoteBitrate, 0);
    EXPECT_GE(received.timedelay, 0);
    EXPECT_GT(ann_.calls->getVideoStats(outgoing->sessionId).localBitrate, 0);
    EXPECT_EQ(sink->frames(), shown);

    // The call ends while the camera's thread keeps handing frames; those after the end go nowhere.
    std::atomic<bool> filming{true};
    std::thread camera([&] {
        while (filming) ann_.calls->processPreviewData(frame.data(), frame.size(), w, h);
    });
    ASSERT_FALSE(ann_.calls->asyncEndCall(outgoing->sessionId, kits::CallEndReason::hangup));
    filming = false;
    camera.join();
    ASSERT_TRUE(wait([&] { return bob_.events->reached(kits::CallStatus::ended); }));
    const int atEnd = sink->frames();
    ann_.calls->processPreviewData(frame.data(), frame.size(), w, h);
    EXPECT_EQ(sink->frames(), atEnd);
    EXPECT_EQ(bob_.calls->getVideoStats(incoming->sessionId).videoWidth, 0);
}

}  // namespace
