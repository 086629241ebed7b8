/*
 * Carries a messaging session over a relay's HTTP JSON API. connect logs in, then a chain of long
 * polls hands received messages, call signals and read acks to the listener, while sends pass
 * through a one-at-a-time outbox that uploads attachments before posting the message. Every
 * asynchronous answer captures a weak pointer and the session_ number it started under, and drops
 * itself when the object is gone or session_ has moved on; each connect, disconnect and recovery
 * moves it on. Sends made while a log-in is under way wait in waiting_ and are resent or failed
 * when the log-in ends. Log-in and poll failures retry with doubling pauses capped at
 * kMaxPollPause, and the poll cursor only moves forward.
 */
#include "platform/kits/im/RelayImTransport.h"

#include "platform/foundation/JsonInteger.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/im/ImRelayClock.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace kits {

namespace {

using Json = nlohmann::json;

// Upper bound in seconds on the pause between log-in retries and between failed polls; the
// doubling pauses run 1, 2, 4, 8, 16, and the next step of 32 is cut to this.
constexpr double kMaxPollPause = 30;

// Accepts only a whole name of f_ followed by exactly 32 lowercase hex digits, so an id from a
// reply or a message can be appended to a URL without adding path segments or query text.
bool isRelayFileId(const std::string& name) {
    static const std::regex id("f_[0-9a-f]{32}");
    return std::regex_match(name, id);
}

// Writes only the fields its body type uses. Empty strings are left out, sizes are written only
// for image and video, duration only for voice, and the three location fields only for location,
// so a text body carries just type and text.
Json bodyToJson(const ImMessageBody& body) {
    Json json{{"type", body.type}};
    if (!body.text.empty()) json["text"] = body.text;
    if (!body.displayName.empty()) json["displayName"] = body.displayName;
    if (!body.remotePath.empty()) json["remotePath"] = body.remotePath;
    if (!body.thumbnailRemotePath.empty()) json["thumbnailRemotePath"] = body.thumbnailRemotePath;
    if (body.type == ImBodyType::image || body.type == ImBodyType::video) {
        json["width"] = body.size.width;
        json["height"] = body.size.height;
        json["thumbnailWidth"] = body.thumbnailSize.width;
        json["thumbnailHeight"] = body.thumbnailSize.height;
    }
    if (body.type == ImBodyType::voice) json["duration"] = body.duration;
    if (body.type == ImBodyType::location) {
        json["latitude"] = body.latitude;
        json["longitude"] = body.longitude;
        json["address"] = body.address;
    }
    return json;
}

// Rebuilds a received message; every absent field takes its default, and chatType defaults to a
// one-to-one chat.
std::optional<ImMessage> messageFromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    ImMessage message;
    message.messageId = fnd::jsonFieldOr<std::string>(json, "id", "");
    message.from = fnd::jsonFieldOr<std::string>(json, "from", "");
    message.to = fnd::jsonFieldOr<std::string>(json, "to", "");
    message.timestamp = fnd::jsonFieldOr<std::int64_t>(json, "timestamp", 0);
    message.conversationType = fnd::jsonFieldOr<std::int64_t>(json, "chatType", ImConversationType::chat);
    // A message without an id or a sender is rejected whole.
    if (message.messageId.empty() || message.from.empty()) return std::nullopt;
    const auto bodies = json.find("bodies");
    if (bodies == json.end() || !bodies->is_array()) return std::nullopt;
    // Entries of bodies that are not objects are skipped rather than rejecting the message; the
    // remaining bodies are read field by field whatever their type.
    for (const Json& b : *bodies) {
        if (!b.is_object()) continue;
        ImMessageBody body;
        body.type = fnd::jsonFieldOr<int>(b, "type", ImBodyType::text);
        body.text = fnd::jsonFieldOr<std::string>(b, "text", "");
        body.displayName = fnd::jsonFieldOr<std::string>(b, "displayName", "");
        body.remotePath = fnd::jsonFieldOr<std::string>(b, "remotePath", "");
        body.thumbnailRemotePath = fnd::jsonFieldOr<std::string>(b, "thumbnailRemotePath", "");
        body.size = {fnd::jsonFieldOr<double>(b, "width", 0), fnd::jsonFieldOr<double>(b, "height", 0)};
        body.thumbnailSize = {fnd::jsonFieldOr<double>(b, "thumbnailWidth", 0), fnd::jsonFieldOr<double>(b, "thumbnailHeight", 0)};
        body.duration = fnd::jsonFieldOr<int>(b, "duration", 0);
        body.latitude = fnd::jsonFieldOr<double>(b, "latitude", 0);
        body.longitude = fnd::jsonFieldOr<double>(b, "longitude", 0);
        body.address = fnd::jsonFieldOr<std::string>(b, "address", "");
        message.bodies.push_back(std::move(body));
    }
    // A message needs at least one object body to be kept.
    if (message.bodies.empty()) return std::nullopt;
    // ext is kept only when it is an object; any other type is ignored and the message is still
    // returned.
    if (const auto ext = json.find("ext"); ext != json.end() && ext->is_object()) {
        // Copying a value recurses once per level: check before the copy, and drop only this message,
        // so that the poll's cursor still moves past it.
        if (!imExtFits(*ext)) return std::nullopt;
        message.ext = *ext;
    }
    return message;
}

