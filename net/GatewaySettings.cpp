/*
 * Reads the gateway access, signing key and reachability host afresh from FirmSettings::current()
 * on every call, keeping nothing of its own.
 */
#include "net/GatewaySettings.h"

#include "net/FirmSettings.h"
#include "net/GatewayCall.h"

namespace zt {

GatewayAccess GatewayAccess::current() {
    const auto& settings = FirmSettings::current();
    return {settings.gatewayEndpoint(), settings.businessId, settings.signingKey};
}

std::string gatewaySigningKey() { return FirmSettings::current().signingKey; }

std::string gatewayProbeHost() { return FirmSettings::current().reachabilityHost(); }

}  // namespace zt
