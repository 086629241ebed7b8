// zitong-sandbox: the sandbox gateway as a program, for a local run of the client.
//
//   zitong-sandbox [--port N] [--invite-port N] [--relay-port N] [--data FILE]
//
// Reads the same settings as the program (ZITONG_CONFIG or the user's settings.json): the gateway
// and invitation-page ports, the business id, the signing key, the payment kit key (payment
// notifications are signed with it), the storage bucket, region, key id and secret, and the relay's
// bounds per user. The data lives in <data folder>/sandbox.sqlite unless --data names another file
// (or ":memory:"). Verification codes "sent" by SMS are printed on standard output. Test switches
// are set while it runs through its control path (see Gateway.h). SIGINT or SIGTERM stops it.

#include "sandbox/Gateway.h"

#include "net/FirmSettings.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>

namespace {

std::optional<int> portArgument(std::string_view text) {
    try {
        std::size_t used = 0;
        int value = std::stoi(std::string(text), &used);
        if (used != text.size() || value < 0 || value > 65535) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int usage() {
    std::cerr << "usage: zitong-sandbox [--port N] [--invite-port N] [--relay-port N] [--data FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sandbox::Options options = sandbox::Options::fromSettings(fnd::Settings::current(), zt::FirmSettings::current());
    options.database = (fnd::Paths::documents() / "sandbox.sqlite").string();

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string_view value = argv[++i];
        if (arg == "--port" || arg == "--invite-port" || arg == "--relay-port") {
            auto port = portArgument(value);
            if (!port) return usage();
            (arg == "--port" ? options.gatewayPort : arg == "--relay-port" ? options.relayPort : options.invitePagePort) = *port;
        } else if (arg == "--data") {
            options.database = std::string(value);
        } else {
            return usage();
        }
    }

    // The signals are taken by this thread alone: the server threads started below inherit the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sandbox::Gateway gateway(options);
    if (!gateway.start()) {
        std::cerr << "zitong-sandbox: could not start (see the log above)\n";
        return 1;
    }
    std::cout << "zitong-sandbox: ready on " << gateway.endpoint();
    if (gateway.invitePagePort() > 0) std::cout << " (invitation page port " << gateway.invitePagePort() << ")";
    std::cout << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    gateway.stop();
    std::cout << "zitong-sandbox: stopped" << std::endl;
    return 0;
}
