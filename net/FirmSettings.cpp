/*
 * Defines how the firm's settings are read, kept and exposed. fields() pairs every key with a
 * member address and an optional range, so load() can fill a default-constructed instance from the
 * settings file and the environment through fnd::readSettings. current() and setCurrent() keep one
 * shared instance in fnd::CurrentSettings. The endpoint helpers build addresses from those
 * members, and keys() and allKeys() list the names the file may carry.
 */
#include "net/FirmSettings.h"

#include "platform/foundation/Settings.h"

namespace zt {

namespace {
// Range for the relay's queue length and megabyte limits: 1 up to 1 << 20, that is 1,048,576.
constexpr fnd::SettingRange kAmount{1, 1 << 20};
}  // namespace

// One line per field: the file, the environment and the example file all follow this table.
std::vector<fnd::SettingField> FirmSettings::fields() {
    return {
        {"gatewayScheme", &gatewayScheme},
        {"gatewayHost", &gatewayHost},
        {"gatewayPort", &gatewayPort, fnd::portRange},
        {"gatewayPath", &gatewayPath},
        {"businessId", &businessId},
        {"signingKey", &signingKey},
        {"profileAppId", &profileAppId},
        {"probeHost", &probeHost},
        {"invitePageScheme", &invitePageScheme},
        {"invitePageHost", &invitePageHost},
        {"invitePagePort", &invitePagePort, fnd::portRange},
        {"invitePagePath", &invitePagePath},
        {"relayPort", &relayPort, fnd::portRange},
        {"relayQueueLength", &relayQueueLength, kAmount},
        {"relayWaitingMegabytes", &relayWaitingMegabytes, kAmount},
        {"relayAttachmentMegabytes", &relayAttachmentMegabytes, kAmount},
        {"productWebAddress", &productWebAddress},
        {"firmWebAddress", &firmWebAddress},
        {"servicePhone", &servicePhone},
        {"userAgreementAddress", &userAgreementAddress},
    };
}

std::string FirmSettings::gatewayEndpoint() const {
    return fnd::endpointAddress(gatewayScheme, gatewayHost, gatewayPort, gatewayPath);
}

// Always plain http on the gateway host, using relayPort and no path.
std::string FirmSettings::relayBaseUrl() const { return fnd::endpointAddress("http", gatewayHost, relayPort, ""); }

std::string FirmSettings::invitePageEndpoint() const {
    return fnd::endpointAddress(invitePageScheme, invitePageHost.empty() ? gatewayHost : invitePageHost,
                                invitePagePort, invitePagePath);
}

FirmSettings FirmSettings::load() {
    FirmSettings s;
    // Passing the platform's keys as otherKeys lets them share the file without being reported as
    // unknown.
    fnd::readSettings(s.fields(), {.fileProblems = true, .unknownKeys = true, .otherKeys = fnd::Settings::keys()});
    return s;
}

const FirmSettings& FirmSettings::current() { return fnd::CurrentSettings<FirmSettings>::get(); }

void FirmSettings::setCurrent(FirmSettings settings) { fnd::CurrentSettings<FirmSettings>::set(std::move(settings)); }

std::vector<std::string_view> FirmSettings::keys() {
    std::vector<std::string_view> out;
    // fields() takes member addresses, so it needs an instance; a default one serves only to list
    // the keys.
    for (const auto& f : FirmSettings().fields()) out.push_back(f.key);
    return out;
}

std::vector<std::string_view> FirmSettings::allKeys() {
    std::vector<std::string_view> out = keys();
    for (auto key : fnd::Settings::keys()) out.push_back(key);
    return out;
}

}  // namespace zt
