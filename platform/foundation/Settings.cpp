#include "platform/foundation/Settings.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace fs = std::filesystem;
using nlohmann::json;

namespace fnd {
namespace {

struct IntRange {
    int min;
    int max;
};

using Member = std::variant<std::string Settings::*, int Settings::*, bool Settings::*>;

struct Field {
    std::string_view key;
    Member member;
    IntRange range{0, 0};  // for numbers only
};

constexpr IntRange kPort{1, 65535};
constexpr IntRange kCount{0, 100};
constexpr IntRange kSeconds{1, std::numeric_limits<int>::max()};
constexpr IntRange kAmount{1, 1 << 20};

// One line per field: the file, the environment and the example file all follow this table.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        {"gatewayScheme", &Settings::gatewayScheme},
        {"gatewayHost", &Settings::gatewayHost},
        {"gatewayPort", &Settings::gatewayPort, kPort},
        {"gatewayPath", &Settings::gatewayPath},
        {"businessId", &Settings::businessId},
        {"signingKey", &Settings::signingKey},
        {"profileAppId", &Settings::profileAppId},
        {"probeHost", &Settings::probeHost},
        {"storageEndpoint", &Settings::storageEndpoint},
        {"storageBucket", &Settings::storageBucket},
        {"storageRegion", &Settings::storageRegion},
        {"storageAccessKeyId", &Settings::storageAccessKeyId},
        {"storageSecretKey", &Settings::storageSecretKey},
        {"storagePathStyle", &Settings::storagePathStyle},
        {"storageMaxRetryCount", &Settings::storageMaxRetryCount, kCount},
        {"storageRequestTimeoutSeconds", &Settings::storageRequestTimeoutSeconds, kSeconds},
        {"storageResourceTimeoutSeconds", &Settings::storageResourceTimeoutSeconds, kSeconds},
        {"invitePageScheme", &Settings::invitePageScheme},
        {"invitePageHost", &Settings::invitePageHost},
        {"invitePagePort", &Settings::invitePagePort, kPort},
        {"invitePagePath", &Settings::invitePagePath},
        {"relayPort", &Settings::relayPort, kPort},
        {"relayQueueLength", &Settings::relayQueueLength, kAmount},
        {"relayWaitingMegabytes", &Settings::relayWaitingMegabytes, kAmount},
        {"relayAttachmentMegabytes", &Settings::relayAttachmentMegabytes, kAmount},
        {"pushAppKey", &Settings::pushAppKey},
        {"pushChannel", &Settings::pushChannel},
        {"mapKey", &Settings::mapKey},
        {"imAppKey", &Settings::imAppKey},
        {"wechatAppId", &Settings::wechatAppId},
        {"wechatAppSecret", &Settings::wechatAppSecret},
        {"qqAppId", &Settings::qqAppId},
        {"qqAppKey", &Settings::qqAppKey},
        {"weiboRedirectUrl", &Settings::weiboRedirectUrl},
        {"productWebAddress", &Settings::productWebAddress},
        {"firmWebAddress", &Settings::firmWebAddress},
        {"servicePhone", &Settings::servicePhone},
        {"userAgreementAddress", &Settings::userAgreementAddress},
        {"paymentKitKey", &Settings::paymentKitKey},
        {"userLocation", &Settings::userLocation},
    };
    return table;
}

std::optional<int> parseInt(std::string_view text, IntRange range) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < range.min || value > range.max) return std::nullopt;
    return value;
}

std::optional<bool> parseFlag(std::string_view text) {
    std::string t(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "1" || t == "true" || t == "yes") return true;
    if (t == "0" || t == "false" || t == "no") return false;
    return std::nullopt;
}

// Sets one field from a JSON value; false when the value does not fit the field.
bool applyJson(Settings& s, const Field& field, const json& value) {
    return std::visit(
        [&](auto member) -> bool {
            using T = std::remove_reference_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if (!value.is_string()) return false;
                s.*member = value.get<std::string>();
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) return false;
                s.*member = value.get<bool>();
            } else {
                if (!value.is_number_integer()) return false;
                auto n = value.get<long long>();
                if (n < field.range.min || n > field.range.max) return false;
                s.*member = static_cast<int>(n);
            }
            return true;
        },
        field.member);
}