// The JSON object of a reply (at most HttpClient's body bound); nothing for a reply that is not one.
// The parser and the destructor do not recurse, so a deep reply is parsed whole: what is kept of it
// is checked where it is copied (a message's extension), so that one message nested too deeply is
// dropped alone and the poll's cursor passes it.
std::optional<Json> jsonObjectOf(const std::string& text) {
    // Parsing with exceptions off turns malformed text into a discarded value, so a bad reply
    // yields nothing instead of throwing inside an HTTP callback.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// A transport error gives no response and so no JSON; a response of any status is parsed, so the
// fields of error replies can be read too.
std::optional<Json> jsonOf(const HttpOutcome& outcome) {
    if (!outcome.response) return std::nullopt;
    return jsonObjectOf(outcome.response->body);
}

HttpRequest jsonPost(std::string url, std::string body) {
    // Built with the body-carrying put factory and then switched to POST, so the JSON body and its
    // content type are set the same way as for an upload.
    HttpRequest request = HttpRequest::put(std::move(url), std::move(body), "application/json");
    request.method = HttpRequest::Method::Post;
    return request;
}

// Picks the most specific text: the transport's own error, then the relay's "error" field, then
// the bare status, with 0 when there was no response, e.g. "relay answered 502".
std::string describe(const HttpOutcome& outcome) {
    if (outcome.error) return outcome.error->message;
    if (const auto json = jsonOf(outcome))
        if (auto error = fnd::jsonField<std::string>(*json, "error")) return *std::move(error);
    return fmt::format("relay answered {}", outcome.response ? outcome.response->status : 0);
}

// An absent key reads as false, so replies without "more", "offline" or "ended" take the plain
// case.
bool flag(const Json& object, const char* key) { return fnd::jsonFieldOr<bool>(object, key, false); }

// A 401 that says a newer log-in ended the session, as against a relay that no longer knows it.
bool endedByNewerLogIn(const HttpOutcome& outcome) {
    const auto json = jsonOf(outcome);
    return json && flag(*json, "ended");
}

}  // namespace

std::shared_ptr<RelayImTransport> RelayImTransport::create(Config config) {
    // Callbacks rely on weak_from_this, so every instance must be owned by a shared_ptr from the
    // start; new is used because make_shared cannot reach the private constructor.
    return std::shared_ptr<RelayImTransport>(new RelayImTransport(std::move(config)));
}

RelayImTransport::RelayImTransport(Config config) : config_(std::move(config)) {
    HttpClient::Options options;
    // One timeout serves every request, so it must outlast the relay holding a poll open: with the
    // default 25 s wait it is 55 s.
    options.totalTimeoutSeconds = config_.pollWaitSeconds + 30;
    // Fetched attachments arrive as reply bodies, so the bound follows the attachment limit but
    // never drops below 1 MiB; with the default 10 MiB limit it is 10485760 bytes.
    options.maxBodyBytes = std::max<std::size_t>(config_.maxAttachmentBytes, 1u << 20);
    http_ = std::make_unique<HttpClient>(options);
}

RelayImTransport::~RelayImTransport() = default;

