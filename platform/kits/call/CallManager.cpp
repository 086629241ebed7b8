/*
 * Runs at most one call at a time, placed or received, between the IM relay's call signals and
 * CallMedia. call_ holds the call. makeCall() and the offer branch of callSignalArrived() create
 * it, startMedia() moves it to accepted, and teardown() destroys it; finish() and asyncEndCall()
 * wrap teardown() with delegate notification. Our offer carries a local id until the relay's reply
 * names it: signals that arrive before that wait in early_, and an end asked for before that waits
 * in pendingEnds_ until the name comes. A one-second ticker sends keep-alives and ends a call that
 * has been silent too long. media_ mirrors the accepted call's media under mediaMutex_ for readers
 * on other threads.
 */
#include "platform/kits/call/CallManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/call/CallMedia.h"
#include "platform/kits/im/ImClient.h"

#include <algorithm>
#include <atomic>

namespace kits {

namespace {

// Guards only the shared slot, not the manager's own state.
std::mutex sharedMutex;

std::shared_ptr<CallManager>& sharedSlot() {
    static std::shared_ptr<CallManager> slot;
    return slot;
}

// At most eight signals wait for our offer's name; any beyond that are dropped.
constexpr std::size_t kMaxEarlySignals = 8;

MessagingError callError(int code, std::string description) { return MessagingError{code, std::move(description)}; }

// Ids of our own offers until the relay names the call; never the form of a relay's id.
std::string localSessionId() {
    // Atomic, so concurrent calls still get distinct ids: "local-1", "local-2" and so on.
    static std::atomic<std::uint64_t> counter{0};
    return "local-" + std::to_string(++counter);
}

}  // namespace

struct CallManager::Call {
    CallSessionRef session;
    bool outgoing = false;
    std::string callId;  // the relay's; empty until our offer is answered by the relay
    std::optional<int> endWhenNamed;  // ended before the relay named it: the reason to send then
    int peerPort = 0;
    std::shared_ptr<CallMedia> media;
    std::shared_ptr<fnd::Timer> timeout;
    // packetsSeen and quietSeconds let tick() tell when the other party has gone silent.
    std::uint64_t packetsSeen = 0;
    int quietSeconds = 0;
};

// The manager must already be owned by a shared_ptr when it registers as listener, because its
// callbacks rely on weak_from_this() and shared_from_this().
std::shared_ptr<CallManager> CallManager::create(std::shared_ptr<ImClient> client, Devices devices) {
    if (!devices.input) devices.input = std::make_shared<SdlAudioInput>();
    if (!devices.output) devices.output = std::make_shared<SdlAudioOutput>();
    std::shared_ptr<CallManager> manager(new CallManager(std::move(client), std::move(devices)));
    manager->client_->setCallSignalListener(manager);
    return manager;
}

std::shared_ptr<CallManager> CallManager::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = create(ImClient::shared());
    return slot;
}

void CallManager::setShared(std::shared_ptr<CallManager> manager) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(manager);
}

CallManager::CallManager(std::shared_ptr<ImClient> client, Devices devices)
    : client_(std::move(client)), devices_(std::move(devices)) {}

// Stops the media and marks the session ended without telling the relay or any delegate.
CallManager::~CallManager() {
    if (ticker_) ticker_->invalidate();
    if (call_) {
        if (call_->timeout) call_->timeout->invalidate();
        if (call_->media) call_->media->stop();
        call_->session->status = CallStatus::ended;
    }
    std::lock_guard lock(mediaMutex_);
    media_.reset();
}

// An already expired delegate is ignored, and one already held is not added twice (compared by
// pointer).
void CallManager::addDelegate(std::weak_ptr<CallManagerDelegate> delegate) {
    const auto given = delegate.lock();
    if (!given) return;
    const bool known = std::any_of(delegates_.begin(), delegates_.end(), [&](const auto& kept) { return kept.lock() == given; });
    if (!known) delegates_.push_back(std::move(delegate));
}

// Also drops every expired entry as it goes.
void CallManager::removeDelegate(const CallManagerDelegate* delegate) {
    std::erase_if(delegates_, [&](const auto& kept) {
        const auto held = kept.lock();
        return !held || held.get() == delegate;
    });
}

void CallManager::notify(const CallSessionRef& session, int reason, const std::optional<MessagingError>& error) {
    // A copy: a delegate may remove itself from inside its callback.
    const auto delegates = delegates_;
    for (const auto& d : delegates)
        if (auto held = d.lock()) held->callSessionStatusChanged(session, reason, error);
}

CallSessionRef CallManager::currentSession() const { return call_ ? call_->session : nullptr; }

