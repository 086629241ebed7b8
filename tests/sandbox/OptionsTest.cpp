// The sandbox's options come from the settings the program reads: every value the gateway must
// share with the client, and nothing else.

#include "sandbox/Options.h"

#include "net/FirmSettings.h"
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionsTest, FromSettingsTakesWhatTheGatewaySharesWithTheClient) {
    fnd::Settings platform;
    platform.storageBucket = "bucket-7";
    platform.storageRegion = "cn-north-1";
    platform.storageAccessKeyId = "KEYID7";
    platform.storageSecretKey = "secret-7";
    platform.paymentKitKey = "pay-7";
    zt::FirmSettings firm;
    firm.gatewayPort = 8771;
    firm.invitePagePort = 8780;
    firm.relayPort = 8772;
    firm.signingKey = "sign-7";
    firm.businessId = "bus_7000000000000000007";
    firm.relayQueueLength = 70;
    firm.relayWaitingMegabytes = 7;
    firm.relayAttachmentMegabytes = 17;

    const sandbox::Options options = sandbox::Options::fromSettings(platform, firm);
    EXPECT_EQ(options.gatewayPort, 8771);
    EXPECT_EQ(options.invitePagePort, 8780);
    EXPECT_EQ(options.relayPort, 8772);
    EXPECT_EQ(options.signingKey, "sign-7");
    EXPECT_EQ(options.businessId, "bus_7000000000000000007");
    EXPECT_EQ(options.storageBucket, "bucket-7");
    EXPECT_EQ(options.storageRegion, "cn-north-1");
    EXPECT_EQ(options.storageAccessKeyId, "KEYID7");
    EXPECT_EQ(options.storageSecretKey, "secret-7");
    EXPECT_EQ(options.paymentKitKey, "pay-7");
    EXPECT_EQ(options.relayLimits.queuedEvents, 70u);
    EXPECT_EQ(options.relayLimits.waitingBytes, std::size_t{7} << 20);
    EXPECT_EQ(options.relayLimits.attachmentBytes, std::size_t{17} << 20);
    // The rest is the gateway's own: loopback only, its data where the program puts it.
    const sandbox::Options defaults;
    EXPECT_EQ(options.host, defaults.host);
    EXPECT_EQ(options.database, defaults.database);
    EXPECT_EQ(options.requestArrivalSeconds, defaults.requestArrivalSeconds);
}

}  // namespace
