#pragma once
// Two (or more) messaging kits that talk through the sandbox's relay on loopback, each in this one
// process with a store of its own: the gateway with the relay on free ports and no invite page, a
// kit of that relay, and its login, which is over once the kit has caught up with the relay. The
// waiting is the caller's: a test that runs other threads waits its own way.

#include "platform/foundation/Clock.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/RelayImTransport.h"
#include "sandbox/Gateway.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zt::testing {

// A clock `offset` seconds ahead of the process clock (behind when negative), for a relay whose
// time is not the devices'.
class OffsetClock : public fnd::Clock {
public:
    explicit OffsetClock(double offset) : offset_(offset) {}
    double now() const override { return fnd::now() + offset_; }

private:
    double offset_;
};

struct RelayKit {
    static constexpr const char* ann = "13800000001";
    static constexpr const char* bob = "13800000002";
    // Every sample user's password.
    static constexpr const char* password = "zitong2026";

    using Wait = std::function<bool(const std::function<bool()>& done)>;

    // Not started yet.
    static std::unique_ptr<sandbox::Gateway> gateway() {
        sandbox::Options options;
        options.gatewayPort = 0;
        options.invitePagePort = -1;
        options.relayPort = 0;
        return std::make_unique<sandbox::Gateway>(options);
    }

    // A kit of the gateway's relay with its store in `folder`, not logged in.
    static RelayKit create(const sandbox::Gateway& gateway, const std::filesystem::path& folder,
                           std::size_t maxAttachmentBytes = 10u << 20) {
        kits::RelayImTransport::Config config;
        config.baseUrl = gateway.relay()->baseUrl();
        config.password = password;
        config.pollWaitSeconds = 5;
        config.maxAttachmentBytes = maxAttachmentBytes;
        RelayKit kit;
        kit.transport = kits::RelayImTransport::create(config);
        kit.client = kits::ImClient::create(kit.transport, folder);
        return kit;
    }

    // Logs in as `phone` and waits until the kit has caught up with the relay; true when it has.
    bool logIn(const std::string& phone, const Wait& wait) const {
        const bool loggedIn = !client->loginWithUsername(phone);
        EXPECT_TRUE(loggedIn) << phone;
        const bool caughtUp = wait([transport = transport] { return transport->hasCaughtUp(); });
        EXPECT_TRUE(caughtUp) << phone;
        return loggedIn && caughtUp;
    }

    std::shared_ptr<kits::RelayImTransport> transport;
    std::shared_ptr<kits::ImClient> client;
};

}  // namespace zt::testing
