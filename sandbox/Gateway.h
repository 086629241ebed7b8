#pragma once
// The sandbox gateway: a loopback peer that speaks the gateway protocol, serves the sample data's
// pictures, keeps uploaded objects (path-style "/<bucket>/<key>", signed after AWS Signature
// Version 4, ObjectStore.h) and shows the invitation page on a second listener. Used by the
// end-to-end tests (started inside the test process) and by the program zitong-sandbox for a local
// run. The messaging relay (relay/Relay.h) runs beside it on a port of its own. The server (HttpServer.h) spends no thread on a waiting connection and bounds the time a
// request may take to arrive (Options::requestArrivalSeconds).
//
// Test switches (TestSwitch.h) make a service refuse, answer empty lists, answer late or drop
// the connection: in the process through setSwitch(), from outside through the control path on
// the gateway's port (SwitchControl.h). Service modules add paths of their own (ModuleRoute).
//
// Bodies: a gateway form may hold kMaxFormBody bytes and an object kMaxObjectBody, however they
// are sent (chunked included); more is refused with 413. Compressed bodies (a Content-Encoding
// other than identity) are refused with 415, before anything is inflated.

#include "sandbox/ObjectStore.h"
#include "sandbox/Options.h"
#include "sandbox/Received.h"
#include "sandbox/SwitchControl.h"
#include "sandbox/TestSwitch.h"
#include "sandbox/relay/Relay.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

inline constexpr const char* kGatewayPath = "/gateway-web/gateway/api";

inline constexpr std::size_t kMaxFormBody = 8u << 20;

class Gateway {
public:
    explicit Gateway(Options options);
    ~Gateway();  // stops
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    // Opens the data (creating the tables and adding the sample data it lacks), binds the
    // listeners to loopback and starts serving. False when the data cannot be opened, the service
    // modules do not fit together or a port cannot be bound (the reason is logged), and for a
    // gateway that was started before: a stopped gateway is not restarted.
    bool start();
    // Stops both listeners and waits for requests under way; delayed replies stop waiting. Safe
    // to call twice.
    void stop();

    int port() const;             // the gateway's port, once started
    int invitePagePort() const;   // -1 when there is no invitation page
    // The messaging relay (its users are the gateway's, by phone and password); null without one.
    Relay* relay() const;
    std::string baseUrl() const;  // "http://127.0.0.1:<port>"
    std::string endpoint() const;

    // The requests received so far, oldest first (a long run keeps the most recent ones).
    std::vector<Received> received() const;

    // Test switches, by service name. False for a service the gateway does not serve.
    bool setSwitch(std::string_view service, TestSwitch s);
    void clearSwitch(std::string_view service);
    void clearSwitches();
    std::map<std::string, TestSwitch> switches() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace sandbox
