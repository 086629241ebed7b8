#pragma once
// The test switches' control path on the gateway's port, answered to loopback peers only:
//   PUT    /_sandbox/switches/<service>   body: the switch as JSON (TestSwitch::fromJson)
//   DELETE /_sandbox/switches/<service>   clears one
//   DELETE /_sandbox/switches             clears all
//   GET    /_sandbox/switches             lists them

#include "sandbox/HttpServer.h"
#include "sandbox/ServiceTable.h"
#include "sandbox/TestSwitch.h"

namespace sandbox {

inline constexpr const char* kControlPath = "/_sandbox/switches";

class SwitchControl {
public:
    // The switches and the table outlive the server.
    static void addRoutes(HttpServer& server, SwitchBoard& switches, const ServiceTable& services);
};

}  // namespace sandbox
