/*
 * Builds, converts and stores test switches. The static factories and the delayedBy() and
 * forNext() copies compose a switch. toJson() and fromJson() translate to and from the control
 * path's JSON through one shared table of action names. SwitchBoard keeps one switch per service
 * under a mutex. take() counts a request against the switch's `times` and erases the switch when
 * that count reaches zero. takeAfterDelay() then waits out the delay, polling the process clock.
 */
#include "sandbox/TestSwitch.h"

#include "platform/foundation/Clock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace sandbox {

namespace {

// Both toJson and fromJson read this one table, so their action names agree.
constexpr std::array<std::pair<TestSwitch::Action, std::string_view>, 4> kActionNames = {{
    {TestSwitch::Action::Answer, "answer"},
    {TestSwitch::Action::Refuse, "refuse"},
    {TestSwitch::Action::EmptyList, "empty"},
    {TestSwitch::Action::Drop, "drop"},
}};

// A whole number in [0, limit] from a JSON number, or nothing.
std::optional<int> boundedCount(const nlohmann::json& value, int limit) {
    // Only integer JSON numbers pass, so 1.5 and "5" are rejected. The value is read as a long
    // long and range-checked before it is narrowed to int.
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<long long>();
    if (n < 0 || n > limit) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

TestSwitch TestSwitch::refuse(std::string message) {
    TestSwitch s;
    s.action = Action::Refuse;
    s.message = std::move(message);
    return s;
}

TestSwitch TestSwitch::refuse(std::string message, std::string messageDesc) {
    TestSwitch s = refuse(std::move(message));
    s.messageDesc = std::move(messageDesc);
    return s;
}

TestSwitch TestSwitch::emptyList() {
    TestSwitch s;
    s.action = Action::EmptyList;
    return s;
}

// An Answer switch that only delays.
TestSwitch TestSwitch::delay(int ms) {
    return TestSwitch{}.delayedBy(ms);
}

TestSwitch TestSwitch::drop() {
    TestSwitch s;
    s.action = Action::Drop;
    return s;
}

// Returns a changed copy and leaves the original as it was.
TestSwitch TestSwitch::delayedBy(int ms) const {
    TestSwitch s = *this;
    s.delayMs = ms;
    return s;
}

TestSwitch TestSwitch::forNext(int requests) const {
    TestSwitch s = *this;
    s.times = requests;
    return s;
}

nlohmann::json TestSwitch::toJson() const {
    nlohmann::json out;
    for (const auto& [value, name] : kActionNames) {
        if (value == action) out["action"] = name;
    }
    // message and messageDesc are written only for Refuse. delayMs and times are always written.
    if (action == Action::Refuse) out["message"] = message;
    if (action == Action::Refuse && messageDesc) out["messageDesc"] = *messageDesc;
    out["delayMs"] = delayMs;
    out["times"] = times;
    return out;
}

std::optional<TestSwitch> TestSwitch::fromJson(const nlohmann::json& object, std::string* why) {
    if (!object.is_object()) return std::nullopt;
    TestSwitch s;
    for (const auto& [key, value] : object.items()) {
        if (key == "action") {
            if (!value.is_string()) return std::nullopt;
            const auto name = value.get<std::string>();
            bool known = false;
            for (const auto& [action, actionName] : kActionNames) {
                if (name == actionName) {
                    s.action = action;
                    known = true;
                }
            }
            if (!known) return std::nullopt;
        } else if (key == "message") {
            if (!value.is_string()) return std::nullopt;
            s.message = value.get<std::string>();
        } else if (key == "messageDesc") {
            if (!value.is_string()) return std::nullopt;
            s.messageDesc = value.get<std::string>();
        } else if (key == "delayMs") {
            // The only failure that fills `why`.
            auto ms = boundedCount(value, maxDelayMs);
            if (!ms) {
                if (why) *why = "\"delayMs\" must be a whole number of milliseconds from 0 to " + std::to_string(maxDelayMs);
                return std::nullopt;
            }
            s.delayMs = *ms;
        } else if (key == "times") {
            auto n = boundedCount(value, 1000000);
            if (!n) return std::nullopt;
            s.times = *n;
        } else {
            return std::nullopt;  // a misspelt key would otherwise be a switch that does less than asked
        }
    }
    // Checked after the loop because the keys may come in any order. A Refuse without a message is
    // rejected.
    if (s.action == Action::Refuse && s.message.empty()) return std::nullopt;
    return s;
}

void SwitchBoard::set(const std::string& service, TestSwitch s) {
    // Clamping also raises a negative delay to 0.
    s.delayMs = std::clamp(s.delayMs, 0, TestSwitch::maxDelayMs);
    std::lock_guard lock(mutex_);
    switches_[service] = std::move(s);
}

void SwitchBoard::clear(const std::string& service) {
    std::lock_guard lock(mutex_);
    switches_.erase(service);
}

void SwitchBoard::clearAll() {
    std::lock_guard lock(mutex_);
    switches_.clear();
}

// Returns the switch as it stood before the count. A `times` of 0 is never decremented, so that
// switch holds until it is cleared. With times 2, the first take leaves 1 and the second erases
// the entry.
std::optional<TestSwitch> SwitchBoard::take(const std::string& service) {
    std::lock_guard lock(mutex_);
    auto it = switches_.find(service);
    if (it == switches_.end()) return std::nullopt;
    TestSwitch s = it->second;
    if (it->second.times > 0 && --it->second.times == 0) switches_.erase(it);
    return s;
}

std::optional<TestSwitch> SwitchBoard::takeAfterDelay(const std::string& service, double arrivedAt,
                                                     const std::atomic<bool>& stopping) {
    auto s = take(service);
    // With no switch or no delay, it returns at once.
    if (!s || s->delayMs <= 0) return s;
    // The deadline is counted from arrival, so time already spent counts toward it. The mutex is
    // not held while waiting; the loop polls every 2 ms and ends early once `stopping` is set.
    const double until = arrivedAt + s->delayMs / 1000.0;
    while (!stopping && fnd::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return s;
}

// Returns a copy made under the lock, so the caller can iterate without holding it.
std::map<std::string, TestSwitch> SwitchBoard::all() const {
    std::lock_guard lock(mutex_);
    return switches_;
}

}  // namespace sandbox
