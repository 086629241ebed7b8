#include "sandbox/relay/Relay.h"

#include "sandbox/Passwords.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

namespace sandbox {

namespace {

using Json = nlohmann::json;
using SteadyTime = std::chrono::steady_clock::time_point;

constexpr const char* kJson = "application/json;charset=UTF-8";
constexpr const char* kHex = "0123456789abcdef";
constexpr std::size_t kMaxMessageBody = 64u << 10;
constexpr std::size_t kMaxQueuedEvents = 10000;  // per user: a peer that never polls cannot fill memory
constexpr const char* kSwitchNames[] = {"im.login", "im.send", "im.poll", "im.files"};
const std::regex kFileId("f_[0-9a-f]{32}");
const std::regex kUsername("[A-Za-z0-9_.@-]{1,64}");

HttpResponse json(int status, const Json& body) {
    return HttpResponse::of(status, body.dump(-1, ' ', false, Json::error_handler_t::replace), kJson);
}
HttpResponse error(int status, std::string text) { return json(status, Json{{"error", std::move(text)}}); }

std::int64_t nowMs() { return static_cast<std::int64_t>(std::llround(fnd::now() * 1000)); }

std::optional<Json> parseObject(const HttpRequest& request) {
    if (request.bodyOutcome != BodyOutcome::Read) return std::nullopt;
    Json parsed = Json::parse(request.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

std::string text(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A body as the relay passes it on: known keys of the right kinds only, and file names that are the
// relay's own ids. Nothing when the body is not one.
std::optional<Json> cleanBody(const Json& body, const std::function<bool(const std::string&)>& fileExists) {
    if (!body.is_object()) return std::nullopt;
    const auto type = body.find("type");
    if (type == body.end() || !type->is_number_integer()) return std::nullopt;
    const int kind = type->get<int>();
    if (kind < 1 || kind > 6) return std::nullopt;
    Json clean{{"type", kind}};
    for (const char* key : {"text", "displayName", "address"}) {
        if (const auto it = body.find(key); it != body.end() && it->is_string()) clean[key] = *it;
    }
    for (const char* key : {"remotePath", "thumbnailRemotePath"}) {
        const auto it = body.find(key);
        if (it == body.end() || !it->is_string() || it->get<std::string>().empty()) continue;
        const std::string id = it->get<std::string>();
        if (!std::regex_match(id, kFileId) || !fileExists(id)) return std::nullopt;
        clean[key] = id;
    }
    for (const char* key : {"width", "height", "thumbnailWidth", "thumbnailHeight", "latitude", "longitude"}) {
        if (const auto it = body.find(key); it != body.end() && it->is_number()) clean[key] = it->get<double>();
    }
    if (const auto it = body.find("duration"); it != body.end() && it->is_number_integer()) clean["duration"] = *it;
    return clean;
}

}  // namespace

struct Relay::State {
    struct Held {
        std::shared_ptr<HttpResponder> responder;
        std::int64_t cursor = 0;
        std::int64_t offlineUpTo = 0;  // the last event queued before the session's log-in
        SteadyTime deadline;
    };
    struct Box {
        std::int64_t nextSeq = 1;
        std::deque<Json> events;  // each with its "seq"
        std::optional<Held> held;
    };
    struct Session {
        std::string username;
        std::int64_t offlineUpTo = 0;
        bool polled = false;
    };
    struct Stored {
        std::string from;
        std::string to;
        std::string clientId;
    };
    struct Call {
        std::string caller;
        std::string callee;
        bool answered = false;
    };

    explicit State(Options o)
        : options(std::move(o)), server({options.host, options.port, 32, options.requestArrivalSeconds, 2}) {}

    Options options;
    HttpServer server;
    SwitchBoard switches;
    int port = -1;
    bool started = false;
    std::atomic<bool> stopping{false};

    std::mutex mutex;  // guards everything below
    std::map<std::string, Session> sessions;  // by token
    std::map<std::string, Box> boxes;         // by username
    std::map<std::string, Stored> messages;   // by relay id
    std::map<std::string, Json> accepted;      // the answer given, by sender and client id
    std::map<std::string, std::string> files;  // by file id
    std::map<std::string, Call> calls;         // under way, by call id

    std::condition_variable sweepWake;
    std::thread sweeper;

    void waitOnClock(double since, int ms) {
        const double until = since + ms / 1000.0;
        while (!stopping && fnd::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // The switch for one request and what it says now: nothing when the request goes on.
    std::optional<TestSwitch> applySwitch(const char* name, double arrivedAt) {
        auto s = switches.take(name);
        if (s && s->delayMs > 0) waitOnClock(arrivedAt, s->delayMs);
        return s;
    }

    std::optional<std::string> userOf(const HttpRequest& request) {
        const std::string header = request.header("Authorization");
        constexpr std::string_view bearer = "Bearer ";
        if (header.rfind(bearer, 0) != 0) return std::nullopt;
        const auto it = sessions.find(header.substr(bearer.size()));
        if (it == sessions.end()) return std::nullopt;
        return it->second.username;
    }

    // Needs the lock. Answers a held poll of the box with what is queued past its cursor.
    void pushEvent(const std::string& username, Json event) {
        Box& box = boxes[username];
        event["seq"] = box.nextSeq++;
        box.events.push_back(std::move(event));
        if (box.events.size() > kMaxQueuedEvents) box.events.pop_front();
        if (box.held) {
            Held held = std::move(*box.held);
            box.held.reset();
            answerPoll(box, held, false);
        }
    }

    // Needs the lock. A poll switch applies to a poll that carries events: it may drop the answer or
    // empty it. The queue is untouched either way, so the next poll with the same cursor gets them.
    void answerPoll(Box& box, const Held& held, bool timedOut) {
        Json events = Json::array();
        std::int64_t cursor = held.cursor;
        for (const Json& event : box.events) {
            const auto seq = event["seq"].get<std::int64_t>();
            if (seq > held.cursor) {
                events.push_back(event);
                events.back()["offline"] = seq <= held.offlineUpTo;
                cursor = seq;
            }
        }
        if (!timedOut && !events.empty()) {
            if (const auto s = switches.take("im.poll")) {
                if (s->action == TestSwitch::Action::Drop) {
                    HttpResponse dropped;
                    dropped.drop = true;
                    held.responder->answer(std::move(dropped));
                    return;
                }
                if (s->action == TestSwitch::Action::EmptyList || s->action == TestSwitch::Action::Refuse) {
                    held.responder->answer(json(200, Json{{"events", Json::array()}, {"cursor", held.cursor}}));
                    return;
                }
            }
        }
        held.responder->answer(json(200, Json{{"events", std::move(events)}, {"cursor", cursor}}));
    }

    HttpResponse login(const HttpRequest& request) {
        const double arrivedAt = fnd::now();
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON object with username and password is expected");
        const std::string username = text(*form, "username");
        const std::string password = text(*form, "password");
        if (const auto s = applySwitch("im.login", arrivedAt)) {
            if (s->action == TestSwitch::Action::Drop) {
                HttpResponse dropped;
                dropped.drop = true;
                return dropped;
            }
            if (s->action == TestSwitch::Action::Refuse) return error(403, s->message);
        }
        if (username.empty() || password.empty() || !options.checkPassword ||
            !options.checkPassword(username, password)) {
            return error(401, "wrong username or password");
        }
        const std::string token = randomFrom(kHex, 40);
        std::lock_guard lock(mutex);
        Box& box = boxes[username];
        // One session per user: the one before ends here. Its held poll is answered empty, and its
        // next request gets 401, so two devices never take turns at the user's one poll.
        std::erase_if(sessions, [&](const auto& entry) { return entry.second.username == username; });
        if (box.held) {
            box.held->responder->answer(json(200, Json{{"events", Json::array()}, {"cursor", box.held->cursor}}));
            box.held.reset();
        }
        sessions[token] = Session{username, box.nextSeq - 1, false};
        const std::int64_t cursor = box.events.empty() ? box.nextSeq - 1 : box.events.front()["seq"].get<std::int64_t>() - 1;
        Json robots = Json::array();
        for (const auto& robot : kRobots) robots.push_back({{"username", robot.username}, {"nickname", robot.nickname}});
        fnd::log("relay: {} logged in", username);
        return json(200, Json{{"token", token}, {"cursor", cursor}, {"robots", std::move(robots)}});
    }

    HttpResponse logout(const HttpRequest& request) {
        std::lock_guard lock(mutex);
        const auto user = userOf(request);
        if (!user) return error(401, "not logged in");
        // The cursor the session had reached: what it saw is not offered to the next one.
        const auto form = parseObject(request);
        if (form && form->contains("cursor") && form->at("cursor").is_number_integer()) {
            const auto cursor = form->at("cursor").get<std::int64_t>();
            Box& box = boxes[*user];
            while (!box.events.empty() && box.events.front()["seq"].get<std::int64_t>() <= cursor) box.events.pop_front();
        }
        sessions.erase(request.header("Authorization").substr(7));
        return json(200, Json::object());
    }

    static bool isRobot(const std::string& username) {
        return std::any_of(std::begin(kRobots), std::end(kRobots), [&](const RelayRobot& r) { return username == r.username; });
    }

    // Needs the lock. A robot answers a text with its menu.
    void robotAnswer(const std::string& robot, const std::string& to, const Json& bodies) {
        if (bodies.empty() || bodies[0].value("type", 0) != 1) return;
        const std::string title = "您好，请选择您要咨询的问题：";
        Json menu{{"title", title}, {"list", Json::array({"项目进度查询", "投资收益说明", "联系人工客服"})}};
        Json message{{"id", "m" + randomFrom(kHex, 32)},
                     {"from", robot},
                     {"to", to},
                     {"chatType", 0},
                     {"timestamp", nowMs()},
                     {"bodies", Json::array({Json{{"type", 1}, {"text", title}}})},
                     {"ext", Json{{"em_robot_message", "1"}, {"msgtype", Json{{"choice", menu}}}}}};
        pushEvent(to, Json{{"type", "message"}, {"message", std::move(message)}});
    }

    HttpResponse send(const HttpRequest& request) {
        const double arrivedAt = fnd::now();
        if (request.bodyOutcome == BodyOutcome::TooLarge) return error(413, "message too large");
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON message is expected");
        std::string from;
        {
            std::lock_guard lock(mutex);
            const auto user = userOf(request);
            if (!user) return error(401, "not logged in");
            from = *user;
        }
        if (const auto s = applySwitch("im.send", arrivedAt)) {
            if (s->action == TestSwitch::Action::Drop) {
                HttpResponse dropped;
                dropped.drop = true;
                return dropped;
            }
            if (s->action == TestSwitch::Action::Refuse)
                return json(200, Json{{"code", kRelayForbiddenCode}, {"error", s->message}});
        }
        const std::string to = text(*form, "to");
        if (!std::regex_match(to, kUsername)) return error(400, "no valid receiver");
        const auto bodiesIt = form->find("bodies");
        if (bodiesIt == form->end() || !bodiesIt->is_array() || bodiesIt->empty()) return error(400, "no bodies");
        std::lock_guard lock(mutex);
        // A message sent again (its answer was lost on the way) is not passed on twice.
        const std::string clientId = text(*form, "clientId");
        const std::string acceptedKey = from + '\n' + clientId;
        if (!clientId.empty()) {
            if (const auto it = accepted.find(acceptedKey); it != accepted.end()) return json(200, it->second);
        }
        Json bodies = Json::array();
        for (const Json& body : *bodiesIt) {
            auto clean = cleanBody(body, [this](const std::string& id) { return files.count(id) > 0; });
            if (!clean) return error(400, "a body is not valid");
            bodies.push_back(std::move(*clean));
        }
        const std::string id = "m" + randomFrom(kHex, 32);
        const std::int64_t timestamp = nowMs();
        Json message{{"id", id}, {"from", from}, {"to", to}, {"timestamp", timestamp}, {"bodies", bodies}};
        const auto chatType = form->find("chatType");
        message["chatType"] = chatType != form->end() && chatType->is_number_integer() ? chatType->get<std::int64_t>() : 0;
        if (const auto ext = form->find("ext"); ext != form->end() && ext->is_object()) message["ext"] = *ext;
        messages[id] = Stored{from, to, clientId};
        pushEvent(to, Json{{"type", "message"}, {"message", std::move(message)}});
        if (isRobot(to)) robotAnswer(to, from, bodies);
        Json answer{{"id", id}, {"timestamp", timestamp}};
        if (!clientId.empty()) accepted[acceptedKey] = answer;
        return json(200, answer);
    }

    HttpResponse ack(const HttpRequest& request) {
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON object with the message id is expected");
        std::lock_guard lock(mutex);
        const auto reader = userOf(request);
        if (!reader) return error(401, "not logged in");
        const auto it = messages.find(text(*form, "id"));
        // Only the receiver acknowledges a message.
        if (it == messages.end() || it->second.to != *reader) return error(404, "no such message");
        if (!it->second.clientId.empty())
            pushEvent(it->second.from, Json{{"type", "ack"}, {"id", it->second.clientId}, {"from", *reader}});
        return json(200, Json::object());
    }

    HttpResponse upload(const HttpRequest& request) {
        const double arrivedAt = fnd::now();
        if (request.bodyOutcome == BodyOutcome::TooLarge) {
            HttpResponse refused = error(413, fmt::format("attachment too large: at most {} bytes", options.maxAttachmentBytes));
            refused.closeConnection = true;
            return refused;
        }
        if (request.bodyOutcome != BodyOutcome::Read) return error(415, "unsupported body");
        {
            std::lock_guard lock(mutex);
            if (!userOf(request)) return error(401, "not logged in");
        }
        if (const auto s = applySwitch("im.files", arrivedAt)) {
            if (s->action == TestSwitch::Action::Drop) {
                HttpResponse dropped;
                dropped.drop = true;
                return dropped;
            }
            if (s->action == TestSwitch::Action::Refuse) return error(403, s->message);
        }
        const std::string id = "f_" + randomFrom(kHex, 32);
        std::lock_guard lock(mutex);
        files[id] = request.body;
        return json(200, Json{{"id", id}});
    }

    HttpResponse download(const HttpRequest& request) {
        std::lock_guard lock(mutex);
        if (!userOf(request)) return error(401, "not logged in");
        const auto it = files.find(request.matches.at(1));
        if (it == files.end()) return error(404, "no such file");
        return HttpResponse::of(200, it->second, "application/octet-stream");
    }

    // The media port a party names in its offer or answer; anything but a port number passes as 0.
    static int mediaPort(const Json& form) {
        const auto it = form.find("port");
        if (it == form.end() || !it->is_number_integer()) return 0;
        const auto port = it->get<std::int64_t>();
        return port > 0 && port <= 65535 ? static_cast<int>(port) : 0;
    }

    // Call signalling: the relay passes offers, answers and ends between the two parties and keeps
    // each call's state, so that only the callee answers and only a party ends it.
    HttpResponse callOffer(const HttpRequest& request) {
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON object with the callee is expected");
        std::lock_guard lock(mutex);
        const auto caller = userOf(request);
        if (!caller) return error(401, "not logged in");
        const std::string to = text(*form, "to");
        if (!std::regex_match(to, kUsername) || to == *caller) return error(400, "no valid callee");
        const auto type = form->find("callType");
        const int callType = type != form->end() && type->is_number_integer() && type->get<int>() == 1 ? 1 : 0;
        const std::string id = "c" + randomFrom(kHex, 32);
        calls[id] = Call{*caller, to, false};
        pushEvent(to, Json{{"type", "call"}, {"action", "offer"}, {"callId", id}, {"from", *caller}, {"callType", callType},
                           {"port", mediaPort(*form)}});
        return json(200, Json{{"callId", id}});
    }

    HttpResponse callStep(const HttpRequest& request) {
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON object with the action is expected");
        std::lock_guard lock(mutex);
        const auto user = userOf(request);
        if (!user) return error(401, "not logged in");
        const auto it = calls.find(request.matches.at(1));
        if (it == calls.end() || (it->second.caller != *user && it->second.callee != *user)) return error(404, "no such call");
        Call& call = it->second;
        const std::string other = call.caller == *user ? call.callee : call.caller;
        const std::string action = text(*form, "action");
        if (action == "answer") {
            if (*user != call.callee || call.answered) return error(409, "the call cannot be answered");
            call.answered = true;
            pushEvent(other, Json{{"type", "call"}, {"action", "answer"}, {"callId", it->first}, {"from", *user},
                                  {"port", mediaPort(*form)}});
        } else if (action == "end") {
            const auto reason = form->find("reason");
            pushEvent(other, Json{{"type", "call"},
                                  {"action", "end"},
                                  {"callId", it->first},
                                  {"from", *user},
                                  {"reason", reason != form->end() && reason->is_number_integer() ? reason->get<int>() : 0}});
            calls.erase(it);
        } else {
            return error(400, "the action is answer or end");
        }
        return json(200, Json::object());
    }

    void poll(const HttpRequest& request, std::shared_ptr<HttpResponder> responder) {
        const double arrivedAt = fnd::now();
        std::int64_t cursor = 0;
        double wait = 0;
        try {
            cursor = std::stoll(request.param("cursor").empty() ? "0" : request.param("cursor"));
            wait = std::stod(request.param("wait").empty() ? "0" : request.param("wait"));
        } catch (const std::exception&) {
            responder->answer(error(400, "cursor and wait are numbers"));
            return;
        }
        if (!std::isfinite(wait)) wait = 0;
        wait = std::clamp(wait, 0.0, options.maxPollWaitSeconds);
        // Only a delay is taken here; a drop or an empty answer applies when the poll is answered.
        if (const auto s = switches.all(); s.count("im.poll") && s.at("im.poll").delayMs > 0 &&
                                           s.at("im.poll").action == TestSwitch::Action::Answer) {
            if (auto taken = switches.take("im.poll")) waitOnClock(arrivedAt, taken->delayMs);
        }
        std::lock_guard lock(mutex);
        const std::string header = request.header("Authorization");
        const auto session = header.rfind("Bearer ", 0) == 0 ? sessions.find(header.substr(7)) : sessions.end();
        if (session == sessions.end()) {
            responder->answer(error(401, "not logged in"));
            return;
        }
        Box& box = boxes[session->second.username];
        // What the client has seen leaves the queue.
        while (!box.events.empty() && box.events.front()["seq"].get<std::int64_t>() <= cursor) box.events.pop_front();
        // One poll per user at a time: an earlier one still held is answered empty.
        if (box.held) {
            box.held->responder->answer(json(200, Json{{"events", Json::array()}, {"cursor", box.held->cursor}}));
            box.held.reset();
        }
        Held held{std::move(responder), cursor, session->second.offlineUpTo,
                  std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(wait * 1000))};
        const bool waiting = std::any_of(box.events.begin(), box.events.end(),
                                         [&](const Json& e) { return e["seq"].get<std::int64_t>() > cursor; });
        // A session's first poll is answered at once, empty or not: the client then knows it has
        // everything that waited for it.
        const bool first = !session->second.polled;
        session->second.polled = true;
        if (waiting || wait <= 0 || first) {
            answerPoll(box, held, false);
            return;
        }
        box.held = std::move(held);
        sweepWake.notify_all();
    }

    // Answers held polls whose wait is over.
    void sweep() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            sweepWake.wait_for(lock, std::chrono::milliseconds(50));
            const auto now = std::chrono::steady_clock::now();
            for (auto& [name, box] : boxes) {
                if (box.held && box.held->deadline <= now) {
                    Held held = std::move(*box.held);
                    box.held.reset();
                    answerPoll(box, held, true);
                }
            }
        }
        for (auto& [name, box] : boxes) box.held.reset();
    }

    // The switches from outside, as on the gateway's port: loopback peers only.
    HttpResponse control(const HttpRequest& request) {
        if (!request.fromLoopback()) return error(403, "loopback only");
        if (request.method == "DELETE") {
            switches.clearAll();
            return json(200, Json::object());
        }
        const std::string name = request.matches.at(1);
        if (std::find(std::begin(kSwitchNames), std::end(kSwitchNames), name) == std::end(kSwitchNames))
            return error(404, "no such switch");
        const auto form = parseObject(request);
        const auto s = form ? TestSwitch::fromJson(*form) : std::nullopt;
        if (!s) return error(400, "not a switch");
        switches.set(name, *s);
        return json(200, s->toJson());
    }

    void addRoutes() {
        server.route("PUT", "/_sandbox/switches/([a-z.]+)", [this](const HttpRequest& r) { return control(r); });
        server.route("DELETE", "/_sandbox/switches", [this](const HttpRequest& r) { return control(r); });
        server.route("POST", "/im/login", [this](const HttpRequest& r) { return login(r); });
        server.route("POST", "/im/logout", [this](const HttpRequest& r) { return logout(r); });
        server.route("POST", "/im/messages", [this](const HttpRequest& r) { return send(r); }, kMaxMessageBody);
        server.route("POST", "/im/acks", [this](const HttpRequest& r) { return ack(r); });
        server.route("POST", "/im/files", [this](const HttpRequest& r) { return upload(r); }, options.maxAttachmentBytes);
        server.route("GET", "/im/files/(f_[0-9a-f]{32})", [this](const HttpRequest& r) { return download(r); });
        server.route("POST", "/im/calls", [this](const HttpRequest& r) { return callOffer(r); });
        server.route("POST", "/im/calls/(c[0-9a-f]{32})", [this](const HttpRequest& r) { return callStep(r); });
        server.routeLater(HttpRoute{"GET", "/im/poll", 1024,
                                    [this](const HttpRequest& r, std::shared_ptr<HttpResponder> responder) {
                                        poll(r, std::move(responder));
                                    }});
    }
};

Relay::Relay(Options options) : state_(std::make_shared<State>(std::move(options))) {}

Relay::~Relay() {
    stop();
}

bool Relay::start() {
    State& s = *state_;
    if (s.started) return true;
    s.addRoutes();
    if (!s.server.start()) return false;
    s.port = s.server.port();
    s.started = true;
    s.sweeper = std::thread([&s] { s.sweep(); });
    fnd::log("relay: messaging relay on {}", baseUrl());
    return true;
}

void Relay::stop() {
    State& s = *state_;
    if (!s.started) return;
    s.started = false;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.sweepWake.notify_all();
    if (s.sweeper.joinable()) s.sweeper.join();
    s.server.stop();
}

int Relay::port() const {
    return state_->port;
}

std::string Relay::baseUrl() const {
    return fmt::format("http://{}:{}", state_->options.host, state_->port);
}

bool Relay::setSwitch(std::string_view name, TestSwitch s) {
    if (std::find(std::begin(kSwitchNames), std::end(kSwitchNames), name) == std::end(kSwitchNames)) return false;
    state_->switches.set(std::string(name), std::move(s));
    return true;
}

void Relay::clearSwitches() {
    state_->switches.clearAll();
}

std::map<std::string, TestSwitch> Relay::switches() const {
    return state_->switches.all();
}

}  // namespace sandbox
