#include "platform/kits/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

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

}  // namespace

NetworkStatus Reachability::statusForHost(const std::string& host) {
    const int forced = forcedStatus.load();
    if (forced >= 0) return static_cast<NetworkStatus>(forced);
    if (host.empty()) return NetworkStatus::NotReachable;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // Any port will do: the probe only asks for a route.
    if (getaddrinfo(host.c_str(), "80", &hints, &found) != 0 || !found) return NetworkStatus::NotReachable;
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

void Reachability::setOverride(std::optional<NetworkStatus> status) {
    forcedStatus.store(status ? static_cast<int>(*status) : -1);
}

}  // namespace kits