// The token is read when the request is built, not when it is sent.
HttpRequest RelayImTransport::authorized(HttpRequest request) const {
    request.headers.emplace_back("Authorization", "Bearer " + token_);
    return request;
}

void RelayImTransport::connect(const std::string& username) {
    // Ends any earlier session first: a held token is logged out and queued sends fail. disconnect
    // already raises session_, and the increment below gives the new log-in its own number.
    disconnect();
    username_ = username;
    logIn(++session_, false);
}

// again marks a log-in that replaces a lost session: it keeps retrying after any failure but a
// refused password, while the first log-in from connect gives up after one failure.
void RelayImTransport::logIn(std::uint64_t session, bool again) {
    loggingIn_ = true;
    HttpRequest request =
        jsonPost(config_.baseUrl + "/im/login", Json{{"username", username_}, {"password", config_.password}}.dump());
    // Taken before sending, so the relay's "time" in the answer can be bracketed by the send and
    // receipt times.
    const std::int64_t sentAt = ImRelayClock::steadyMilliseconds();
    http_->send(std::move(request), [weak = weak_from_this(), session, again, sentAt](HttpOutcome outcome) {
        const auto self = weak.lock();
        // An answer for a destroyed transport or an older session is dropped.
        if (!self || self->session_ != session) return;
        const auto json = jsonOf(outcome);
        auto token = json ? fnd::jsonField<std::string>(*json, "token") : std::nullopt;
        // Success needs a 200 and a non-empty token; anything else, a transport error included,
        // counts as failure.
        if (!outcome.response || outcome.response->status != 200 || !token || token->empty()) {
            fnd::log("relay transport: log-in failed: {}", describe(outcome));
            // Logging in again after a lost session goes on, less and less often, while the relay is
            // away or busy; a refused password ends it.
            const bool refused = outcome.response && (outcome.response->status == 401 || outcome.response->status == 403);
            if (again && !refused) {
                // What was handed over meanwhile fails now, to be sent again, rather than wait unseen.
                auto waiting = std::move(self->waiting_);
                // loggingIn_ stays true across the pause, so sends made meanwhile keep queuing and
                // are failed by the next failed attempt or sent after a successful one.
                self->waiting_.clear();
                for (const auto& m : waiting) self->failSend(m.messageId, MessagingErrorCode::noConnection, "not connected to the relay");
                const int failures = ++self->loginFailures_;
                // Doubles from 1 s: failures 1, 2 and 3 wait 1, 2 and 4 s; from the sixth on the
                // shift stops at 5, giving 32 s, which the cap brings to 30 s.
                const double pause = std::min(kMaxPollPause, static_cast<double>(1 << std::min(failures - 1, 5)));
                // The retry carries the same session number, so a connect or disconnect during the
                // pause cancels it.
                fnd::RunLoop::main().after(pause, [weak = self->weak_from_this(), session] {
                    const auto self = weak.lock();
                    if (self && self->session_ == session) self->logIn(session, true);
                });
                return;
            }
            // A first log-in, or a refused password, ends the attempt: nothing retries and the
            // transport stays unconnected.
            self->loggingIn_ = false;
            auto waiting = std::move(self->waiting_);
            for (const auto& m : waiting) self->failSend(m.messageId, MessagingErrorCode::noConnection, "not connected to the relay");
            return;
        }
        self->loggingIn_ = false;
        self->loginFailures_ = 0;
        self->token_ = *std::move(token);
        // The cursor comes from the log-in answer, 0 when absent, so the first poll asks from
        // where the relay says this session starts.
        self->cursor_ = fnd::jsonFieldOr<std::int64_t>(*json, "cursor", 0);
        self->readRelayClock(*json, "time", sentAt);
        std::vector<ImRobot> robots;
        // Robots are reported on every successful log-in, recoveries included; list entries that
        // are not objects are skipped.
        if (const auto list = json->find("robots"); list != json->end() && list->is_array()) {
            for (const Json& r : *list) {
                if (r.is_object()) robots.push_back({fnd::jsonFieldOr<std::string>(r, "username", ""), fnd::jsonFieldOr<std::string>(r, "nickname", "")});
            }
        }
        if (auto l = self->listener_.lock()) l->transportDidUpdateRobots(std::move(robots));
        // Queued sends go through send now that token_ is set, so they get the file checks and
        // enter the outbox in the order they were handed over, before polling starts.
        auto waiting = std::move(self->waiting_);
        for (const auto& m : waiting) self->send(m, {});
        self->poll();
    });
}

