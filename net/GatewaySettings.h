#pragma once
// The configured values this library reads. They come from the settings, never from the code.

#include <string>

namespace zt {

std::string gatewaySigningKey();   // secret: never log it
std::string gatewayProbeHost();    // the probe host, or the gateway host when none is set

}  // namespace zt
