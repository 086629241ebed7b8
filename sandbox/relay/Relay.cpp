#include "sandbox/relay/Relay.h"

#include "sandbox/Database.h"
#include "sandbox/Passwords.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonInteger.h"
#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace sandbox {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using SteadyTime = std::chrono::steady_clock::time_point;

constexpr const char* kJson = "application/json;charset=UTF-8";
constexpr const char* kHex = "0123456789abcdef";
constexpr std::size_t kMaxMessageBody = 64u << 10;
constexpr const char* kSwitchNames[] = {"im.login", "im.send", "im.poll", "im.files"};
// A call no one answered in time (Relay::unansweredCallSeconds) ends with the reason of a call no one
// answered.
constexpr int kUnansweredReason = 5;
const std::regex kFileId("f_[0-9a-f]{32}");
const std::regex kUsername("[A-Za-z0-9_.@-]{1,64}");

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS relay_boxes (
    user TEXT PRIMARY KEY,
    next_seq INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS relay_events (
    user TEXT NOT NULL,
    seq INTEGER NOT NULL,
    body TEXT NOT NULL,
    PRIMARY KEY (user, seq)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS relay_messages (
    id TEXT PRIMARY KEY,
    sender TEXT NOT NULL,
    receiver TEXT NOT NULL,
    client_id TEXT NOT NULL,
    timestamp INTEGER NOT NULL,
    acked INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE UNIQUE INDEX IF NOT EXISTS relay_messages_by_client ON relay_messages (sender, client_id) WHERE client_id <> '';
CREATE TABLE IF NOT EXISTS relay_sessions (
    token TEXT PRIMARY KEY,
    user TEXT NOT NULL,
    offline_up_to INTEGER NOT NULL,
    ended INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS relay_files (
    id TEXT PRIMARY KEY,
    owner TEXT NOT NULL,
    bytes INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS relay_files_by_owner ON relay_files (owner);
)";

HttpResponse json(int status, const Json& body) {
    return HttpResponse::of(status, body.dump(-1, ' ', false, Json::error_handler_t::replace), kJson);
}
HttpResponse error(int status, std::string text) { return json(status, Json{{"error", std::move(text)}}); }

std::int64_t millisecondsOf(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1000)); }

// True when no array or object in the text lies deeper than `limit`. It looks at brackets outside
// strings only, so that a hostile body is measured before anything recursive touches it.
bool nestedWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<Json> parseObject(const HttpRequest& request) {
    if (request.bodyOutcome != BodyOutcome::Read) return std::nullopt;
    Json parsed = Json::parse(request.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

std::string text(const Json& object, const char* key) { return fnd::jsonFieldOr<std::string>(object, key, {}); }

std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A body as the relay passes it on: known keys of the right kinds only, and file names that are the
// relay's own ids. Nothing when the body is not one.
std::optional<Json> cleanBody(const Json& body, const std::function<bool(const std::string&)>& fileExists) {
    if (!body.is_object()) return std::nullopt;
    const auto kind = fnd::jsonField<int>(body, "type");
    if (!kind || *kind < 1 || *kind > 6) return std::nullopt;
    Json clean{{"type", *kind}};
    for (const char* key : {"text", "displayName", "address"}) {
        if (const auto it = body.find(key); it != body.end() && it->is_string()) clean[key] = *it;
    }
    for (const char* key : {"remotePath", "thumbnailRemotePath"}) {
        const std::string id = fnd::jsonFieldOr<std::string>(body, key, {});
        if (id.empty()) continue;
        if (!std::regex_match(id, kFileId) || !fileExists(id)) return std::nullopt;
        clean[key] = id;
    }
    for (const char* key : {"width", "height", "thumbnailWidth", "thumbnailHeight", "latitude", "longitude"}) {
        if (const auto number = fnd::jsonField<double>(body, key)) clean[key] = *number;
    }
    if (const auto seconds = fnd::jsonField<int>(body, "duration")) clean["duration"] = *seconds;
    return clean;
}

// Failed log-ins by key (an address or an account) within a sliding window.
class FailureCount {
public:
    // How many failures of the key lie within the window ending now.
    int recent(const std::string& key, double now, double window) {
        const auto it = failures_.find(key);
        if (it == failures_.end()) return 0;
        auto& times = it->second;
        while (!times.empty() && times.front() <= now - window) times.pop_front();
        if (times.empty()) {
            failures_.erase(it);
            return 0;
        }
        return static_cast<int>(times.size());
    }
    void add(const std::string& key, double now, double window) {
        // Keys of failures long past go, so that a flood of names cannot grow this without end.
        if (failures_.size() > 10000) {
            std::erase_if(failures_, [&](const auto& entry) { return entry.second.back() <= now - window; });
        }
        auto& times = failures_[key];
        times.push_back(now);
        if (times.size() > 1000) times.pop_front();
    }
    void clear(const std::string& key) { failures_.erase(key); }

private:
    std::map<std::string, std::deque<double>> failures_;
};

}  // namespace

struct Relay::State {
    struct Held {
        std::shared_ptr<HttpResponder> responder;
        std::int64_t cursor = 0;
        std::int64_t offlineUpTo = 0;  // the last event queued before the session's log-in
        SteadyTime deadline;
    };
    // A user's queue: the events themselves are in the store, numbered from 1.
    struct Box {
        std::int64_t nextSeq = 1;
        std::int64_t floor = 0;  // every event up to here has been taken (leaves the store soon after)
        std::size_t count = 0;   // events waiting, past the floor
        std::size_t bytes = 0;
        std::deque<std::pair<std::int64_t, std::size_t>> waiting;  // their numbers and sizes
        std::optional<Held> held;
    };
    struct Session {
        std::string username;
        std::int64_t offlineUpTo = 0;
        bool polled = false;
    };
    struct Call {
        std::string caller;
        std::string callee;
        bool answered = false;
        double offeredAt = 0;  // the relay's steady clock
    };
    struct LoginJob {
        HttpRequest request;
        std::shared_ptr<HttpResponder> responder;
        std::string username;
    };

    explicit State(Options o)
        : options(std::move(o)), server({options.host, options.port, 32, options.requestArrivalSeconds, 2}) {}

    Options options;
    HttpServer server;
    SwitchBoard switches;
    int port = -1;
    bool started = false;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> polls{0};
    fs::path filesFolder;
    bool temporaryFiles = false;

    std::mutex mutex;  // guards everything below, the store included
    std::shared_ptr<const fnd::Clock> clock;  // the time messages are stamped with; null: the process clock
    std::shared_ptr<const fnd::Clock> steadyClock;  // what times calls out; null: the process's steady clock
    std::unique_ptr<Database> db;
    std::map<std::string, Session> sessions;     // by token
    std::map<std::string, std::string> ended;    // tokens ended by a newer log-in, by token: the user
    std::map<std::string, Box> boxes;            // by username
    std::set<std::string> taken;                 // boxes whose floor rose since the store last heard
    std::map<std::string, Call> calls;           // under way, by call id
    std::map<std::string, double> seenAt;        // by username: the steady time of its last request
    struct Queued {
        std::string user;
        std::int64_t seq;
        std::string body;
    };
    std::vector<Queued> toWake;  // events queued in the transaction under way
    std::unique_ptr<Database> checkpointer;  // a connection of its own, so that the WAL's checkpoints
                                             // (and their syncs) stay off the requests' path

    std::condition_variable sweepWake;
    std::thread sweeper;

    // Log-ins: their password work runs on threads of their own, so that a flood of them cannot
    // hold the workers every other request needs.
    std::mutex loginMutex;  // guards the three below
    std::condition_variable loginWake;
    std::deque<LoginJob> logins;
    FailureCount failedByAddress;
    FailureCount failedByAccount;
    std::vector<std::thread> loginThreads;

    // --- the store ---

    bool open() {
        try {
            if (options.database != ":memory:") {
                const auto folder = fs::path(options.database).parent_path();
                if (!folder.empty()) fs::create_directories(folder);
            }
            db = std::make_unique<Database>(options.database);
            if (options.database != ":memory:") {
                fs::permissions(options.database, fs::perms::owner_read | fs::perms::owner_write);
                db->execute("PRAGMA journal_mode = WAL");
                // A commit reaches the file before the answer leaves: the process may die at any
                // moment and lose nothing it answered for (only the machine's own crash could).
                db->execute("PRAGMA synchronous = NORMAL");
                // Checkpoints are the sweeper's (below); this one only catches up should it fall behind.
                db->execute("PRAGMA wal_autocheckpoint = 10000");
                checkpointer = std::make_unique<Database>(options.database);
            }
            db->execute(kSchema);
            if (options.filesFolder.empty()) {
                std::string pattern = (fs::temp_directory_path() / "zitong-relay-files-XXXXXX").string();
                if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for attachments");
                filesFolder = pattern;
                temporaryFiles = true;
            } else {
                filesFolder = options.filesFolder;
                fs::create_directories(filesFolder);
                fs::permissions(filesFolder, fs::perms::owner_all);
            }
            load();
        } catch (const std::exception& e) {
            fnd::log("relay: the store could not be opened: {}", e.what());
            checkpointer.reset();
            db.reset();
            return false;
        }
        return true;
    }

    void load() {
        auto rows = db->prepare("SELECT user, next_seq FROM relay_boxes");
        while (rows.step()) boxes[rows.text(0)].nextSeq = rows.integer(1);
        auto queued = db->prepare("SELECT user, seq, LENGTH(CAST(body AS BLOB)) FROM relay_events ORDER BY user, seq");
        while (queued.step()) {
            Box& box = boxes[queued.text(0)];
            const std::int64_t seq = queued.integer(1);
            const auto bytes = static_cast<std::size_t>(queued.integer(2));
            if (box.waiting.empty()) box.floor = seq - 1;
            box.waiting.emplace_back(seq, bytes);
            ++box.count;
            box.bytes += bytes;
            box.nextSeq = std::max(box.nextSeq, seq + 1);
        }
        for (auto& [user, box] : boxes) {
            if (box.count == 0) box.floor = box.nextSeq - 1;
        }
        auto kept = db->prepare("SELECT token, user, offline_up_to, ended FROM relay_sessions");
        while (kept.step()) {
            if (kept.integer(3)) ended[kept.text(0)] = kept.text(1);
            else sessions[kept.text(0)] = Session{kept.text(1), kept.integer(2), false};
        }
    }

    // Needs the lock and a transaction. Room for one more event of `bytes` in the user's queue.
    bool hasRoom(const std::string& username, std::size_t bytes) {
        const Box& box = boxes[username];
        return box.count < options.limits.queuedEvents && box.bytes + bytes <= options.limits.waitingBytes;
    }

    // Needs the lock and a transaction; the held poll is answered once the transaction is committed
    // (commit()). The caller has checked the room. The numbering needs no row of its own while the
    // queue holds events: its last one has the highest number (take() keeps it when it empties).
    void queue(const std::string& username, const Json& event) {
        Box& box = boxes[username];
        std::string body = dumped(event);
        db->prepare("INSERT INTO relay_events (user, seq, body) VALUES (:user, :seq, :body)")
            .bind(":user", username)
            .bind(":seq", box.nextSeq)
            .bind(":body", body)
            .run();
        box.bytes += body.size();
        ++box.count;
        box.waiting.emplace_back(box.nextSeq, body.size());
        toWake.push_back(Queued{username, box.nextSeq++, std::move(body)});
    }

    // Needs the lock. Commits, then answers the held polls of the boxes that were given events.
    void commit(Transaction& transaction) {
        transaction.commit();
        auto queued = std::move(toWake);
        toWake.clear();
        for (std::size_t i = 0; i < queued.size(); ++i) {
            const std::string& user = queued[i].user;
            Box& box = boxes[user];
            if (!box.held) continue;
            Held held = std::move(*box.held);
            box.held.reset();
            // The usual case: the poll waits for exactly this event, which is at hand.
            if (held.cursor == queued[i].seq - 1 && box.nextSeq - 1 == queued[i].seq && !switches.all().count("im.poll")) {
                if (const auto event = eventText(queued[i].seq, held.offlineUpTo, queued[i].body)) {
                    held.responder->answer(HttpResponse::of(200, pollAnswer(*event, queued[i].seq, false), kJson));
                    continue;
                }
            }
            answerPoll(user, box, held, false);
        }
    }

    // Needs the lock. A transaction that failed after queueing events: the boxes' counts follow the
    // store again (their numbering goes on past the lost events, which no one saw).
    void forgetQueued() {
        auto queued = std::move(toWake);
        toWake.clear();
        for (const auto& q : queued) {
            Box& box = boxes[q.user];
            std::erase_if(box.waiting, [&](const auto& w) { return w.first == q.seq; });
            box.count = box.waiting.size();
            box.bytes -= std::min(box.bytes, q.body.size());
        }
    }

    // One stored event as a poll gives it: the stored object with its number and offline mark first.
    // Nothing when the store holds something else there (a damaged row).
    static std::optional<std::string> eventText(std::int64_t seq, std::int64_t offlineUpTo, const std::string& body) {
        if (body.empty() || body.front() != '{' || !Json::accept(body)) return std::nullopt;
        const bool members = body[body.find_first_not_of(" \t\r\n", 1)] != '}';
        return fmt::format("{{\"seq\":{},\"offline\":{}{}", seq, seq <= offlineUpTo, members ? "," : "") + body.substr(1);
    }

    // Needs the lock. A poll's answer, with the relay's time at the moment of answering.
    std::string pollAnswer(const std::string& events, std::int64_t cursor, bool more) const {
        return fmt::format("{{\"events\":[{}],\"cursor\":{},\"more\":{},\"time\":{}}}", events, cursor, more, messageTime());
    }

    // Needs the lock. The box's events up to `cursor` are taken: they no longer count, are no longer
    // given, and leave the store with the sweeper's next pass. Should the relay die before, they are
    // given again after the restart, which a client skips by their numbers.
    void take(const std::string& username, Box& box, std::int64_t cursor) {
        cursor = std::min(cursor, box.nextSeq - 1);
        if (cursor <= box.floor) return;
        while (!box.waiting.empty() && box.waiting.front().first <= cursor) {
            box.bytes -= std::min(box.bytes, box.waiting.front().second);
            box.waiting.pop_front();
        }
        box.count = box.waiting.size();
        box.floor = cursor;
        taken.insert(username);
    }

    // Needs the lock. What was taken leaves the store, in one transaction.
    void forgetTaken() {
        if (taken.empty()) return;
        try {
            Transaction transaction(*db);
            for (const auto& user : taken) {
                const Box& box = boxes[user];
                db->prepare("DELETE FROM relay_events WHERE user = :user AND seq <= :floor")
                    .bind(":user", user)
                    .bind(":floor", box.floor)
                    .run();
                if (box.count == 0) {
                    // An empty queue's numbering is kept apart, to go on after a restart.
                    db->prepare("INSERT INTO relay_boxes (user, next_seq) VALUES (:user, :next) "
                                "ON CONFLICT (user) DO UPDATE SET next_seq = excluded.next_seq")
                        .bind(":user", user)
                        .bind(":next", box.nextSeq)
                        .run();
                }
            }
            transaction.commit();
            taken.clear();
        } catch (const DatabaseError& e) {
            fnd::log("relay: taken events not forgotten yet: {}", e.what());
        }
    }

    // --- sessions ---

    enum class Unknown { None, Ended };

    // Needs the lock. The token's session, or why there is none.
    Session* sessionOf(const HttpRequest& request, Unknown* why = nullptr) {
        const std::string header = request.header("Authorization");
        constexpr std::string_view bearer = "Bearer ";
        if (why) *why = Unknown::None;
        if (header.rfind(bearer, 0) != 0) return nullptr;
        const std::string token = header.substr(bearer.size());
        const auto it = sessions.find(token);
        if (it != sessions.end()) {
            seenAt[it->second.username] = steadyNow();
            return &it->second;
        }
        if (why && ended.count(token)) *why = Unknown::Ended;
        return nullptr;
    }

    std::optional<std::string> userOf(const HttpRequest& request) {
        const Session* session = sessionOf(request);
        if (!session) return std::nullopt;
        return session->username;
    }

    // Needs the lock. The refusal of a request without a session: the client logs in again, unless
    // a newer log-in of the user ended this one.
    HttpResponse notLoggedIn(const HttpRequest& request) {
        Unknown why = Unknown::None;
        sessionOf(request, &why);
        if (why == Unknown::Ended) return json(401, Json{{"error", "the session was ended by a newer log-in"}, {"ended", true}});
        return error(401, "not logged in");
    }

    // Needs the lock. A poll switch applies to a poll that carries events: it may drop the answer or
    // empty it. The queue is untouched either way, so the next poll with the same cursor gets them.
    void answerPoll(const std::string& username, Box& box, const Held& held, bool timedOut) {
        std::string events;
        std::int64_t cursor = held.cursor;
        bool more = false;
        if (box.count > 0 && box.nextSeq - 1 > held.cursor) {
            auto rows = db->prepare("SELECT seq, body FROM relay_events WHERE user = :user AND seq > :cursor ORDER BY seq LIMIT :limit");
            rows.bind(":user", username)
                .bind(":cursor", std::max(held.cursor, box.floor))
                .bind(":limit", static_cast<std::int64_t>(options.limits.pageEvents) + 1);
            std::size_t taken = 0;
            std::size_t rowsRead = 0;
            while (rows.step()) {
                ++rowsRead;
                std::string body = rows.text(1);
                if (taken > 0 && (taken >= options.limits.pageEvents || events.size() + body.size() > options.limits.pageBytes)) {
                    more = true;
                    break;
                }
                const std::int64_t seq = rows.integer(0);
                const auto event = eventText(seq, held.offlineUpTo, body);
                // A damaged event is passed over: the cursor goes past it, and it leaves with the rest.
                if (!event) {
                    fnd::log("relay: event {} of {} is damaged in the store and skipped", seq, username);
                    cursor = seq;
                    continue;
                }
                if (taken) events += ',';
                events += *event;
                cursor = seq;
                ++taken;
            }
            // Rows passed over may have filled the page's read: the rest comes with the next poll.
            if (!more && rowsRead > options.limits.pageEvents) more = true;
        }
        if (!timedOut && !events.empty()) {
            if (const auto s = switches.take("im.poll")) {
                if (s->action == TestSwitch::Action::Drop) {
                    held.responder->answer(HttpResponse::dropped());
                    return;
                }
                if (s->action == TestSwitch::Action::EmptyList || s->action == TestSwitch::Action::Refuse) {
                    held.responder->answer(HttpResponse::of(200, pollAnswer("", held.cursor, false), kJson));
                    return;
                }
            }
        }
        held.responder->answer(HttpResponse::of(200, pollAnswer(events, cursor, more), kJson));
    }

    // --- log-in ---

    void login(const HttpRequest& request, std::shared_ptr<HttpResponder> responder) {
        const double arrivedAt = fnd::now();
        const auto form = parseObject(request);
        if (!form) {
            responder->answer(error(400, "a JSON object with username and password is expected"));
            return;
        }
        if (const auto s = switches.takeAfterDelay("im.login", arrivedAt, stopping)) {
            if (s->action == TestSwitch::Action::Drop) {
                responder->answer(HttpResponse::dropped());
                return;
            }
            if (s->action == TestSwitch::Action::Refuse) {
                responder->answer(error(403, s->message));
                return;
            }
        }
        const std::string username = text(*form, "username");
        std::lock_guard lock(loginMutex);
        if (tooManyFailures(request.peerAddress, username)) {
            responder->answer(tooManyFailuresError());
            return;
        }
        if (logins.size() >= options.limits.loginQueue) {
            responder->answer(error(503, "too many log-ins at once; try again later"));
            return;
        }
        logins.push_back(LoginJob{request, std::move(responder), username});
        loginWake.notify_one();
    }

    // Needs loginMutex.
    bool tooManyFailures(const std::string& address, const std::string& username) {
        const RelayLimits& limits = options.limits;
        const double now = fnd::now();
        return failedByAddress.recent(address, now, limits.failedLoginWindowSeconds) >= limits.failedLoginsPerAddress ||
               failedByAccount.recent(username, now, limits.failedLoginWindowSeconds) >= limits.failedLoginsPerAccount;
    }

    static HttpResponse tooManyFailuresError() { return error(429, "too many failed log-ins; try again later"); }

    void loginThread() {
        std::unique_lock lock(loginMutex);
        while (true) {
            loginWake.wait(lock, [&] { return stopping || !logins.empty(); });
            if (stopping) break;
            LoginJob job = std::move(logins.front());
            logins.pop_front();
            // The bounds hold for log-ins that waited while others failed: a flood queued at once
            // from one address gets no more password checks than failed log-ins one at a time.
            const bool refused = tooManyFailures(job.request.peerAddress, job.username);
            lock.unlock();
            HttpResponse answer = refused ? tooManyFailuresError() : checkLogin(job.request);
            job.responder->answer(std::move(answer));
            lock.lock();
        }
        // Those still waiting close unanswered as their responders go.
        logins.clear();
    }

    HttpResponse checkLogin(const HttpRequest& request) {
        const auto form = parseObject(request);
        const std::string username = form ? text(*form, "username") : std::string();
        const std::string password = form ? text(*form, "password") : std::string();
        // A name no account can have costs no password check and is counted against the address alone.
        const bool possible = std::regex_match(username, kUsername);
        const bool valid = possible && !password.empty() && options.checkPassword && options.checkPassword(username, password);
        {
            std::lock_guard lock(loginMutex);
            const double now = fnd::now();
            const double window = options.limits.failedLoginWindowSeconds;
            if (!valid) {
                failedByAddress.add(request.peerAddress, now, window);
                if (possible) failedByAccount.add(username, now, window);
                return error(401, "wrong username or password");
            }
            failedByAccount.clear(username);
        }
        const std::string token = randomFrom(kHex, 40);
        std::lock_guard lock(mutex);
        Box& box = boxes[username];
        try {
            Transaction transaction(*db);
            // One session per user: the one before ends here. Its held poll is answered empty, and its
            // next request gets 401 ("ended"), so two devices never take turns at the user's one poll.
            db->prepare("DELETE FROM relay_sessions WHERE user = :user AND ended = 1").bind(":user", username).run();
            db->prepare("UPDATE relay_sessions SET ended = 1 WHERE user = :user").bind(":user", username).run();
            db->prepare("INSERT INTO relay_sessions (token, user, offline_up_to) VALUES (:token, :user, :up_to)")
                .bind(":token", token)
                .bind(":user", username)
                .bind(":up_to", box.nextSeq - 1)
                .run();
            transaction.commit();
        } catch (const DatabaseError& e) {
            fnd::log("relay: log-in not kept: {}", e.what());
            return error(500, "the relay could not keep the session");
        }
        std::erase_if(ended, [&](const auto& entry) { return entry.second == username; });
        for (auto it = sessions.begin(); it != sessions.end();) {
            if (it->second.username == username) {
                ended[it->first] = username;
                it = sessions.erase(it);
            } else {
                ++it;
            }
        }
        if (box.held) {
            box.held->responder->answer(HttpResponse::of(200, pollAnswer("", box.held->cursor, false), kJson));
            box.held.reset();
        }
        sessions[token] = Session{username, box.nextSeq - 1, false};
        const std::int64_t cursor = box.waiting.empty() ? box.nextSeq - 1 : box.waiting.front().first - 1;
        Json robots = Json::array();
        for (const auto& robot : kRobots) robots.push_back({{"username", robot.username}, {"nickname", robot.nickname}});
        fnd::log("relay: {} logged in", username);
        return json(200, Json{{"token", token}, {"cursor", cursor}, {"robots", std::move(robots)}, {"time", messageTime()}});
    }

    HttpResponse logout(const HttpRequest& request) {
        std::lock_guard lock(mutex);
        const auto user = userOf(request);
        if (!user) return notLoggedIn(request);
        // The cursor the session had reached: what it saw is not offered to the next one.
        const auto form = parseObject(request);
        try {
            if (const auto cursor = form ? fnd::jsonField<std::int64_t>(*form, "cursor") : std::nullopt)
                take(*user, boxes[*user], *cursor);
            const std::string token = request.header("Authorization").substr(7);
            db->prepare("DELETE FROM relay_sessions WHERE token = :token").bind(":token", token).run();
            sessions.erase(token);
        } catch (const DatabaseError& e) {
            fnd::log("relay: log-out not kept: {}", e.what());
            return error(500, "the relay could not end the session");
        }
        return json(200, Json::object());
    }

    // --- messages ---

    static bool isRobot(const std::string& username) {
        return std::any_of(std::begin(kRobots), std::end(kRobots), [&](const RelayRobot& r) { return username == r.username; });
    }

    bool exists(const std::string& username) const {
        return isRobot(username) || !options.userExists || options.userExists(username);
    }

    // Needs the lock and a transaction. A robot answers a text with its menu, when the user's queue
    // has room for it.
    void robotAnswer(const std::string& robot, const std::string& to, const Json& bodies) {
        if (bodies.empty() || fnd::jsonField<int>(bodies.front(), "type") != 1) return;
        const std::string title = "您好，请选择您要咨询的问题：";
        Json menu{{"title", title}, {"list", Json::array({"项目进度查询", "投资收益说明", "联系人工客服"})}};
        Json message{{"id", "m" + randomFrom(kHex, 32)},
                     {"from", robot},
                     {"to", to},
                     {"chatType", 0},
                     {"timestamp", messageTime()},
                     {"bodies", Json::array({Json{{"type", 1}, {"text", title}}})},
                     {"ext", Json{{"em_robot_message", "1"}, {"msgtype", Json{{"choice", menu}}}}}};
        Json event{{"type", "message"}, {"message", std::move(message)}};
        if (hasRoom(to, dumped(event).size())) queue(to, event);
    }

    // Needs the lock. The relay's time now, in ms: the time stamp of a message it takes.
    std::int64_t messageTime() const { return millisecondsOf(relayNow()); }
    // Needs the lock. The relay's time now, in seconds.
    double relayNow() const { return clock ? clock->now() : fnd::now(); }
    // Needs the lock. The relay's steady time, in seconds: a change of the date does not move it.
    double steadyNow() const { return steadyClock ? steadyClock->now() : fnd::steadyNow(); }

    HttpResponse queueFull() { return error(429, "the receiver has too many messages waiting; send it again later"); }

    HttpResponse send(const HttpRequest& request) {
        const double arrivedAt = fnd::now();
        if (request.bodyOutcome == BodyOutcome::TooLarge) return error(413, "message too large");
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON message is expected");
        std::string from;
        {
            std::lock_guard lock(mutex);
            const auto user = userOf(request);
            if (!user) return notLoggedIn(request);
            from = *user;
        }
        if (const auto s = switches.takeAfterDelay("im.send", arrivedAt, stopping)) {
            if (s->action == TestSwitch::Action::Drop) return HttpResponse::dropped();
            if (s->action == TestSwitch::Action::Refuse)
                return json(200, Json{{"code", kRelayForbiddenCode}, {"error", s->message}});
        }
        const std::string to = text(*form, "to");
        if (!std::regex_match(to, kUsername)) return error(400, "no valid receiver");
        const auto bodiesIt = form->find("bodies");
        if (bodiesIt == form->end() || !bodiesIt->is_array() || bodiesIt->empty()) return error(400, "no bodies");
        if (!exists(to)) return error(404, "no such receiver");
        const std::string clientId = text(*form, "clientId");
        std::lock_guard lock(mutex);
        try {
            Json bodies = Json::array();
            for (const Json& body : *bodiesIt) {
                auto clean = cleanBody(body, [this](const std::string& id) { return fileKnown(id); });
                if (!clean) return error(400, "a body is not valid");
                bodies.push_back(std::move(*clean));
            }
            const std::string id = "m" + randomFrom(kHex, 32);
            const std::int64_t timestamp = messageTime();
            Json message{{"id", id}, {"from", from}, {"to", to}, {"timestamp", timestamp}, {"bodies", bodies}};
            message["chatType"] = fnd::jsonFieldOr<std::int64_t>(*form, "chatType", 0);
            if (const auto ext = form->find("ext"); ext != form->end() && ext->is_object()) message["ext"] = *ext;
            const Json event{{"type", "message"}, {"message", std::move(message)}};
            Transaction transaction(*db);
            db->prepare("INSERT INTO relay_messages (id, sender, receiver, client_id, timestamp) "
                        "VALUES (:id, :sender, :receiver, :client_id, :timestamp) ON CONFLICT DO NOTHING")
                .bind(":id", id)
                .bind(":sender", from)
                .bind(":receiver", to)
                .bind(":client_id", clientId)
                .bind(":timestamp", timestamp)
                .run();
            if (db->changes() == 0) {
                // A message sent again (its answer was lost on the way) is not passed on twice: it
                // gets the first answer.
                auto before = db->prepare("SELECT id, timestamp FROM relay_messages WHERE sender = :sender AND client_id = :client_id");
                before.bind(":sender", from).bind(":client_id", clientId);
                if (before.step()) return json(200, Json{{"id", before.text(0)}, {"timestamp", before.integer(1)}});
                return error(500, "the relay could not keep the message");
            }
            // A full queue refuses: what it holds was acknowledged to its senders and stays.
            if (!hasRoom(to, dumped(event).size())) return queueFull();
            queue(to, event);
            if (isRobot(to)) robotAnswer(to, from, bodies);
            commit(transaction);
            return json(200, Json{{"id", id}, {"timestamp", timestamp}});
        } catch (const DatabaseError& e) {
            forgetQueued();
            fnd::log("relay: a message was not kept: {}", e.what());
            return error(500, "the relay could not keep the message");
        }
    }

    HttpResponse ack(const HttpRequest& request) {
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON object with the message id is expected");
        std::lock_guard lock(mutex);
        const auto reader = userOf(request);
        if (!reader) return notLoggedIn(request);
        try {
            auto row = db->prepare("SELECT sender, receiver, client_id, acked FROM relay_messages WHERE id = :id");
            row.bind(":id", text(*form, "id"));
            // Only the receiver acknowledges a message.
            if (!row.step() || row.text(1) != *reader) return error(404, "no such message");
            const std::string sender = row.text(0);
            const std::string clientId = row.text(2);
            // One ack per message, however often the reader repeats it.
            if (row.integer(3) || clientId.empty()) return json(200, Json::object());
            const Json event{{"type", "ack"}, {"id", clientId}, {"from", *reader}};
            if (!hasRoom(sender, dumped(event).size())) return error(429, "the sender has too many events waiting; send it again later");
            Transaction transaction(*db);
            db->prepare("UPDATE relay_messages SET acked = 1 WHERE id = :id").bind(":id", text(*form, "id")).run();
            queue(sender, event);
            commit(transaction);
        } catch (const DatabaseError& e) {
            forgetQueued();
            fnd::log("relay: an ack was not kept: {}", e.what());
            return error(500, "the relay could not keep the ack");
        }
        return json(200, Json::object());
    }

    // --- files ---

    // Needs the lock.
    bool fileKnown(const std::string& id) {
        auto row = db->prepare("SELECT 1 FROM relay_files WHERE id = :id");
        row.bind(":id", id);
        return row.step();
    }

    HttpResponse upload(const HttpRequest& request) {
        const double arrivedAt = fnd::now();
        if (request.bodyOutcome == BodyOutcome::TooLarge) {
            HttpResponse refused = error(413, fmt::format("attachment too large: at most {} bytes", options.maxAttachmentBytes));
            refused.closeConnection = true;
            return refused;
        }
        if (request.bodyOutcome != BodyOutcome::Read) return error(415, "unsupported body");
        std::string owner;
        {
            std::lock_guard lock(mutex);
            const auto user = userOf(request);
            if (!user) return notLoggedIn(request);
            owner = *user;
        }
        if (const auto s = switches.takeAfterDelay("im.files", arrivedAt, stopping)) {
            if (s->action == TestSwitch::Action::Drop) return HttpResponse::dropped();
            if (s->action == TestSwitch::Action::Refuse) return error(403, s->message);
        }
        const std::string id = "f_" + randomFrom(kHex, 32);
        try {
            // The bytes are counted before they are written: two uploads at once cannot both pass the bound.
            {
                std::lock_guard lock(mutex);
                auto used = db->prepare("SELECT COALESCE(SUM(bytes), 0) FROM relay_files WHERE owner = :owner");
                used.bind(":owner", owner);
                used.step();
                if (static_cast<std::size_t>(used.integer(0)) + request.body.size() > options.limits.attachmentBytes)
                    return error(507, fmt::format("attachments stored by this user may take at most {} bytes", options.limits.attachmentBytes));
                db->prepare("INSERT INTO relay_files (id, owner, bytes) VALUES (:id, :owner, :bytes)")
                    .bind(":id", id)
                    .bind(":owner", owner)
                    .bind(":bytes", static_cast<std::int64_t>(request.body.size()))
                    .run();
            }
            // Written whole under another name, then renamed: a file named by its id is complete.
            const fs::path partial = filesFolder / (id + ".part");
            {
                std::ofstream out(partial, std::ios::binary | std::ios::trunc);
                out.write(request.body.data(), static_cast<std::streamsize>(request.body.size()));
                out.flush();
                if (!out) throw std::runtime_error("the attachment could not be written");
            }
            fs::rename(partial, filesFolder / id);
        } catch (const std::exception& e) {
            fnd::log("relay: an attachment was not kept: {}", e.what());
            std::lock_guard lock(mutex);
            try {
                db->prepare("DELETE FROM relay_files WHERE id = :id").bind(":id", id).run();
            } catch (const DatabaseError&) {
            }
            std::error_code ignored;
            fs::remove(filesFolder / (id + ".part"), ignored);
            return error(500, "the relay could not keep the attachment");
        }
        return json(200, Json{{"id", id}});
    }

    HttpResponse download(const HttpRequest& request) {
        const std::string id = request.matches.at(1);
        {
            std::lock_guard lock(mutex);
            if (!userOf(request)) return notLoggedIn(request);
            if (!fileKnown(id)) return error(404, "no such file");
        }
        std::ifstream in(filesFolder / id, std::ios::binary);
        if (!in) return error(404, "no such file");
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return HttpResponse::of(200, std::move(bytes), "application/octet-stream");
    }

    // --- calls ---

    // The media port a party names in its offer or answer; anything but a port number passes as 0.
    static int mediaPort(const Json& form) {
        const int port = fnd::jsonFieldOr<int>(form, "port", 0);
        return port > 0 && port <= 65535 ? port : 0;
    }

    // Needs the lock. Queues one call step for the other party; false when its queue is full.
    bool queueCallStep(const std::string& to, const Json& event) {
        if (!hasRoom(to, dumped(event).size())) return false;
        Transaction transaction(*db);
        queue(to, event);
        commit(transaction);
        return true;
    }

    // Call signalling: the relay passes offers, answers and ends between the two parties and keeps
    // each call's state, so that only the callee answers and only a party ends it.
    HttpResponse callOffer(const HttpRequest& request) {
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON object with the callee is expected");
        std::lock_guard lock(mutex);
        const auto caller = userOf(request);
        if (!caller) return notLoggedIn(request);
        const std::string to = text(*form, "to");
        if (!std::regex_match(to, kUsername) || to == *caller) return error(400, "no valid callee");
        if (!exists(to)) return error(404, "no such callee");
        const int callType = fnd::jsonField<int>(*form, "callType") == 1 ? 1 : 0;
        const std::string id = "c" + randomFrom(kHex, 32);
        try {
            if (!queueCallStep(to, Json{{"type", "call"}, {"action", "offer"}, {"callId", id}, {"from", *caller},
                                        {"callType", callType}, {"port", mediaPort(*form)}}))
                return queueFull();
        } catch (const DatabaseError& e) {
            forgetQueued();
            fnd::log("relay: a call offer was not kept: {}", e.what());
            return error(500, "the relay could not keep the call");
        }
        calls[id] = Call{*caller, to, false, steadyNow()};
        return json(200, Json{{"callId", id}});
    }

    HttpResponse callStep(const HttpRequest& request) {
        const auto form = parseObject(request);
        if (!form) return error(400, "a JSON object with the action is expected");
        std::lock_guard lock(mutex);
        // A call that is over by now is not answered or ended, whether or not the sweep has run.
        // Before the request counts as its party's presence.
        expireCalls();
        const auto user = userOf(request);
        if (!user) return notLoggedIn(request);
        const auto it = calls.find(request.matches.at(1));
        if (it == calls.end() || (it->second.caller != *user && it->second.callee != *user)) return error(404, "no such call");
        Call& call = it->second;
        const std::string other = call.caller == *user ? call.callee : call.caller;
        const std::string action = text(*form, "action");
        try {
            if (action == "answer") {
                if (*user != call.callee || call.answered) return error(409, "the call cannot be answered");
                if (!queueCallStep(other, Json{{"type", "call"}, {"action", "answer"}, {"callId", it->first}, {"from", *user},
                                               {"port", mediaPort(*form)}}))
                    return queueFull();
                call.answered = true;
            } else if (action == "end") {
                // The call ends here even when the other party's queue is full.
                const Json event{{"type", "call"},
                                 {"action", "end"},
                                 {"callId", it->first},
                                 {"from", *user},
                                 {"reason", fnd::jsonFieldOr<int>(*form, "reason", 0)}};
                calls.erase(it);
                if (!queueCallStep(other, event)) return queueFull();
            } else {
                return error(400, "the action is answer or end");
            }
        } catch (const DatabaseError& e) {
            forgetQueued();
            fnd::log("relay: a call step was not kept: {}", e.what());
            return error(500, "the relay could not keep the call step");
        }
        return json(200, Json::object());
    }

    // Needs the lock. Whether the user has made no request for so long that it is taken for gone.
    bool goneAway(const std::string& username, double now) const {
        const auto seen = seenAt.find(username);
        return seen == seenAt.end() || now - seen->second >= Relay::partiesGoneSeconds;
    }

    // Needs the lock. Calls no one answered in time are over; each party is told so, as by the
    // other, when its queue has room (a party still there ends its side by itself in any case).
    // Answered calls both of whose parties have gone away are forgotten: no one is there to tell,
    // and a party that comes back has ended its side by itself when the other's media stopped.
    void expireCalls() {
        const double now = steadyNow();
        for (auto it = calls.begin(); it != calls.end();) {
            if (it->second.answered) {
                if (goneAway(it->second.caller, now) && goneAway(it->second.callee, now)) {
                    fnd::log("relay: call {} forgotten: neither party has been here for {} s", it->first, Relay::partiesGoneSeconds);
                    it = calls.erase(it);
                } else {
                    ++it;
                }
                continue;
            }
            if (now - it->second.offeredAt < Relay::unansweredCallSeconds) {
                ++it;
                continue;
            }
            const std::string id = it->first;
            const Call call = it->second;
            it = calls.erase(it);
            for (const auto& [to, from] : {std::pair{call.caller, call.callee}, std::pair{call.callee, call.caller}}) {
                try {
                    queueCallStep(to, Json{{"type", "call"}, {"action", "end"}, {"callId", id}, {"from", from},
                                           {"reason", kUnansweredReason}});
                } catch (const DatabaseError& e) {
                    forgetQueued();
                    fnd::log("relay: the end of an unanswered call was not kept: {}", e.what());
                }
            }
        }
    }

    // --- polls ---

    void poll(const HttpRequest& request, std::shared_ptr<HttpResponder> responder) {
        ++polls;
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
            switches.takeAfterDelay("im.poll", arrivedAt, stopping);
        }
        std::lock_guard lock(mutex);
        Session* session = sessionOf(request);
        if (!session) {
            responder->answer(notLoggedIn(request));
            return;
        }
        const std::string username = session->username;
        Box& box = boxes[username];
        // What the client has seen leaves the queue.
        try {
            take(username, box, cursor);
        } catch (const DatabaseError& e) {
            fnd::log("relay: a poll's cursor was not kept: {}", e.what());
        }
        // One poll per user at a time: an earlier one still held is answered empty.
        if (box.held) {
            box.held->responder->answer(HttpResponse::of(200, pollAnswer("", box.held->cursor, false), kJson));
            box.held.reset();
        }
        Held held{std::move(responder), cursor, session->offlineUpTo,
                  std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(wait * 1000))};
        const bool waiting = box.count > 0 && box.nextSeq - 1 > cursor;
        // A session's first poll is answered at once, empty or not: the client then knows it has
        // everything that waited for it.
        const bool first = !session->polled;
        session->polled = true;
        try {
            if (waiting || wait <= 0 || first) {
                answerPoll(username, box, held, false);
                return;
            }
        } catch (const DatabaseError& e) {
            fnd::log("relay: a poll could not be answered: {}", e.what());
            held.responder->answer(error(500, "the relay could not read the queue"));
            return;
        }
        box.held = std::move(held);
        sweepWake.notify_all();
    }

    // Answers held polls whose wait is over and ends calls no one answered.
    void sweep() {
        std::unique_lock lock(mutex);
        auto checkpointed = std::chrono::steady_clock::now();
        auto forgotten = checkpointed;
        while (!stopping) {
            sweepWake.wait_for(lock, std::chrono::milliseconds(50));
            const auto now = std::chrono::steady_clock::now();
            // Now and then rather than at every poll: the deletes then stay off the path of messages.
            if (now - forgotten >= std::chrono::milliseconds(50)) {
                forgotten = now;
                forgetTaken();
            }
            if (checkpointer && now - checkpointed > std::chrono::seconds(1)) {
                // The WAL goes into the database file without the lock: requests go on meanwhile.
                checkpointed = now;
                lock.unlock();
                try {
                    checkpointer->execute("PRAGMA wal_checkpoint(PASSIVE)");
                } catch (const DatabaseError& e) {
                    fnd::log("relay: checkpoint: {}", e.what());
                }
                lock.lock();
            }
            // Nothing may leave this thread: it would end the whole sandbox.
            try {
                expireCalls();
            } catch (const std::exception& e) {
                fnd::log("relay: calls due to end: {}", e.what());
            }
            for (auto& [name, box] : boxes) {
                if (box.held && box.held->deadline <= now) {
                    Held held = std::move(*box.held);
                    box.held.reset();
                    // Nothing may leave this thread: it would end the whole sandbox.
                    try {
                        answerPoll(name, box, held, true);
                    } catch (const std::exception& e) {
                        fnd::log("relay: a poll could not be answered: {}", e.what());
                    }
                }
            }
        }
        for (auto& [name, box] : boxes) box.held.reset();
        forgetTaken();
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

    // A JSON body nested deeper than the bound is refused before anything parses it.
    HttpResponse tooDeep() const {
        return error(400, fmt::format("the JSON is nested deeper than {} levels", options.limits.jsonDepth));
    }
    bool deepBody(const HttpRequest& request) const {
        return request.bodyOutcome == BodyOutcome::Read && !nestedWithin(request.body, options.limits.jsonDepth);
    }
    HttpHandler bounded(HttpResponse (State::*handler)(const HttpRequest&)) {
        return [this, handler](const HttpRequest& r) { return deepBody(r) ? tooDeep() : (this->*handler)(r); };
    }

    void addRoutes() {
        server.route("PUT", "/_sandbox/switches/([a-z.]+)", bounded(&State::control));
        server.route("DELETE", "/_sandbox/switches", bounded(&State::control));
        server.routeLater(HttpRoute{"POST", "/im/login", 64u << 10,
                                    [this](const HttpRequest& r, std::shared_ptr<HttpResponder> responder) {
                                        if (deepBody(r)) responder->answer(tooDeep());
                                        else login(r, std::move(responder));
                                    }});
        server.route("POST", "/im/logout", bounded(&State::logout));
        server.route("POST", "/im/messages", bounded(&State::send), kMaxMessageBody);
        server.route("POST", "/im/acks", bounded(&State::ack));
        server.route("POST", "/im/files", [this](const HttpRequest& r) { return upload(r); }, options.maxAttachmentBytes);
        server.route("GET", "/im/files/(f_[0-9a-f]{32})", [this](const HttpRequest& r) { return download(r); });
        server.route("POST", "/im/calls", bounded(&State::callOffer));
        server.route("POST", "/im/calls/(c[0-9a-f]{32})", bounded(&State::callStep));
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
    if (!s.db && !s.open()) return false;
    s.addRoutes();
    if (!s.server.start()) return false;
    s.port = s.server.port();
    s.started = true;
    s.stopping = false;
    s.sweeper = std::thread([&s] { s.sweep(); });
    for (int i = 0; i < std::max(1, s.options.limits.loginWorkers); ++i) s.loginThreads.emplace_back([&s] { s.loginThread(); });
    fnd::log("relay: messaging relay on {}", baseUrl());
    return true;
}

void Relay::stop() {
    State& s = *state_;
    if (!s.started) return;
    s.started = false;
    {
        std::lock_guard lock(s.mutex);
        std::lock_guard loginLock(s.loginMutex);
        s.stopping = true;
    }
    s.sweepWake.notify_all();
    s.loginWake.notify_all();
    if (s.sweeper.joinable()) s.sweeper.join();
    for (auto& thread : s.loginThreads) thread.join();
    s.loginThreads.clear();
    s.server.stop();
    std::lock_guard lock(s.mutex);
    s.checkpointer.reset();
    s.db.reset();
    if (s.temporaryFiles) {
        std::error_code ignored;
        fs::remove_all(s.filesFolder, ignored);
    }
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

void Relay::setClock(std::shared_ptr<const fnd::Clock> clock) {
    std::lock_guard lock(state_->mutex);
    state_->clock = std::move(clock);
}

void Relay::setSteadyClock(std::shared_ptr<const fnd::Clock> clock) {
    std::lock_guard lock(state_->mutex);
    state_->steadyClock = std::move(clock);
}

void Relay::clearSwitches() {
    state_->switches.clearAll();
}

std::map<std::string, TestSwitch> Relay::switches() const {
    return state_->switches.all();
}

std::size_t Relay::polls() const { return state_->polls.load(); }

std::size_t Relay::loginsWaiting() const {
    std::lock_guard lock(state_->loginMutex);
    return state_->logins.size();
}

}  // namespace sandbox
