/*
 * Fills a caller's table of typed fields, first from one JSON settings file and then from
 * environment variables, so the environment wins wherever both give a value. Each field holds a
 * variant of pointers to a string, an int or a bool. applyJson and applyText dispatch on that
 * variant, check the value's type and, for numbers, the field's range, and leave the field
 * untouched when the value does not fit. The SettingsReport decides which problems a reading logs:
 * file problems and unknown keys only when asked, ill-fitting values of its own fields always. The
 * file also builds environment names from keys and formats endpoint addresses.
 */
#include "platform/foundation/SettingsSource.h"

#include "platform/foundation/Ascii.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace fnd {
namespace {

std::optional<int> parseInt(std::string_view text, SettingRange range) {
    int value = 0;
    // from_chars accepts a leading minus but no plus and no white space, and the whole text must
    // be used. "30" gives 30; "30s", " 30", "+30" and a number beyond int give none.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < range.min || value > range.max) return std::nullopt;
    return value;
}

std::optional<bool> parseFlag(std::string_view text) {
    // Lowered first, so "TRUE" and "Yes" count. Anything else, including an empty text, is
    // rejected.
    const std::string t = Ascii::lowered(text);
    if (t == "1" || t == "true" || t == "yes") return true;
    if (t == "0" || t == "false" || t == "no") return false;
    return std::nullopt;
}

// Sets one field from a JSON value; false when the value does not fit the field.
bool applyJson(const SettingField& field, const json& value) {
    return std::visit(
        [&](auto* target) -> bool {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if (!value.is_string()) return false;
                *target = value.get<std::string>();
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) return false;
                *target = value.get<bool>();
            } else {
                // Integers only: 30.0 or "30" in the file is the wrong type. The value is read as
                // long long before the range check, so a value beyond int is rejected rather than
                // wrapped.
                if (!value.is_number_integer()) return false;
                auto n = value.get<long long>();
                if (n < field.range.min || n > field.range.max) return false;
                *target = static_cast<int>(n);
            }
            return true;
        },
        field.target);
}

bool applyText(const SettingField& field, std::string_view text) {
    return std::visit(
        [&](auto* target) -> bool {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                *target = std::string(text);
            } else if constexpr (std::is_same_v<T, bool>) {
                auto flag = parseFlag(text);
                if (!flag) return false;
                *target = *flag;
            } else {
                auto n = parseInt(text, field.range);
                if (!n) return false;
                *target = *n;
            }
            return true;
        },
        field.target);
}

const SettingField* findField(const std::vector<SettingField>& fields, std::string_view key) {
    for (const auto& f : fields) {
        // Keys are compared exactly, so case matters: "storagebucket" does not find
        // "storageBucket".
        if (f.key == key) return &f;
    }
    return nullptr;
}

void applyFile(const std::vector<SettingField>& fields, const SettingsReport& report, const fs::path& file,
               bool named) {
    ReadResult read = readWholeFile(file);
    // A missing default file is normal and stays silent. Only a missing file that ZITONG_CONFIG
    // names is worth reporting.
    if (read.status == ReadStatus::missing) {
        if (named && report.fileProblems) {
            fnd::log("settings: the file {} named by ZITONG_CONFIG does not exist; using the built-in values", file.string());
        }
        return;
    }
    if (read.status == ReadStatus::failed || read.status == ReadStatus::notRegularFile) {
        if (report.fileProblems) fnd::log("settings: could not read {} ({}); using the built-in values", file.string(), read.error);
        return;
    }
    // Parsed without exceptions, so a syntax error gives a discarded value. A top-level array or
    // number is refused as well, and in either case no value from the file is applied.
    auto parsed = json::parse(read.contents, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (report.fileProblems) fnd::log("settings: {} is not a JSON object; using the built-in values", file.string());
        return;
    }
    // A single ill-typed value loses only itself.
    std::vector<std::string> unknown, invalid;
    for (const auto& [key, value] : parsed.items()) {
        const SettingField* field = findField(fields, key);
        if (field == nullptr) {
            const auto& others = report.otherKeys;
            // Keys that another part of the program knows are not unknown, only not this
            // reading's.
            if (std::find(others.begin(), others.end(), key) == others.end()) unknown.push_back(key);
        } else if (!applyJson(*field, value)) {
            invalid.push_back(key);
        }
    }
    if (!unknown.empty() && report.unknownKeys) {
        fnd::log("settings: {} has unknown keys, ignored: {}", file.string(), fmt::join(unknown, ", "));
    }
    // Logged whatever the report says, since only this reading knows its own fields.
    if (!invalid.empty()) {
        fnd::log("settings: {} has values of the wrong type or range, ignored: {}", file.string(),
                 fmt::join(invalid, ", "));
    }
}

void applyEnvironment(const std::vector<SettingField>& fields) {
    std::vector<std::string> invalid;
    for (const auto& field : fields) {
        std::string name = settingEnvironmentName(field.key);
        const char* value = std::getenv(name.c_str());
        // An empty variable counts as unset, so it cannot blank a field that the file set.
        if (value == nullptr || *value == '\0') continue;
        if (!applyText(field, value)) invalid.push_back(name);
    }
    if (!invalid.empty()) {
        fnd::log("settings: environment values that do not parse, ignored: {}", fmt::join(invalid, ", "));
    }
}

}  // namespace

void readSettings(const std::vector<SettingField>& fields, const SettingsReport& report) {
    const char* named = std::getenv("ZITONG_CONFIG");
    if (named != nullptr && *named != '\0') {
        // A named file replaces the default location; the default file is then not read at all.
        applyFile(fields, report, fs::path(named), true);
    } else {
        applyFile(fields, report, Paths::config() / "settings.json", false);
    }
    // The environment comes after the file, so it overrides it field by field.
    applyEnvironment(fields);
}

std::string settingEnvironmentName(std::string_view key) {
    std::string out = "ZITONG_";
    for (char c : key) {
        // Each capital starts a new word: "storageAccessKeyId" becomes
        // "ZITONG_STORAGE_ACCESS_KEY_ID".
        if (c >= 'A' && c <= 'Z') {
            out.push_back('_');
            out.push_back(c);
        } else {
            out.push_back(Ascii::upper(c));
        }
    }
    return out;
}

std::string endpointAddress(const std::string& scheme, const std::string& host, int port, const std::string& path) {
    // A literal IPv6 address needs brackets before the port.
    std::string h = host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
    std::string p = path.empty() || path.front() == '/' ? path : "/" + path;
    return scheme + "://" + h + ":" + std::to_string(port) + p;
}

}  // namespace fnd