std::shared_ptr<CallMedia> CallManager::currentMedia() const {
    std::lock_guard lock(mediaMutex_);
    return media_;
}

CallSessionRef CallManager::asyncMakeVoiceCall(const std::string& chatter, int timeoutSeconds, std::optional<MessagingError>* error) {
    return makeCall(chatter, CallType::voice, timeoutSeconds, error);
}

CallSessionRef CallManager::asyncMakeVideoCall(const std::string& chatter, int timeoutSeconds, std::optional<MessagingError>* error) {
    return makeCall(chatter, CallType::video, timeoutSeconds, error);
}

// The checks run in this order: login, callee, busy, media. Media is opened before any session
// exists, so a failure leaves no call behind. error is reset first, so a null result always comes
// with an error and a session with none.
CallSessionRef CallManager::makeCall(const std::string& chatter, int type, int timeoutSeconds, std::optional<MessagingError>* error) {
    auto fail = [&](MessagingError e) -> CallSessionRef {
        if (error) *error = std::move(e);
        return nullptr;
    };
    if (error) error->reset();
    const auto login = client_->loginInfo();
    if (!login) return fail(callError(MessagingErrorCode::notLoggedIn, "not logged in"));
    if (chatter.empty() || chatter == login->username) return fail(callError(CallErrorCode::noSession, "no one to call"));
    if (call_) return fail(callError(CallErrorCode::busy, "a call is under way"));
    std::string failure;
    auto media = CallMedia::open(type, &failure);
    if (!media) return fail(callError(CallErrorCode::mediaFailed, failure));

    auto session = std::make_shared<CallSession>();
    session->sessionId = localSessionId();
    session->remoteUsername = chatter;
    session->type = type;
    session->status = CallStatus::connecting;
    call_ = std::make_unique<Call>();
    call_->session = session;
    call_->outgoing = true;
    call_->media = media;

    std::weak_ptr<CallManager> weak = weak_from_this();
    const std::string sessionId = session->sessionId;
    // The reply captures a weak pointer and the local id, so a reply for a call that has since
    // ended or been replaced is recognised and not applied to the current one.
    client_->transport()->offerCall(chatter, type, media->localPort(), [weak, sessionId](auto callId, auto failed) {
        auto self = weak.lock();
        if (!self) return;
        if (!self->call_ || self->call_->session->sessionId != sessionId) {
            // Ended here before the relay named it: the other party is told now.
            const auto pending = self->pendingEnds_.find(sessionId);
            // No pending end means the call was replaced without an end request, and the reply is
            // ignored.
            if (pending == self->pendingEnds_.end()) return;
            const int reason = pending->second;
            self->pendingEnds_.erase(pending);
            // The end is sent only when the relay did name the call; the pending entry is erased
            // either way.
            if (callId && !failed) self->client_->transport()->endCall(*callId, reason, nullptr);
            return;
        }
        // An empty id from the relay counts as a failed offer.
        if (failed || !callId || callId->empty()) {
            self->finish(sessionId, CallEndReason::failure, failed ? *failed : callError(MessagingErrorCode::noConnection, "the call was not placed"));
            return;
        }
        self->call_->callId = *callId;
        // The other party may have answered before the relay's reply to our offer came.
        auto early = std::move(self->early_);
        self->early_.clear();
        for (const auto& signal : early)
            if (signal.callId == *callId) self->callSignalArrived(signal);
    });
    // The no-answer timer only ends a call that is still connecting; startMedia() cancels it once
    // the call is accepted.
    if (timeoutSeconds > 0) {
        call_->timeout = fnd::RunLoop::main().after(timeoutSeconds, [weak, sessionId] {
            auto self = weak.lock();
            if (!self || !self->call_ || self->call_->session->sessionId != sessionId) return;
            if (self->call_->session->status != CallStatus::connecting) return;
            self->asyncEndCall(sessionId, CallEndReason::noAnswer);
        });
    }
    // One ticker serves the manager: it starts with the first call and teardown() stops it.
    if (!ticker_) ticker_ = fnd::Timer::schedule(1.0, true, shared_from_this(), &CallManager::tickTimer);
    return session;
}

