#include "platform/kits/Reachability.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

using kits::NetworkStatus;
using kits::Reachability;

TEST(Reachability, LoopbackIsReachableAndUnknownHostsAreNot) {
    Reachability::setOverride(std::nullopt);
    EXPECT_EQ(Reachability::statusForHost("127.0.0.1"), NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(Reachability::statusForHost("localhost"), NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(Reachability::statusForHost(""), NetworkStatus::NotReachable);
    EXPECT_EQ(Reachability::statusForHost("no-such-host.invalid"), NetworkStatus::NotReachable);
}

TEST(Reachability, FlightModeOverridesEveryHost) {
    Reachability::setOverride(NetworkStatus::NotReachable);
    EXPECT_EQ(Reachability::statusForHost("127.0.0.1"), NetworkStatus::NotReachable);
    Reachability::setOverride(std::nullopt);
    EXPECT_EQ(Reachability::statusForHost("127.0.0.1"), NetworkStatus::ReachableViaWiFi);
}

namespace {

// A name server under the test's control: each probe waits for the next answer the test gives.
class ScriptedNameServer {
public:
    NetworkStatus probe() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !answers_.empty() || closed_; });
        if (answers_.empty()) return NetworkStatus::NotReachable;
        const NetworkStatus answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void answer(NetworkStatus status) {
        {
            std::lock_guard lock(mutex_);
            answers_.push_back(status);
        }
        ready_.notify_all();
        Reachability::waitUntilIdleForTesting();
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<NetworkStatus> answers_;
    bool closed_ = false;
};

}  // namespace

TEST(Reachability, TheCurrentStatusNeverWaitsForTheNameServer) {
    Reachability::setOverride(std::nullopt);
    ScriptedNameServer names;
    Reachability::setProbeForTesting([&](const std::string&) { return names.probe(); });
    const std::string host = "gateway.example";

    // The name server has not answered yet: the ask returns at once, and the host counts as reachable.
    EXPECT_EQ(Reachability::currentStatusForHost(host), NetworkStatus::ReachableViaWiFi);
    names.answer(NetworkStatus::NotReachable);
    // Each ask answers the last probe and asks for a fresh one.
    EXPECT_EQ(Reachability::currentStatusForHost(host), NetworkStatus::NotReachable);
    names.answer(NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(Reachability::currentStatusForHost(host), NetworkStatus::ReachableViaWiFi);

    // Flight mode answers at once, whatever the last probe said.
    Reachability::setOverride(NetworkStatus::NotReachable);
    EXPECT_EQ(Reachability::currentStatusForHost(host), NetworkStatus::NotReachable);
    Reachability::setOverride(std::nullopt);

    // An address needs no name server: it is checked on the spot.
    EXPECT_EQ(Reachability::currentStatusForHost("127.0.0.1"), NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(Reachability::currentStatusForHost(""), NetworkStatus::NotReachable);

    names.close();
    Reachability::setProbeForTesting(nullptr);
}
