#pragma once
// The sandbox's messaging relay: a loopback peer for the chat kit's live transport, on a port of its
// own. JSON over HTTP; every path but the log-in needs "Authorization: Bearer <token>".
//
//   POST /im/login     {"username", "password"}  -> {"token", "cursor", "robots": [{username, nickname}]}
//   POST /im/logout    {"cursor"}: the last event the session saw
//   POST /im/messages  {"to", "chatType", "clientId", "bodies": [...], "ext"}  -> {"id", "timestamp"}
//                      a refusal: {"code": 1014, "error": "..."}
//   POST /im/acks      {"id"}: the reader acknowledges a message it received
//   POST /im/files     the bytes (at most Options::maxAttachmentBytes)  -> {"id"}
//   GET  /im/files/<id>
//   POST /im/calls     {"to", "callType"}  -> {"callId"}: an offer to the callee
//   POST /im/calls/<id> {"action": "answer"} (the callee) or {"action": "end", "reason"} (either party)
//   GET  /im/poll?cursor=N&wait=S  -> {"events": [{"seq", "type", "offline", ...}], "cursor": M}
//
// The sender of a message is the token's user, whatever the request says; the relay makes message
// ids, file ids and time stamps. A message sent again with the same "clientId" gets the first answer and
// is not passed on twice. Each user has one queue of numbered events (messages and read
// acks); a poll names the last event it has seen, which drops those up to it from the queue and
// returns the rest, or holds the request (no thread waits) until one arrives or `wait` seconds
// pass. A poll lost on the way is simply asked again with the same cursor: nothing is lost and a
// client that skips numbers it has seen shows nothing twice. Events queued before a session's log-in
// are marked "offline": the batch of what arrived while the user was away. A session's first poll is
// answered at once, even empty. A user has one session at a time: a new log-in ends the one before.
//
// Call events reach the other party through its poll: {"type": "call", "action": "offer" | "answer" |
// "end", "callId", "from", "callType" (offer), "reason" (end)}.
//
// Robot accounts (kRobots) answer every text with a menu in the extension keys the chat reads.
//
// Test switches (TestSwitch.h) by the names "im.login", "im.send", "im.poll", "im.files": refuse
// (a message then fails with code 1014 and the switch's text), drop, delay and, for a poll, empty.
// From outside (loopback only): PUT /_sandbox/switches/<name> with the switch's JSON, DELETE
// /_sandbox/switches to clear them all.

#include "sandbox/HttpServer.h"
#include "sandbox/TestSwitch.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sandbox {

inline constexpr int kRelayForbiddenCode = 1014;

struct RelayRobot {
    const char* username;
    const char* nickname;
};
inline constexpr RelayRobot kRobots[] = {{"zitong_service", "智通客服"}, {"zitong_helper", "众筹小助手"}};

class Relay {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 7772;  // 0 = any free port
        double requestArrivalSeconds = 10;
        std::size_t maxAttachmentBytes = 10u << 20;
        double maxPollWaitSeconds = 30;
        // True when the phone and password are those of a user of the sandbox.
        std::function<bool(const std::string& username, const std::string& password)> checkPassword;
    };

    explicit Relay(Options options);
    ~Relay();  // stops
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    bool start();  // false when the port cannot be bound
    void stop();   // held polls close unanswered
    int port() const;
    std::string baseUrl() const;

    bool setSwitch(std::string_view name, TestSwitch s);  // false for a name the relay does not know
    void clearSwitches();
    std::map<std::string, TestSwitch> switches() const;  // those still in force

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace sandbox
