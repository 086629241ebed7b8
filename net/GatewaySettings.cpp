#include "net/GatewaySettings.h"

#include "net/GatewayCall.h"
#include "platform/foundation/Settings.h"

namespace zt {

GatewayAccess GatewayAccess::current() {
    const auto& settings = fnd::Settings::current();
    return {settings.gatewayEndpoint(), settings.businessId, settings.signingKey};
}

std::string gatewaySigningKey() { return fnd::Settings::current().signingKey; }

std::string gatewayProbeHost() {
    const auto& settings = fnd::Settings::current();
    return settings.probeHost.empty() ? settings.gatewayHost : settings.probeHost;
}

}  // namespace zt
