#include "platform/kits/Reachability.h"

#include <gtest/gtest.h>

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
