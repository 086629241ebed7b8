#pragma once
// Test switches: per service, make the gateway refuse with a given message, answer with empty
// lists, answer late, or drop the connection without an answer, so that tests reach a screen's
// failure branches through the real wire. A switch holds for the next N requests of its service
// or until it is cleared.

#include <nlohmann/json.hpp>

#include <atomic>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

struct TestSwitch {
    enum class Action {
        Answer,     // as usual (with a delay: late)
        Refuse,     // "FAIL" with `message`; the service does not run
        EmptyList,  // the service runs; each list at its reply's top level comes back empty, "hasMore" false
        Drop,       // the connection closes without an answer; the service does not run
    };
    Action action = Action::Answer;
    std::string message;  // Refuse: the reply's "message" and "message_desc"
    // Refuse: when set, the reply's "message_desc" carries this instead, so that a test can tell
    // which of the two texts a screen shows.
    std::optional<std::string> messageDesc;
    // Wait this long after the request arrived before answering, refusing or dropping. The wait is
    // on the process clock: with a manual clock the reply comes once a test has advanced the clock
    // by this much since the request arrived (it has once the switch was counted against `times`).
    // The wait holds one of the server's workers, so it is at most maxDelayMs (the client's own
    // time limit: a later answer is never read).
    int delayMs = 0;
    static constexpr int maxDelayMs = 60 * 1000;
    int times = 0;  // the next `times` requests of the service; 0 = until cleared

    static TestSwitch refuse(std::string message);
    // "FAIL" with different texts in "message" and "message_desc".
    static TestSwitch refuse(std::string message, std::string messageDesc);
    static TestSwitch emptyList();
    static TestSwitch delay(int ms);
    static TestSwitch drop();
    TestSwitch delayedBy(int ms) const;  // the same, after a wait
    TestSwitch forNext(int requests) const;

    // The control path's form: {"action": "answer" | "refuse" | "empty" | "drop", "message": "...",
    // "messageDesc": "...", "delayMs": N, "times": N}, every key optional. Nothing when the text does
    // not fit it; then `why`, when given, says what did not fit where it is more than the form
    // itself (a delay past maxDelayMs), else stays empty.
    nlohmann::json toJson() const;
    static std::optional<TestSwitch> fromJson(const nlohmann::json& object, std::string* why = nullptr);
};

// The switches of one gateway, by service name; safe to use from any thread.
class SwitchBoard {
public:
    // A delay past TestSwitch::maxDelayMs is cut to it.
    void set(const std::string& service, TestSwitch s);
    void clear(const std::string& service);
    void clearAll();
    // The switch that applies to one request of the service, counted against its `times`.
    std::optional<TestSwitch> take(const std::string& service);
    // take(), then the switch's delay counted from `arrivedAt`, on the process clock: with a manual
    // clock a test releases the request by advancing the clock. A server that is `stopping` waits no
    // more.
    std::optional<TestSwitch> takeAfterDelay(const std::string& service, double arrivedAt,
                                             const std::atomic<bool>& stopping);
    std::map<std::string, TestSwitch> all() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, TestSwitch> switches_;
};

}  // namespace sandbox
