/*
 * Lists the platform settings as pairs of key and field pointer, and hands that table to the
 * shared reader. Loading, the process-wide current copy and the key list all go through this one
 * table.
 */
#include "platform/foundation/Settings.h"

#include <limits>

namespace fnd {
namespace {

// Ranges of the integer fields: retry counts from 0 to 100, timeouts at least one second. A field
// with no range gets SettingRange{} (0..0), which would matter only for an int; every unranged
// field here is a string or a bool.
constexpr SettingRange kCount{0, 100};
constexpr SettingRange kSeconds{1, std::numeric_limits<int>::max()};

}  // namespace

// One line per field: the file, the environment and the example file all follow this table.
std::vector<SettingField> Settings::fields() {
    return {
        {"storageEndpoint", &storageEndpoint},
        {"storageBucket", &storageBucket},
        {"storageRegion", &storageRegion},
        {"storageAccessKeyId", &storageAccessKeyId},
        {"storageSecretKey", &storageSecretKey},
        {"storagePathStyle", &storagePathStyle},
        {"storageMaxRetryCount", &storageMaxRetryCount, kCount},
        {"storageRequestTimeoutSeconds", &storageRequestTimeoutSeconds, kSeconds},
        {"storageResourceTimeoutSeconds", &storageResourceTimeoutSeconds, kSeconds},
        {"pushAppKey", &pushAppKey},
        {"pushChannel", &pushChannel},
        {"mapKey", &mapKey},
        {"imAppKey", &imAppKey},
        {"wechatAppId", &wechatAppId},
        {"wechatAppSecret", &wechatAppSecret},
        {"qqAppId", &qqAppId},
        {"qqAppKey", &qqAppKey},
        {"weiboRedirectUrl", &weiboRedirectUrl},
        {"paymentKitKey", &paymentKitKey},
        {"userLocation", &userLocation},
    };
}

Settings Settings::load() {
    Settings s;
    // fields() points into s itself, so the table must be built from the object being filled, not
    // from a temporary.
    readSettings(s.fields());
    return s;
}

const Settings& Settings::current() { return CurrentSettings<Settings>::get(); }

void Settings::setCurrent(Settings settings) { CurrentSettings<Settings>::set(std::move(settings)); }

std::vector<std::string_view> Settings::keys() {
    std::vector<std::string_view> out;
    // A fresh default object only supplies the table; its values are never read. The keys view
    // string literals, so they outlive the temporary.
    for (const auto& f : Settings().fields()) out.push_back(f.key);
    return out;
}

}  // namespace fnd
