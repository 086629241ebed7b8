#include "net/GatewaySettings.h"

#include "platform/foundation/Settings.h"

namespace zt {

std::string gatewaySigningKey() { return fnd::Settings::current().signingKey; }

std::string gatewayProbeHost() {
    const auto& settings = fnd::Settings::current();
    return settings.probeHost.empty() ? settings.gatewayHost : settings.probeHost;
}

}  // namespace zt