void CallManager::callSignalArrived(const ImCallSignal& signal) {
    auto transport = client_->transport();
    if (signal.action == "offer") {
        if (signal.callId.empty()) return;
        if (call_) {
            // Our own call offered again is no other call: refusing it would end ours at the relay.
            if (call_->callId == signal.callId) return;
            // While busy, any other offer is refused with the no-answer reason.
            transport->endCall(signal.callId, CallEndReason::noAnswer, nullptr);
            return;
        }
        // The caller's port is checked as an answer's is, before anything rings: one that the media
        // would refuse would otherwise fail only once answered, the caller told it was.
        std::string failure;
        auto media = CallMedia::open(signal.callType, &failure);
        if (media && !media->usablePeerPort(signal.mediaPort)) {
            media.reset();
            failure = "the other party named no media port";
        }
        if (!media) {
            fnd::log("call: an offer refused: {}", failure);
            transport->endCall(signal.callId, CallEndReason::failure, nullptr);
            return;
        }
        auto session = std::make_shared<CallSession>();
        session->sessionId = signal.callId;
        session->remoteUsername = signal.from;
        // Any type other than video is shown as voice, but the media above was opened with the
        // type as signalled.
        session->type = signal.callType == CallType::video ? CallType::video : CallType::voice;
        session->status = CallStatus::ringing;
        call_ = std::make_unique<Call>();
        call_->session = session;
        call_->callId = signal.callId;
        call_->peerPort = signal.mediaPort;
        call_->media = media;
        // A caller that never ends its offer (gone, or its end lost) must not keep us ringing.
        std::weak_ptr<CallManager> weak = weak_from_this();
        call_->timeout = fnd::RunLoop::main().after(ringSeconds, [weak, sessionId = signal.callId] {
            auto self = weak.lock();
            if (!self || !self->call_ || self->call_->session->sessionId != sessionId) return;
            if (self->call_->session->status != CallStatus::ringing) return;
            self->asyncEndCall(sessionId, CallEndReason::noAnswer);
        });
        if (!ticker_) ticker_ = fnd::Timer::schedule(1.0, true, shared_from_this(), &CallManager::tickTimer);
        const auto delegates = delegates_;
        for (const auto& d : delegates)
            if (auto held = d.lock()) held->callSessionIncoming(session);
        return;
    }
    // Until our offer is named there is no id to compare, so every non-offer signal waits,
    // whatever its call id.
    if (call_ && call_->outgoing && call_->callId.empty()) {
        // Our offer is not named yet: its steps wait for the name.
        if (early_.size() < kMaxEarlySignals) early_.push_back(signal);
        return;
    }
    if (!call_ || call_->callId != signal.callId) return;
    if (signal.action == "answer") {
        // Only our own connecting call takes an answer. Once accepted, the status change makes a
        // repeated answer a no-op.
        if (!call_->outgoing || call_->session->status != CallStatus::connecting) return;
        if (!startMedia(*call_, signal.mediaPort)) {
            // The relay is told of the failure before local teardown, while call_ still holds the
            // id.
            transport->endCall(call_->callId, CallEndReason::failure, nullptr);
            finish(call_->session->sessionId, CallEndReason::failure, callError(CallErrorCode::mediaFailed, "the other party named no media port"));
            return;
        }
        call_->peerPort = signal.mediaPort;
        // Reason 0 with no error tells delegates the status changed without the call ending.
        notify(call_->session, 0, std::nullopt);
    } else if (signal.action == "end") {
        // The call ends with the other party's reason.
        finish(call_->session->sessionId, signal.reason, std::nullopt);
    }
}

// The quiet count starts from the current packet total, so packets that arrived before the start
// do not count as activity. media_ is published last, once the call is accepted.
bool CallManager::startMedia(Call& call, int peerPort) {
    if (!call.media->start(peerPort, call.session, devices_.input, devices_.output)) return false;
    if (call.timeout) call.timeout->invalidate();
    call.timeout.reset();
    call.packetsSeen = call.media->packetsReceived();
    call.quietSeconds = 0;
    call.session->connectType = CallConnectType::direct;
    call.session->status = CallStatus::accepted;
    std::lock_guard lock(mediaMutex_);
    media_ = call.media;
    return true;
}

std::optional<MessagingError> CallManager::asyncAnswerCall(const std::string& sessionId) {
    if (!call_ || call_->session->sessionId != sessionId) return callError(CallErrorCode::noSession, "no such call");
    if (call_->outgoing || call_->session->status != CallStatus::ringing) return callError(CallErrorCode::noSession, "the call is not ringing");
    // Answering is set before the relay replies, so a second answer is refused and the ringing
    // timeout no longer fires. Media starts only after the relay confirms, toward the port named
    // in the offer.
    call_->session->status = CallStatus::answering;
    std::weak_ptr<CallManager> weak = weak_from_this();
    client_->transport()->answerCall(call_->callId, call_->media->localPort(), [weak, sessionId](auto, auto failed) {
        auto self = weak.lock();
        if (!self || !self->call_ || self->call_->session->sessionId != sessionId) return;
        if (self->call_->session->status != CallStatus::answering) return;
        if (failed) {
            self->finish(sessionId, CallEndReason::failure, *failed);
            return;
        }
        if (!self->startMedia(*self->call_, self->call_->peerPort)) {
            self->client_->transport()->endCall(self->call_->callId, CallEndReason::failure, nullptr);
            self->finish(sessionId, CallEndReason::failure, callError(CallErrorCode::mediaFailed, "the other party named no media port"));
            return;
        }
        self->notify(self->call_->session, 0, std::nullopt);
    });
    return std::nullopt;
}