void RelayImTransport::recover() {
    // Does nothing while a log-in is already under way or when no user was ever connected, so one
    // lost session starts at most one recovery.
    if (loggingIn_ || username_.empty()) return;
    fnd::log("relay transport: the relay no longer knows this session; logging in again");
    const std::string username = username_;
    // The relay has no session to end: nothing is sent for it.
    token_.clear();
    // disconnect fails the waiting and queued sends and raises session_, so answers still out for
    // the lost session are ignored; the username is carried into the new log-in.
    disconnect();
    username_ = username;
    // again is true, so this log-in keeps retrying while the relay is away or busy.
    logIn(++session_, true);
}

void RelayImTransport::disconnect() {
    // Raised first, so every answer and timer of the ending session sees a new number and stops.
    ++session_;
    if (!token_.empty()) {
        // The logout carries the cursor reached and its answer is ignored; it is built with the
        // old token before the token is cleared.
        http_->send(authorized(jsonPost(config_.baseUrl + "/im/logout", Json{{"cursor", cursor_}}.dump())), [](HttpOutcome) {});
    }
    token_.clear();
    loggingIn_ = false;
    caughtUp_ = false;
    pollFailures_ = 0;
    loginFailures_ = 0;
    auto waiting = std::move(waiting_);
    for (const auto& m : waiting) failSend(m.messageId, MessagingErrorCode::noConnection, "not connected to the relay");
    // The message under way is answered by its own request; the rest never left.
    if (sending_ && !outbox_.empty()) outbox_.pop_front();
    for (const auto& m : outbox_) failSend(m->messageId, MessagingErrorCode::noConnection, "not connected to the relay");
    outbox_.clear();
    // With sending_ cleared, a send after a reconnect starts at once; the old front message's late
    // answer finds a changed session in finishSend and leaves the new outbox alone.
    sending_ = false;
}

void RelayImTransport::poll() {
    // Without a token there is no session to poll, which also ends the poll chain once a newer
    // log-in has taken the session.
    if (token_.empty()) return;
    const std::uint64_t session = session_;
    HttpRequest request = authorized(HttpRequest::get(
        config_.baseUrl + "/im/poll",
        {{"cursor", std::to_string(cursor_)}, {"wait", fmt::format("{}", config_.pollWaitSeconds)}}));
    http_->send(std::move(request), [weak = weak_from_this(), session](HttpOutcome outcome) {
        const auto self = weak.lock();
        if (!self || self->session_ != session) return;
        // A 401 means one of two things. If another log-in of this user took over, the token is
        // dropped and polling stops without logging in again. Otherwise the relay lost the
        // session, and recover replaces it.
        if (outcome.response && outcome.response->status == 401) {
            if (endedByNewerLogIn(outcome)) {
                fnd::log("relay transport: a newer log-in of this user ended the session");
                self->token_.clear();
            } else {
                self->recover();
            }
            return;
        }
        if (!outcome.response || outcome.response->status != 200) {
            self->pollFailed();
            return;
        }
        // A reply that cannot be read is asked for again as a failed poll is: the cursor stays.
        const auto page = self->handleEvents(outcome.response->body);
        if (!page) {
            fnd::log("relay transport: a poll's reply could not be read");
            self->pollFailed();
            return;
        }
        // A listener called from handleEvents may have disconnected or reconnected; this answer
        // then belongs to an old session and must not start another poll.
        if (self->session_ != session) return;
        // The offline batch may come in several pages: caught up once the last one is in.
        if (!page->more) self->caughtUp_ = true;
        // Without a cursor to follow, the next poll might be answered at once with the same reply:
        // it waits as after a failed poll.
        if (!page->followedCursor) {
            fnd::log("relay transport: a poll's reply has no cursor to follow");
            self->pollFailed();
            return;
        }
        // A good answer resets the backoff, and the next long poll goes out at once, so exactly
        // one poll is in flight.
        self->pollFailures_ = 0;
        self->poll();
    });
}

