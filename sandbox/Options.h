#pragma once
// What the sandbox gateway is told at start. The program makes it from the shared settings
// (fromSettings); tests fill it by hand (port 0 picks a free port, ":memory:" keeps the data in the
// process).

#include <cstddef>
#include <functional>
#include <string>

namespace fnd {
struct Settings;
}
namespace zt {
struct FirmSettings;
}

namespace sandbox {

// What the messaging relay lets one user hold and do. The first three come from the settings.
struct RelayLimits {
    std::size_t queuedEvents = 10000;           // events waiting for one user; a full queue refuses new sends
    std::size_t waitingBytes = 64u << 20;       // bytes of the events waiting for one user
    std::size_t attachmentBytes = 256u << 20;   // attachment bytes one user has stored
    std::size_t pageBytes = 1u << 20;           // one poll's answer: at least one event, then at most this
    std::size_t pageEvents = 500;               // events in one poll's answer
    int jsonDepth = 32;                         // nesting of a request's JSON
    int loginWorkers = 2;                       // password checks at once, on threads of their own
    std::size_t loginQueue = 64;                // log-ins waiting for one; more are refused at once
    int failedLoginsPerAddress = 20;            // within the window, then refused until it passes
    int failedLoginsPerAccount = 10;
    double failedLoginWindowSeconds = 600;
};

struct ServiceRequest;

struct Options {
    std::string host = "127.0.0.1";  // loopback only: the sandbox is no public server
    int gatewayPort = 7771;          // 0 = any free port
    int invitePagePort = 7780;       // 0 = any free port, -1 = no invitation page
    int relayPort = -1;              // the messaging relay: 0 = any free port, -1 = none (the program sets it)
    // The relay keeps its store beside `database` ("<name>-relay.sqlite" and the folder
    // "<name>-relay-files"); with ":memory:" in memory and a temporary folder removed at stop.
    RelayLimits relayLimits;
    std::string signingKey;          // secret, shared with the program through the settings
    std::string businessId = "bus_1000000000000000001";
    // Object storage. An upload must be signed (AWS Signature Version 4) with this key id and
    // secret for this region; without a key id and a secret every upload is refused.
    std::string storageBucket = "zitong";
    std::string storageRegion = "us-east-1";
    std::string storageAccessKeyId;
    std::string storageSecretKey;       // secret
    // The payment processor's shared key: its notifications are signed with it (HMAC-SHA256 over
    // their fields), and one without a valid signature is refused.
    std::string paymentKitKey;
    // A request, head and body, must arrive within this many seconds of its connection opening (or
    // of the previous answer on it); a slower peer is cut off.
    double requestArrivalSeconds = 10;
    std::string database = ":memory:";  // a file name, created and seeded when new
    // Where a "sent" text message goes: the sandbox sends no SMS, it shows the text to the local
    // user. Unset: standard output.
    std::function<void(const std::string& phone, const std::string& text)> smsSink;
    // Tests only: called on the request's thread each time a password is hashed or checked, with
    // the data lock released (a test holds it to show that other requests go on meanwhile).
    std::function<void()> duringPasswordWork;
    // Tests only: called on the request's thread with each gateway request as its handler reads
    // it, once its signature has been checked.
    std::function<void(const ServiceRequest&)> heard;

    // What the settings say: the gateway's, invitation page's and relay's ports, the signing key
    // and business id, the object storage's bucket, region, key id and secret, and the payment
    // kit's key. The rest keeps its default.
    static Options fromSettings(const fnd::Settings& platform, const zt::FirmSettings& firm);
};

}  // namespace sandbox