std::optional<MessagingError> CallManager::asyncEndCall(const std::string& sessionId, int reason) {
    if (!call_ || call_->session->sessionId != sessionId) return callError(CallErrorCode::noSession, "no such call");
    // An unnamed offer keeps the reason, and teardown() moves it into pendingEnds_ for the reply
    // handler to send.
    if (call_->callId.empty())
        call_->endWhenNamed = reason;
    else
        client_->transport()->endCall(call_->callId, reason, nullptr);
    // The status comes on the next pass, as from the relay: the caller is not called back from
    // inside its own request.
    auto session = call_->session;
    teardown(reason);
    std::weak_ptr<CallManager> weak = weak_from_this();
    // The captured session is already ended when delegates hear of it. The weak pointer drops the
    // notice if the manager is gone by then.
    fnd::RunLoop::main().post([weak, session, reason] {
        if (auto self = weak.lock()) self->notify(session, reason, std::nullopt);
    });
    return std::nullopt;
}

std::optional<MessagingError> CallManager::markCallSession(const std::string& sessionId, bool silence) {
    if (!call_ || call_->session->sessionId != sessionId) return callError(CallErrorCode::noSession, "no such call");
    call_->media->setSilenced(silence);
    return std::nullopt;
}

void CallManager::processPreviewData(const std::uint8_t* yuv420p, std::size_t size, int width, int height) {
    // The picture is upright: as wide as the camera is high.
    const auto media = currentMedia();
    // Width and height are swapped: a 640×480 camera frame is sent as a 480×640 picture.
    if (media) media->sendPicture(yuv420p, size, height, width);
}

CallVideoStats CallManager::getVideoStats(const std::string& sessionId) {
    // Default stats are returned for any call that is not yet accepted or not the one asked about.
    if (!call_ || call_->session->sessionId != sessionId || call_->session->status != CallStatus::accepted) return {};
    return call_->media->lastStats();
}

void CallManager::teardown(int reason) {
    if (!call_) return;
    // call_ is moved out first, so any callback run while the media stops finds no current call.
    auto call = std::move(call_);
    early_.clear();
    // No call, no tick.
    if (ticker_) ticker_->invalidate();
    ticker_.reset();
    {
        // media_ is cleared before the media stops, so currentMedia() no longer hands it out.
        std::lock_guard lock(mediaMutex_);
        media_.reset();
    }
    if (call->timeout) call->timeout->invalidate();
    call->media->stop();
    call->session->endReason = reason;
    call->session->status = CallStatus::ended;
    // An offer not yet named by the relay keeps its end reason until it is.
    if (call->callId.empty() && call->endWhenNamed) pendingEnds_[call->session->sessionId] = *call->endWhenNamed;
}

void CallManager::finish(const std::string& sessionId, int reason, std::optional<MessagingError> error) {
    // A stale or unknown session id is ignored, so late replies cannot end a newer call.
    if (!call_ || call_->session->sessionId != sessionId) return;
    auto session = call_->session;
    teardown(reason);
    notify(session, reason, error);
}

void CallManager::tickTimer(fnd::Timer&) { tick(); }

void CallManager::tick() {
    if (!call_ || call_->session->status != CallStatus::accepted) return;
    Call& call = *call_;
    call.media->sendKeepAlive();
    call.media->measure(1.0);
    const auto packets = call.media->packetsReceived();
    // Each tick without new packets adds one second and any new packet resets the count. After
    // peerGoneSeconds consecutive silent ticks, the relay is told and the call fails as peer gone.
    call.quietSeconds = packets == call.packetsSeen ? call.quietSeconds + 1 : 0;
    call.packetsSeen = packets;
    if (call.quietSeconds < peerGoneSeconds) return;
    fnd::log("call: nothing from the other party for {} s; the call has failed", call.quietSeconds);
    client_->transport()->endCall(call.callId, CallEndReason::failure, nullptr);
    finish(call.session->sessionId, CallEndReason::failure, callError(CallErrorCode::peerGone, "the other party is gone"));
}

}  // namespace kits
