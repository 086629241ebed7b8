#pragma once
// The sandbox's messaging relay: a loopback peer for the chat kit's live transport, on a port of its
// own. JSON over HTTP; every path but the log-in needs "Authorization: Bearer <token>".
//
//   POST /im/login     {"username", "password"}  -> {"token", "cursor", "robots": [{username, nickname}], "time"}
//                      401 wrong username or password; 429 too many failed log-ins from the address
//                      or for the account lately; 503 too many log-ins waiting
//   POST /im/logout    {"cursor"}: the last event the session saw
//   POST /im/messages  {"to", "chatType", "clientId", "bodies": [...], "ext"}  -> {"id", "timestamp"}
//                      a refusal: {"code": 1014, "error": "..."}; 404 no such receiver; 429 the
//                      receiver's queue is full (nothing was kept: send it again later)
//   POST /im/acks      {"id"}: the reader acknowledges a message it received (once: a repeat is
//                      answered and passes nothing on)
//   POST /im/files     the bytes (at most Options::maxAttachmentBytes)  -> {"id"}; 507 when the user
//                      has stored RelayLimits::attachmentBytes already
//   GET  /im/files/<id>
//   POST /im/calls     {"to", "callType"}  -> {"callId"}: an offer to the callee
//   POST /im/calls/<id> {"action": "answer"} (the callee) or {"action": "end", "reason"} (either party)
//   GET  /im/poll?cursor=N&wait=S  -> {"events": [{"seq", "type", "offline", ...}], "cursor": M, "more": B, "time"}
//
// "time" is the relay's clock (ms since 1970, the clock that stamps messages) as it answers, for a
// client to learn how far its own clock is from the relay's.
//
// A 401 says {"error", "ended": true} when a newer log-in of the user ended the session; any other
// 401 means the relay does not know the token, and the client logs in again. JSON nested deeper
// than RelayLimits::jsonDepth is refused (400) before it is parsed.
//
// The sender of a message is the token's user, whatever the request says; the relay makes message
// ids, file ids and time stamps. A message sent again with the same "clientId" gets the first answer and
// is not passed on twice. Each user has one queue of numbered events (messages, read acks, call
// steps); a poll names the last event it has seen, which drops those up to it from the queue and
// returns a page of the rest ("more" when the page did not hold them all), or holds the request (no
// thread waits) until one arrives or `wait` seconds pass. A poll lost on the way is simply asked
// again with the same cursor: nothing is lost and a client that skips numbers it has seen shows
// nothing twice. Events queued before a session's log-in are marked "offline": the batch of what
// arrived while the user was away. A session's first poll is answered at once, even empty. A user
// has one session at a time: a new log-in ends the one before.
//
// What the relay keeps (queues, messages, sessions, the list of files) lives in SQLite (WAL), one
// transaction per accepted request, and a request is answered only once its transaction is
// committed; attachments are files named by their ids. A restart, clean or not, loses nothing that
// was answered, and tokens stay valid. Events a poll has confirmed leave the store a moment later,
// in batches: after a crash in that moment they are given again, and a client skips them by their
// numbers. An event the store gives back damaged (no longer the JSON object it was) is logged and
// passed over: the poll's cursor goes past it. Calls under way and test switches live in memory.
//
// Call events reach the other party through its poll: {"type": "call", "action": "offer" | "answer" |
// "end", "callId", "from", "callType" (offer), "reason" (end)}. A call no one has answered
// unansweredCallSeconds after its offer is over: each party is sent its end, with the reason 5. An
// answered call is forgotten once neither party has made a request (a poll, a message, a step) for
// partiesGoneSeconds. Both are timed on the relay's steady clock: a change of the date moves neither.
//
// Robot accounts (kRobots) answer every text with a menu in the extension keys the chat reads.
//
// Test switches (TestSwitch.h) by the names "im.login", "im.send", "im.poll", "im.files": refuse
// (a message then fails with code 1014 and the switch's text), drop, delay and, for a poll, empty.
// From outside (loopback only): PUT /_sandbox/switches/<name> with the switch's JSON, DELETE
// /_sandbox/switches to clear them all.

#include "sandbox/HttpServer.h"
#include "sandbox/Options.h"
#include "sandbox/TestSwitch.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace fnd {
class Clock;
}

namespace sandbox {

inline constexpr int kRelayForbiddenCode = 1014;

struct RelayRobot {
    const char* username;
    const char* nickname;
};
inline constexpr RelayRobot kRobots[] = {{"zitong_service", "智通客服"}, {"zitong_helper", "众筹小助手"}};

class Relay {
public:
    // Well past the wait of any caller (the program's gives up after 30 s) and of any callee's ring.
    static constexpr double unansweredCallSeconds = 60;
    // A party still there polls again as soon as a poll is answered, at the latest after the longest
    // wait a poll is held (Options::maxPollWaitSeconds, 30 s) or a kit's longest pause between tries
    // (30 s): four times that before both are taken for gone.
    static constexpr double partiesGoneSeconds = 120;

    struct Options {
        std::string host = "127.0.0.1";
        int port = 7772;  // 0 = any free port
        double requestArrivalSeconds = 10;
        std::size_t maxAttachmentBytes = 10u << 20;
        double maxPollWaitSeconds = 30;
        std::string database = ":memory:";  // the relay's store, a file name or ":memory:"
        std::string filesFolder;            // attachments; empty: a temporary folder, removed at stop
        RelayLimits limits;
        // True when the phone and password are those of a user of the sandbox. Called on the relay's
        // log-in threads; it should cost the same whether or not the user exists.
        std::function<bool(const std::string& username, const std::string& password)> checkPassword;
        // True when messages can be sent to the user (robots always can); unset: every user.
        std::function<bool(const std::string& username)> userExists;
    };

    explicit Relay(Options options);
    ~Relay();  // stops
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    bool start();  // false when the store cannot be opened or the port cannot be bound
    void stop();   // held polls close unanswered
    int port() const;
    std::string baseUrl() const;

    bool setSwitch(std::string_view name, TestSwitch s);  // false for a name the relay does not know
    void clearSwitches();
    std::map<std::string, TestSwitch> switches() const;  // those still in force
    std::size_t polls() const;                            // polls asked since the start, for tests
    std::size_t loginsWaiting() const;                    // log-ins waiting for a password check, for tests
    // The relay's own clock, which stamps the messages it takes; null (the start): the process
    // clock. Tests set one to run the relay's time apart from a device's.
    void setClock(std::shared_ptr<const fnd::Clock> clock);
    // The steady clock that times calls out; null (the start): the process's steady clock
    // (fnd::steadyClock()). Tests set one to move it apart from the date, and from the devices'.
    void setSteadyClock(std::shared_ptr<const fnd::Clock> clock);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace sandbox