// Failure 1 repolls at once, failure 2 waits 1 s and failure 3 waits 2 s; from failure 7 on, the
// 32 s step is cut to 30 s.
void RelayImTransport::pollFailed() {
    // The first failure is asked again at once (a dropped connection); a relay that stays away is
    // asked less and less often.
    const int failures = ++pollFailures_;
    if (failures == 1) {
        poll();
        return;
    }
    const double pause = std::min(kMaxPollPause, static_cast<double>(1 << std::min(failures - 2, 5)));
    // The timer captures the current session, so a disconnect during the pause cancels the retry.
    fnd::RunLoop::main().after(pause, [weak = weak_from_this(), session = session_] {
        const auto self = weak.lock();
        if (self && self->session_ == session) self->poll();
    });
}

std::optional<RelayImTransport::PollPage> RelayImTransport::handleEvents(const std::string& body) {
    const auto parsed = jsonObjectOf(body);
    if (!parsed) return std::nullopt;
    const Json& reply = *parsed;
    // Kept to judge the relay's cursor against the one the poll asked with, since handling events
    // moves cursor_ forward.
    const std::int64_t asked = cursor_;
    const std::uint64_t session = session_;
    const auto events = reply.find("events");
    if (events != reply.end() && events->is_array()) handleEventList(*events);
    // A listener may have ended the session meanwhile: the cursor is then another session's.
    if (session_ != session) return PollPage{};
    // The relay's cursor stands past what it gave and past what it passed over (an event it could
    // not read from its store): asked for again, those would be answered at once, with nothing.
    // Only forward, and only as far as the relay says.
    const auto relayCursor = fnd::jsonField<std::int64_t>(reply, "cursor");
    // Example: asked with 10, events 11 and 12 handled. A relay cursor of 15 moves the cursor to
    // 15. A relay cursor of 11 counts as followed but leaves it at 12. A cursor of 8, or none, is
    // not followed, and the poll is retried.
    const bool followed = relayCursor && *relayCursor >= asked;
    if (followed && *relayCursor > cursor_) cursor_ = *relayCursor;
    return PollPage{flag(reply, "more"), followed};
}

// Delivers one poll page's events in their given order, advancing cursor_ as it goes.
void RelayImTransport::handleEventList(const Json& events) {
    std::vector<ImMessage> batch;
    // Locked once for the page; without a listener, events are still consumed and the cursor still
    // moves.
    const auto listener = listener_.lock();
    for (const Json& event : events) {
        if (!event.is_object()) continue;
        const std::int64_t seq = fnd::jsonFieldOr<std::int64_t>(event, "seq", 0);
        // An event without seq reads as 0, so it is skipped whenever the cursor is 0 or more.
        if (seq <= cursor_) continue;  // seen before: a poll answered twice
        // Advanced before the event is read, so an event that turns out unusable is not asked for
        // again.
        cursor_ = seq;
        const std::string type = fnd::jsonFieldOr<std::string>(event, "type", "");
        if (type == "message") {
            const auto it = event.find("message");
            auto message = it != event.end() ? messageFromJson(*it) : std::nullopt;
            if (!message) continue;
            // Offline messages are held and handed over together after the loop, so within one
            // page they reach the listener after the live ones.
            if (flag(event, "offline"))
                batch.push_back(std::move(*message));
            else if (listener)
                listener->transportDidReceive(std::move(*message));
        } else if (type == "call" && listener) {
            // An offer that waited while we were away is long over: it must not ring now. Answers and
            // ends go on: one of a call not under way here changes nothing.
            if (flag(event, "offline") && fnd::jsonFieldOr<std::string>(event, "action", "") == "offer") continue;
            // Missing fields of the signal read as empty strings or 0.
            listener->transportDidReceiveCallSignal({fnd::jsonFieldOr<std::string>(event, "callId", ""), fnd::jsonFieldOr<std::string>(event, "action", ""),
                                                     fnd::jsonFieldOr<std::string>(event, "from", ""), fnd::jsonFieldOr<int>(event, "callType", 0),
                                                     fnd::jsonFieldOr<int>(event, "reason", 0), fnd::jsonFieldOr<int>(event, "port", 0)});
        } else if (type == "ack" && listener) {
            listener->transportDidReceiveReadAck({fnd::jsonFieldOr<std::string>(event, "id", ""), fnd::jsonFieldOr<std::string>(event, "from", "")});
        }
    }
    // One call per page, so an offline backlog spread over several pages arrives as several
    // batches.
    if (!batch.empty() && listener) listener->transportDidReceiveOffline(std::move(batch));
}

