#pragma once
// Whether a host can be reached right now: it resolves and this machine has an interface that is
// up and can route to it. A desktop has no mobile network, so every route counts as WiFi;
// loopback counts as WiFi too, so a local gateway is reachable without any network.
//
// Two ways to ask. statusForHost() probes on the spot and may wait for the name server.
// currentStatusForHost() is the one for the main thread: it never waits for a name lookup. A host
// given by its address is probed at once (that takes no lookup); for a host name it answers the
// last probe of a worker thread that watches the host from its first ask on, and asks that worker
// to probe again, so the answer stays current. Until the first probe of a name is in, the host
// counts as reachable: a request sent then fails on its own if the network is really down.

#include <functional>
#include <optional>
#include <string>

namespace kits {

enum class NetworkStatus { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

class Reachability {
public:
    // Resolves the host (blocking, like any name lookup) and checks the route without sending.
    // An empty host is not reachable.
    static NetworkStatus statusForHost(const std::string& host);

    // Never waits for a name lookup (see above). Thread-safe.
    static NetworkStatus currentStatusForHost(const std::string& host);
    // Starts watching a host name ahead of its first ask (at launch, say).
    static void watch(const std::string& host);

    // Tests force a status for every host (NotReachable = flight mode); nullopt restores probing.
    // Both ways of asking answer it at once.
    static void setOverride(std::optional<NetworkStatus> status);

    // Tests replace the worker's probe of a host name (nullptr restores statusForHost), and wait
    // until the worker has nothing left to probe.
    static void setProbeForTesting(std::function<NetworkStatus(const std::string&)> probe);
    static void waitUntilIdleForTesting();
};

}  // namespace kits
