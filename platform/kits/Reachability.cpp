#include "platform/kits/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace kits {

namespace {

// -1 = no override, else the forced NetworkStatus.
std::atomic<int> forcedStatus{-1};

bool isLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

bool sameAddress(const sockaddr* a, const sockaddr* b) {
    if (a->sa_family != b->sa_family) return false;
    if (a->sa_family == AF_INET)
        return reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in*>(b)->sin_addr.s_addr;
    if (a->sa_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr,
                           &reinterpret_cast<const sockaddr_in6*>(b)->sin6_addr, sizeof(in6_addr)) == 0;
    return false;
}

// The interface that owns the local address is up and running.
bool localInterfaceIsUp(const sockaddr* local) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
        if (!it->ifa_addr || !sameAddress(it->ifa_addr, local)) continue;
        up = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
    }
    freeifaddrs(list);
    return up;
}

// A UDP connect() picks a route and a local address without sending anything.
bool routable(const addrinfo* candidate) {
    const int fd = socket(candidate->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = false;
    if (connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0) {
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            ok = localInterfaceIsUp(reinterpret_cast<const sockaddr*>(&local));
    }
    close(fd);
    return ok;
}

// Probes the resolved addresses; `flags` AI_NUMERICHOST makes a name fail at once instead of
// asking the name server. Nullopt when the host does not resolve that way.
std::optional<NetworkStatus> probeResolved(const std::string& host, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    // Any port will do: the probe only asks for a route.
    if (getaddrinfo(host.c_str(), "80", &hints, &found) != 0 || !found) return std::nullopt;
    NetworkStatus status = NetworkStatus::NotReachable;
    for (const addrinfo* it = found; it; it = it->ai_next) {
        if (isLoopback(it->ai_addr) || routable(it)) {
            status = NetworkStatus::ReachableViaWiFi;
            break;
        }
    }
    freeaddrinfo(found);
    return status;
}

NetworkStatus probe(const std::string& host) {
    if (host.empty()) return NetworkStatus::NotReachable;
    return probeResolved(host, 0).value_or(NetworkStatus::NotReachable);
}

// Watches host names on a thread of its own: every ask queues a fresh probe of its host, and every
// watched host is probed again after a quiet spell, so a slow name server only ever holds up this
// thread. It is never destroyed, so its thread may outlive everything else at exit.
class Monitor {
public:
    static Monitor& shared() {
        static Monitor* monitor = new Monitor;
        return *monitor;
    }

    // The last answer for the host (none before its first probe), and a fresh probe queued.
    std::optional<NetworkStatus> answerAndRefresh(const std::string& host) {
        std::lock_guard lock(mutex_);
        queue(host);
        const auto it = answers_.find(host);
        if (it == answers_.end()) return std::nullopt;
        return it->second;
    }

    void watch(const std::string& host) {
        std::lock_guard lock(mutex_);
        queue(host);
    }

    void setProbe(std::function<NetworkStatus(const std::string&)> probe) {
        std::lock_guard lock(mutex_);
        probe_ = std::move(probe);
        answers_.clear();
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return due_.empty() && !busy_; });
    }

private:
    static constexpr auto refreshInterval = std::chrono::seconds(10);

    void queue(const std::string& host) {
        due_.insert(host);
        if (!started_) {
            started_ = true;
            std::thread([this] { run(); }).detach();
        }
        wake_.notify_one();
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!wake_.wait_for(lock, refreshInterval, [&] { return !due_.empty(); })) {
                for (const auto& entry : answers_) due_.insert(entry.first);
                if (due_.empty()) continue;
            }
            const std::string host = *due_.begin();
            due_.erase(due_.begin());
            busy_ = true;
            auto probeNow = probe_;
            lock.unlock();
            const NetworkStatus status = probeNow ? probeNow(host) : probe(host);
            lock.lock();
            answers_[host] = status;
            busy_ = false;
            if (due_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::string, NetworkStatus> answers_;
    std::set<std::string> due_;
    bool busy_ = false;
    bool started_ = false;
    std::function<NetworkStatus(const std::string&)> probe_;
};

}  // namespace

NetworkStatus Reachability::statusForHost(const std::string& host) {
    const int forced = forcedStatus.load();
    if (forced >= 0) return static_cast<NetworkStatus>(forced);
    return probe(host);
}

NetworkStatus Reachability::currentStatusForHost(const std::string& host) {
    const int forced = forcedStatus.load();
    if (forced >= 0) return static_cast<NetworkStatus>(forced);
    if (host.empty()) return NetworkStatus::NotReachable;
    // An address needs no name server: its route is checked here and now.
    if (const auto status = probeResolved(host, AI_NUMERICHOST)) return *status;
    return Monitor::shared().answerAndRefresh(host).value_or(NetworkStatus::ReachableViaWiFi);
}

void Reachability::watch(const std::string& host) {
    // An address is answered on the spot; only names need watching.
    if (host.empty() || probeResolved(host, AI_NUMERICHOST)) return;
    Monitor::shared().watch(host);
}

void Reachability::setOverride(std::optional<NetworkStatus> status) {
    forcedStatus.store(status ? static_cast<int>(*status) : -1);
}

void Reachability::setProbeForTesting(std::function<NetworkStatus(const std::string&)> probe) {
    Monitor::shared().waitUntilIdle();
    Monitor::shared().setProbe(std::move(probe));
}

void Reachability::waitUntilIdleForTesting() { Monitor::shared().waitUntilIdle(); }

}  // namespace kits