// Nothing is reported when the field is missing; otherwise the relay time goes out with the send
// and receipt times on the steady clock, so the listener can allow for the round trip.
void RelayImTransport::readRelayClock(const Json& reply, const char* key, std::int64_t sentAt) {
    const auto relayTime = fnd::jsonField<std::int64_t>(reply, key);
    if (!relayTime) return;
    if (const auto l = listener_.lock()) l->transportDidReadRelayClock(*relayTime, sentAt, ImRelayClock::steadyMilliseconds());
}

void RelayImTransport::failSend(const std::string& messageId, int code, std::string description) {
    // Posted to the main loop, holding a copy of the listener's weak pointer rather than this, so
    // the failure reaches the listener after the caller's own call returns, even if the transport
    // is gone by then.
    fnd::RunLoop::main().post([listener = listener_, messageId, error = MessagingError{code, std::move(description)}] {
        if (auto l = listener.lock()) l->transportDidSend(messageId, error, std::nullopt);
    });
}

void RelayImTransport::send(const ImMessage& message, const std::vector<std::string>&) {
    // Before the log-in is answered, sends are copied into waiting_; with no log-in under way they
    // fail at once.
    if (token_.empty()) {
        if (loggingIn_) {
            waiting_.push_back(message);
        } else {
            failSend(message.messageId, MessagingErrorCode::noConnection, "not connected to the relay");
        }
        return;
    }
    // Every file is checked before anything is sent: a message goes whole or not at all.
    for (const auto& body : message.bodies) {
        for (const std::string* path : {&body.localPath, &body.thumbnailLocalPath}) {
            if (path->empty()) continue;
            std::error_code error;
            // file_size reports through the error code instead of throwing; a path whose size
            // cannot be read fails the whole message.
            const auto size = std::filesystem::file_size(*path, error);
            if (error) {
                failSend(message.messageId, MessagingErrorCode::fileMissing, "attachment file is missing");
                return;
            }
            // Example: with the default 10 MiB limit, a file of 10485761 bytes is refused and one
            // of exactly 10485760 is allowed; both refusals use fileMissing.
            if (size > config_.maxAttachmentBytes) {
                failSend(message.messageId, MessagingErrorCode::fileMissing,
                         fmt::format("attachment too large: {} bytes, at most {}", size, config_.maxAttachmentBytes));
                return;
            }
        }
    }
    // Queued as a shared copy because the upload answers write the relay's file ids into it before
    // it is posted.
    outbox_.push_back(std::make_shared<ImMessage>(message));
    sendNext();
}

// One message at a time, files first: the relay then numbers them in the order they were sent.
void RelayImTransport::sendNext() {
    // sending_ stays true from the first upload until finishSend, which then starts the next
    // message.
    if (sending_ || outbox_.empty()) return;
    sending_ = true;
    upload(outbox_.front(), 0);
}

void RelayImTransport::finishSend(std::uint64_t session, const std::string& messageId, std::optional<MessagingError> error,
                                  std::optional<std::int64_t> timestamp) {
    // The listener is told even when the session has changed; a time stamp is passed only on
    // success.
    if (auto l = listener_.lock()) l->transportDidSend(messageId, error, error ? std::nullopt : timestamp);
    if (session != session_) return;  // the outbox was emptied by a disconnect meanwhile
    sending_ = false;
    // Pops the message just finished, which is the front because only the front is ever in flight.
    if (!outbox_.empty()) outbox_.pop_front();
    sendNext();
}

