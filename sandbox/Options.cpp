/*
 * Builds Options from the settings. The firm settings give the ports, the signing key and the
 * business id. The platform settings give the object storage and payment kit values. Relay limits
 * given in megabytes become bytes, and every other field keeps its default.
 */
#include "sandbox/Options.h"

#include "net/FirmSettings.h"
#include "platform/foundation/Settings.h"

namespace sandbox {

Options Options::fromSettings(const fnd::Settings& platform, const zt::FirmSettings& firm) {
    Options options;
    options.gatewayPort = firm.gatewayPort;
    options.invitePagePort = firm.invitePagePort;
    options.relayPort = firm.relayPort;
    options.relayLimits.queuedEvents = static_cast<std::size_t>(firm.relayQueueLength);
    // Megabytes become bytes by a shift of 20, after widening to size_t: a setting of 64 gives
    // 67108864 bytes.
    options.relayLimits.waitingBytes = static_cast<std::size_t>(firm.relayWaitingMegabytes) << 20;
    options.relayLimits.attachmentBytes = static_cast<std::size_t>(firm.relayAttachmentMegabytes) << 20;
    options.signingKey = firm.signingKey;
    options.businessId = firm.businessId;
    options.storageBucket = platform.storageBucket;
    options.storageRegion = platform.storageRegion;
    options.storageAccessKeyId = platform.storageAccessKeyId;
    options.storageSecretKey = platform.storageSecretKey;
    options.paymentKitKey = platform.paymentKitKey;
    return options;
}

}  // namespace sandbox
