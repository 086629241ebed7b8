#pragma once
// What the relay's benchmarks share: the sandbox's gateway with its relay on free ports, messaging
// kits logged in to it (each with a store of its own under a folder), and the percentiles they
// report. Header-only: the relay's benchmark programs link the sandbox and the kits, not the screens'
// benchmark support.

#include "sandbox/Gateway.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/RelayImTransport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Every sample user's password.
inline constexpr const char* kRelayPassword = "zitong2026";

// Started, or null when it would not start. `database`: the sandbox's data, and the relay's store
// beside it, a file name or ":memory:".
inline std::unique_ptr<sandbox::Gateway> startRelayGateway(const std::string& database = ":memory:") {
    sandbox::Options options;
    options.database = database;
    options.gatewayPort = 0;
    options.invitePagePort = -1;
    options.relayPort = 0;
    auto gateway = std::make_unique<sandbox::Gateway>(options);
    return gateway->start() ? std::move(gateway) : nullptr;
}

inline kits::RelayImTransport::Config relayConfig(const sandbox::Gateway& gateway) {
    kits::RelayImTransport::Config config;
    config.baseUrl = gateway.relay()->baseUrl();
    config.password = kRelayPassword;
    return config;
}

struct RelayKit {
    std::shared_ptr<kits::RelayImTransport> transport;
    std::shared_ptr<kits::ImClient> client;
};

// A kit logged in as `phone` that has caught up with the relay, its store under root/phone; throws
// when it cannot log in.
inline RelayKit loggedInKit(const sandbox::Gateway& gateway, const std::filesystem::path& root,
                            const std::string& phone) {
    RelayKit kit;
    kit.transport = kits::RelayImTransport::create(relayConfig(gateway));
    kit.client = kits::ImClient::create(kit.transport, root / phone);
    if (kit.client->loginWithUsername(phone) ||
        !fnd::RunLoop::main().runUntil([&] { return kit.transport->hasCaughtUp(); }, 10)) {
        throw std::runtime_error("the kit did not log in to the relay");
    }
    return kit;
}

// The counters p50_ms and p99_ms of the times taken, in ms.
inline void reportPercentiles(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

}  // namespace bench