// Slot 2k is body k's file, 2k + 1 its thumbnail.
void RelayImTransport::upload(std::shared_ptr<ImMessage> message, std::size_t slot) {
    // Skips slots without a local path. Example: with bodies [image with file and thumbnail,
    // text], slots 0 and 1 are uploaded, then 2 and 3 are skipped and the message is posted.
    for (; slot < message->bodies.size() * 2; ++slot) {
        const auto& body = message->bodies[slot / 2];
        if (!(slot % 2 ? body.thumbnailLocalPath : body.localPath).empty()) break;
    }
    if (slot >= message->bodies.size() * 2) {
        post(*message);
        return;
    }
    const std::uint64_t session = session_;
    const std::string path = slot % 2 ? message->bodies[slot / 2].thumbnailLocalPath : message->bodies[slot / 2].localPath;
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into memory; its size was checked against maxAttachmentBytes when
    // send took the message.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        // The failure is posted rather than finished here, so finishSend runs after this call has
        // returned.
        fnd::RunLoop::main().post([weak = weak_from_this(), session, id = message->messageId] {
            if (const auto self = weak.lock())
                self->finishSend(session, id, MessagingError{MessagingErrorCode::fileMissing, "attachment file could not be read"});
        });
        return;
    }
    HttpRequest request = authorized(HttpRequest::put(config_.baseUrl + "/im/files", std::move(bytes), "application/octet-stream"));
    request.method = HttpRequest::Method::Post;
    http_->send(std::move(request), [weak = weak_from_this(), message, slot, session](HttpOutcome outcome) {
        const auto self = weak.lock();
        if (!self) return;
        const auto json = jsonOf(outcome);
        auto id = json ? fnd::jsonField<std::string>(*json, "id") : std::nullopt;
        // Only a 200 carrying an id of the relay's own form is stored as a remote path. A 413 is
        // reported as a file problem, and anything else as no connection.
        if (!outcome.response || outcome.response->status != 200 || !id || !isRelayFileId(*id)) {
            const bool tooLarge = outcome.response && outcome.response->status == 413;
            self->finishSend(session, message->messageId,
                             MessagingError{tooLarge ? MessagingErrorCode::fileMissing : MessagingErrorCode::noConnection,
                                            describe(outcome)});
            return;
        }
        // The id goes into the shared message, which is what post later serializes.
        auto& body = message->bodies[slot / 2];
        (slot % 2 ? body.thumbnailRemotePath : body.remotePath) = *std::move(id);
        // After a disconnect the message is not posted; finishSend reports it and, seeing the
        // changed session, leaves the outbox alone.
        if (self->session_ != session) {
            self->finishSend(session, message->messageId, MessagingError{MessagingErrorCode::noConnection, "disconnected"});
            return;
        }
        self->upload(message, slot + 1);
    });
}

void RelayImTransport::post(const ImMessage& message) {
    Json bodies = Json::array();
    for (const auto& body : message.bodies) bodies.push_back(bodyToJson(body));
    // clientId carries the local message id; ext is sent only when it is an object.
    Json json{{"to", message.to}, {"chatType", message.conversationType}, {"clientId", message.messageId}, {"bodies", bodies}};
    if (message.ext && message.ext->is_object()) json["ext"] = *message.ext;
    HttpRequest request = authorized(jsonPost(config_.baseUrl + "/im/messages", json.dump()));
    // Sent once: the relay may have taken a message whose answer was lost.
    request.freshConnection = true;
    // Read just before sending, so the relay's timestamp in the answer is bracketed by the send
    // and receipt times.
    const std::int64_t sentAt = ImRelayClock::steadyMilliseconds();
    http_->send(std::move(request), [weak = weak_from_this(), id = message.messageId, session = session_, sentAt](HttpOutcome outcome) {
        const auto self = weak.lock();
        if (!self) return;
        const auto json = jsonOf(outcome);
        std::optional<MessagingError> error;
        if (!outcome.response || !json) {
            error = MessagingError{MessagingErrorCode::noConnection, describe(outcome)};
        } else if (const auto code = fnd::jsonField<int>(*json, "code")) {
            error = MessagingError{*code, fnd::jsonFieldOr<std::string>(*json, "error", "")};
        } else if (outcome.response->status != 200 || !fnd::jsonField<std::string>(*json, "id")) {
            error = MessagingError{MessagingErrorCode::noConnection, describe(outcome)};
        }
        // The relay's time of the message: the one both parties order the conversation by.
        std::optional<std::int64_t> timestamp;
        if (json && !error) {
            // A missing or non-positive timestamp gives none.
            if (const auto stamp = fnd::jsonFieldOr<std::int64_t>(*json, "timestamp", 0); stamp > 0) timestamp = stamp;
            self->readRelayClock(*json, "timestamp", sentAt);
        }
        // Reported before any recovery, so the listener learns this message's outcome first.
        self->finishSend(session, id, error, timestamp);
        // Recovers only for a 401 that does not name a newer log-in, and only if no connect or
        // disconnect happened meanwhile.
        if (outcome.response && outcome.response->status == 401 && !endedByNewerLogIn(outcome) && self->session_ == session)
            self->recover();
    });
}