bool applyText(Settings& s, const Field& field, std::string_view text) {
    return std::visit(
        [&](auto member) -> bool {
            using T = std::remove_reference_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
                s.*member = std::string(text);
            } else if constexpr (std::is_same_v<T, bool>) {
                auto flag = parseFlag(text);
                if (!flag) return false;
                s.*member = *flag;
            } else {
                auto n = parseInt(text, field.range);
                if (!n) return false;
                s.*member = *n;
            }
            return true;
        },
        field.member);
}

const Field* findField(std::string_view key) {
    for (const auto& f : fields()) {
        if (f.key == key) return &f;
    }
    return nullptr;
}

void applyFile(Settings& s, const fs::path& file, bool named) {
    ReadResult read = readWholeFile(file);
    if (read.status == ReadStatus::missing) {
        if (named) fnd::log("settings: the file {} named by ZITONG_CONFIG does not exist; using the built-in values", file.string());
        return;
    }
    if (read.status == ReadStatus::failed || read.status == ReadStatus::notRegularFile) {
        fnd::log("settings: could not read {} ({}); using the built-in values", file.string(), read.error);
        return;
    }
    auto parsed = json::parse(read.contents, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        fnd::log("settings: {} is not a JSON object; using the built-in values", file.string());
        return;
    }
    // A single ill-typed value loses only itself.
    std::vector<std::string> unknown, invalid;
    for (const auto& [key, value] : parsed.items()) {
        const Field* field = findField(key);
        if (field == nullptr) {
            unknown.push_back(key);
        } else if (!applyJson(s, *field, value)) {
            invalid.push_back(key);
        }
    }
    if (!unknown.empty()) {
        fnd::log("settings: {} has unknown keys, ignored: {}", file.string(), fmt::join(unknown, ", "));
    }
    if (!invalid.empty()) {
        fnd::log("settings: {} has values of the wrong type or range, ignored: {}", file.string(),
                 fmt::join(invalid, ", "));
    }
}

void applyEnvironment(Settings& s) {
    std::vector<std::string> invalid;
    for (const auto& field : fields()) {
        std::string name = Settings::environmentName(field.key);
        const char* value = std::getenv(name.c_str());
        if (value == nullptr || *value == '\0') continue;
        if (!applyText(s, field, value)) invalid.push_back(name);
    }
    if (!invalid.empty()) {
        fnd::log("settings: environment values that do not parse, ignored: {}", fmt::join(invalid, ", "));
    }
}

std::string endpoint(const std::string& scheme, const std::string& host, int port, const std::string& path) {
    // A literal IPv6 address needs brackets before the port.
    std::string h = host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
    std::string p = path.empty() || path.front() == '/' ? path : "/" + path;
    return scheme + "://" + h + ":" + std::to_string(port) + p;
}

struct CurrentHolder {
    std::mutex mutex;
    std::unique_ptr<Settings> settings;
};

CurrentHolder& holder() {
    static CurrentHolder h;
    return h;
}

}  // namespace

std::string Settings::gatewayEndpoint() const { return endpoint(gatewayScheme, gatewayHost, gatewayPort, gatewayPath); }

std::string Settings::relayBaseUrl() const { return endpoint("http", gatewayHost, relayPort, ""); }

std::string Settings::invitePageEndpoint() const {
    return endpoint(invitePageScheme, invitePageHost.empty() ? gatewayHost : invitePageHost, invitePagePort,
                    invitePagePath);
}

Settings Settings::load() {
    Settings s;
    const char* named = std::getenv("ZITONG_CONFIG");
    if (named != nullptr && *named != '\0') {
        applyFile(s, fs::path(named), true);
    } else {
        applyFile(s, Paths::config() / "settings.json", false);
    }
    applyEnvironment(s);
    return s;
}

const Settings& Settings::current() {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    if (!h.settings) h.settings = std::make_unique<Settings>(load());
    return *h.settings;
}

void Settings::setCurrent(Settings settings) {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    if (h.settings) {
        *h.settings = std::move(settings);
    } else {
        h.settings = std::make_unique<Settings>(std::move(settings));
    }
}

std::vector<std::string_view> Settings::keys() {
    std::vector<std::string_view> out;
    for (const auto& f : fields()) out.push_back(f.key);
    return out;
}

std::string Settings::environmentName(std::string_view key) {
    std::string out = "ZITONG_";
    for (char c : key) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            out.push_back('_');
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

}  // namespace fnd
