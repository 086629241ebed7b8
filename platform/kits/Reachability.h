#pragma once
// Whether a host can be reached right now: it resolves and this machine has an interface that is
// up and can route to it. A desktop has no mobile network, so every route counts as WiFi;
// loopback counts as WiFi too, so a local gateway is reachable without any network.

#include <optional>
#include <string>

namespace kits {

enum class NetworkStatus { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

class Reachability {
public:
    // Resolves the host (blocking, like any name lookup) and checks the route without sending.
    // An empty host is not reachable.
    static NetworkStatus statusForHost(const std::string& host);

    // Tests force a status for every host (NotReachable = flight mode); nullopt restores probing.
    static void setOverride(std::optional<NetworkStatus> status);
};

}  // namespace kits