void RelayImTransport::sendReadAck(const ImMessage& message) {
    // Dropped silently when unconnected; a refused ack is only logged, never retried.
    if (token_.empty()) return;
    http_->send(authorized(jsonPost(config_.baseUrl + "/im/acks", Json{{"id", message.messageId}}.dump())), [](HttpOutcome outcome) {
        if (!outcome.response || outcome.response->status != 200) fnd::log("relay transport: read ack not taken: {}", describe(outcome));
    });
}

void RelayImTransport::offerCall(const std::string& callee, int callType, int mediaPort, CallCompletion completion) {
    // An offer has no call id yet, so it goes to /im/calls, and the relay's answer names the id.
    callStep("", Json{{"to", callee}, {"callType", callType}, {"port", mediaPort}}, std::move(completion));
}

void RelayImTransport::answerCall(const std::string& callId, int mediaPort, CallCompletion completion) {
    callStep(callId, Json{{"action", "answer"}, {"port", mediaPort}}, std::move(completion));
}

void RelayImTransport::endCall(const std::string& callId, int reason, CallCompletion completion) {
    callStep(callId, Json{{"action", "end"}, {"reason", reason}}, std::move(completion));
}

void RelayImTransport::callStep(const std::string& callId, Json step, CallCompletion completion) {
    if (token_.empty()) {
        // Posted to the main loop, so the completion never runs inside the caller's own call.
        fnd::RunLoop::main().post([completion = std::move(completion)] {
            if (completion) completion(std::nullopt, MessagingError{MessagingErrorCode::noConnection, "not connected to the relay"});
        });
        return;
    }
    // The id is percent-encoded so that it stays a single path segment.
    const std::string url = config_.baseUrl + "/im/calls" + (callId.empty() ? "" : "/" + HttpClient::percentEncode(callId));
    http_->send(authorized(jsonPost(url, step.dump())), [callId, completion = std::move(completion)](HttpOutcome outcome) {
        if (!completion) return;
        const auto json = jsonOf(outcome);
        if (!outcome.response || outcome.response->status != 200 || !json) {
            completion(std::nullopt, MessagingError{MessagingErrorCode::noConnection, describe(outcome)});
            return;
        }
        // An offer returns the relay's callId, empty when the reply lacks it; answer and end echo
        // the id they were given.
        completion(callId.empty() ? fnd::jsonFieldOr<std::string>(*json, "callId", "") : callId, std::nullopt);
    });
}

void RelayImTransport::fetch(const std::string& remotePath, FetchCompletion completion) {
    // Only relay-form names are fetched, so a path taken from a received message cannot reach
    // another URL of the relay.
    if (token_.empty() || !isRelayFileId(remotePath)) {
        // connected is captured now to pick the error: being unconnected is reported ahead of a
        // bad name.
        fnd::RunLoop::main().post([completion = std::move(completion), connected = !token_.empty()] {
            if (!completion) return;
            completion(std::nullopt, connected ? MessagingError{MessagingErrorCode::fileMissing, "not a file of the relay"}
                                               : MessagingError{MessagingErrorCode::noConnection, "not connected to the relay"});
        });
        return;
    }
    http_->send(authorized(HttpRequest::get(config_.baseUrl + "/im/files/" + remotePath, {})),
                [completion = std::move(completion)](HttpOutcome outcome) {
                    if (!completion) return;
                    // Every failure here, a lost connection included, is reported as fileMissing.
                    if (!outcome.response || outcome.response->status != 200) {
                        completion(std::nullopt, MessagingError{MessagingErrorCode::fileMissing, describe(outcome)});
                        return;
                    }
                    const auto& body = outcome.response->body;
                    // The reply body's bytes are copied into the vector handed to the completion.
                    completion(std::vector<std::uint8_t>(body.begin(), body.end()), std::nullopt);
                });
}

}  // namespace kits
