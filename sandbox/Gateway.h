#pragma once
// The sandbox gateway: a loopback peer that speaks the gateway protocol, serves the sample data's
// pictures, keeps uploaded objects (path-style "/<bucket>/<key>") and shows the invitation page on
// a second listener. Used by the end-to-end tests (started inside the test process) and by the
// program zitong-sandbox for a local run.

#include "sandbox/Options.h"

#include <memory>
#include <string>
#include <vector>

namespace sandbox {

inline constexpr const char* kGatewayPath = "/gateway-web/gateway/api";

// One request as the sandbox saw it: what was asked and how it ended. Field names only: values
// can be passwords, signatures or codes.
struct Received {
    std::string what;                     // the service name, or "PUT /zitong/<key>" and the like
    std::vector<std::string> fieldNames;  // sorted
    std::string outcome;                  // "SUCCESS", "FAIL" or an HTTP status
    std::string messageDesc;              // the refusal's text, empty on success
};

class Gateway {
public:
    explicit Gateway(Options options);
    ~Gateway();  // stops
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    // Opens (and on first use seeds) the data, binds the listeners to loopback and starts serving.
    // False when the data cannot be opened or a port cannot be bound (the reason is logged), and
    // for a gateway that was started before: a stopped gateway is not restarted.
    bool start();
    // Stops both listeners and waits for requests under way. Safe to call twice.
    void stop();

    int port() const;             // the gateway's port, once started
    int invitePagePort() const;   // -1 when there is no invitation page
    std::string baseUrl() const;  // "http://127.0.0.1:<port>"
    std::string endpoint() const;

    // The requests received so far, oldest first (a long run keeps the most recent ones).
    std::vector<Received> received() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace sandbox
