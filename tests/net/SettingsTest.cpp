/*
 * Checks how settings are put together from built-in values, a JSON settings file and ZITONG_
 * environment variables, and how load reports what it cannot use. The fixture clears every
 * variable named after a known key, moves the user folders into a temporary root and captures log
 * lines, so each test sees only what it writes itself. Tests write the file with spill, set
 * variables, call Settings::load and compare fields and the captured log. TearDown puts back the
 * variables that existed before. The last test ties the key list to the example file and to the
 * README.
 */
#include "net/FirmSettings.h"
#include "platform/foundation/Settings.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include "tests/platform/foundation/support/TempFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The whole settings file as the program reads it: the platform's part and the firm's.
struct Settings {
    // The braced list in load evaluates fnd::Settings::load before zt::FirmSettings::load, so any
    // log lines from the two come in that order.
    fnd::Settings platform;
    zt::FirmSettings firm;

    static Settings load() { return {fnd::Settings::load(), zt::FirmSettings::load()}; }
    // Only the firm's key list is used here; SetUp derives the variables to clear from it, and the
    // last test compares it with the example file and the README.
    static std::vector<std::string_view> keys() { return zt::FirmSettings::allKeys(); }
    static std::string environmentName(std::string_view key) { return fnd::settingEnvironmentName(key); }
};

using testsupport::TempDir;
using testsupport::slurp;
using testsupport::spill;

// ZITONG_SOURCE_DIR wins when set and non-empty; otherwise the root is three parents up from this
// file's compile-time path, so <root>/tests/net/SettingsTest.cpp gives <root>.
fs::path sourceDir() {
    const char* dir = std::getenv("ZITONG_SOURCE_DIR");
    if (dir != nullptr && *dir != '\0') return fs::path(dir);
    // This file lives in <root>/tests/net.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Every test starts with no settings file, no ZITONG_ variable and the user's folders in a
// temporary root; the variables are put back afterwards.
class SettingsTest : public ::testing::Test {
protected:
    // ZITONG_CONFIG is listed first because it is no key but names another settings file. Each
    // value found is kept in saved before it is unset, so variables from the shell running the
    // tests cannot change the outcomes.
    void SetUp() override {
        names.push_back("ZITONG_CONFIG");
        for (auto key : Settings::keys()) names.push_back(Settings::environmentName(key));
        for (const auto& n : names) {
            const char* v = std::getenv(n.c_str());
            if (v != nullptr) saved[n] = v;
            ::unsetenv(n.c_str());
        }
        // The root must be redirected before any load so that Paths::config, and with it
        // configFile, lands inside the temporary directory.
        fnd::Paths::setRootForTesting(root.path);
        // The sink captures this fixture; TearDown replaces it with an empty sink before the
        // fixture is destroyed.
        fnd::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        fnd::setLogSink({});
        fnd::Paths::setRootForTesting(std::nullopt);
        // Unsetting every name first removes variables a test added; only the saved ones are then
        // set again with their old values.
        for (const auto& n : names) ::unsetenv(n.c_str());
        for (const auto& [n, v] : saved) ::setenv(n.c_str(), v.c_str(), 1);
    }

    // Only meaningful after SetUp has set the root.
    fs::path configFile() { return fnd::Paths::config() / "settings.json"; }

    // Constructed before SetUp runs, so its path is ready for setRootForTesting.
    TempDir root;
    std::vector<std::string> names;
    // Holds only variables that existed before the test, so absent ones stay absent after
    // TearDown.
    std::map<std::string, std::string> saved;
    // Tests that load several times clear it to count the lines of one load.
    std::vector<std::string> logLines;
};

}  // namespace

// With nothing configured, load gives loopback endpoints, fixed storage and push values and an
// empty string in each secret field, and writes no log line.
TEST_F(SettingsTest, BuiltInValuesPointAtTheLocalSandboxAndHoldNoSecret) {
    Settings s = Settings::load();
    EXPECT_EQ(s.firm.gatewayEndpoint(), "http://127.0.0.1:7771/gateway-web/gateway/api");
    EXPECT_EQ(s.firm.invitePageEndpoint(), "http://127.0.0.1:7780/invite/index.jsp");
    EXPECT_EQ(s.platform.storageBucket, "zitong");
    EXPECT_EQ(s.platform.storageMaxRetryCount, 2);
    EXPECT_EQ(s.platform.storageRequestTimeoutSeconds, 30);
    EXPECT_EQ(s.platform.storageResourceTimeoutSeconds, 86400);
    EXPECT_EQ(s.platform.pushChannel, "test");
    // The business id and the storage endpoint are matched by pattern, so only their shape is
    // fixed: "bus_" plus nineteen digits, and loopback with any port.
    EXPECT_TRUE(std::regex_match(s.firm.businessId, std::regex("bus_[0-9]{19}"))) << s.firm.businessId;
    EXPECT_TRUE(std::regex_match(s.platform.storageEndpoint, std::regex("http://127\\.0\\.0\\.1:[0-9]+"))) << s.platform.storageEndpoint;
    // Pointers let one loop check fields from both halves without copying them.
    for (const std::string* secret : {&s.firm.signingKey, &s.platform.storageSecretKey, &s.platform.storageAccessKeyId, &s.platform.wechatAppSecret,
                                      &s.platform.qqAppKey}) {
        EXPECT_EQ(*secret, "");
    }
    EXPECT_TRUE(logLines.empty());
}

// Precedence holds per key: a file key replaces only its built-in value, so "part of the file"
// keeps the built-in host; a variable replaces the file's value; and "no" in
// ZITONG_STORAGE_PATH_STYLE reads as false. An empty variable counts as unset, so the file's
// signing key survives.
TEST_F(SettingsTest, EnvironmentBeatsFileBeatsBuiltIn) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::map<std::string, std::string> env;
        std::string host;
        int port;
        bool pathStyle;
        std::string signingKey;
    };
    const Case cases[] = {
        {"built-in only", std::nullopt, {}, "127.0.0.1", 7771, true, ""},
        {"file", R"({"gatewayHost": "gw.example.test", "gatewayPort": 8080, "storagePathStyle": false,
                     "signingKey": "123456"})",
         {}, "gw.example.test", 8080, false, "123456"},
        {"part of the file", R"({"gatewayPort": 8080})", {}, "127.0.0.1", 8080, true, ""},
        {"environment", std::nullopt,
         {{"ZITONG_GATEWAY_HOST", "env.example.test"}, {"ZITONG_STORAGE_PATH_STYLE", "no"}}, "env.example.test",
         7771, false, ""},
        {"environment over file", R"({"gatewayHost": "gw.example.test", "gatewayPort": 8080, "signingKey": "1"})",
         {{"ZITONG_GATEWAY_PORT", "9090"}, {"ZITONG_SIGNING_KEY", "654321"}}, "gw.example.test", 9090, true,
         "654321"},
        {"empty environment value counts as unset", R"({"signingKey": "123456"})",
         {{"ZITONG_SIGNING_KEY", ""}, {"ZITONG_GATEWAY_PORT", ""}}, "127.0.0.1", 7771, true, "123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The error_code overload never throws; removing a file that is not there just returns
        // false.
        fs::remove(configFile(), ec);
        // Cases without a file text run with no settings file at all.
        if (c.file) spill(configFile(), *c.file);
        for (const auto& [k, v] : c.env) ::setenv(k.c_str(), v.c_str(), 1);

        Settings s = Settings::load();
        EXPECT_EQ(s.firm.gatewayHost, c.host);
        EXPECT_EQ(s.firm.gatewayPort, c.port);
        EXPECT_EQ(s.platform.storagePathStyle, c.pathStyle);
        EXPECT_EQ(s.firm.signingKey, c.signingKey);

        // Unsetting here keeps one case's variables out of the next; TearDown would only run after
        // the last case.
        for (const auto& [k, v] : c.env) ::unsetenv(k.c_str());
    }
    EXPECT_TRUE(logLines.empty());
}

// ZITONG_CONFIG replaces the config-folder file rather than adding to it: the host written only in
// the folder's file is ignored, so it stays built-in while the port comes from the named file.
TEST_F(SettingsTest, NamedFileReplacesTheOneInTheConfigFolder) {
    spill(configFile(), R"({"gatewayHost": "from.config.folder"})");
    fs::path named = root.path / "elsewhere.json";
    spill(named, R"({"gatewayPort": 8081})");
    ::setenv("ZITONG_CONFIG", named.c_str(), 1);

    Settings s = Settings::load();
    EXPECT_EQ(s.firm.gatewayHost, "127.0.0.1");
    EXPECT_EQ(s.firm.gatewayPort, 8081);

    // A named file that is not there is reported, and the built-in values are used.
    ::setenv("ZITONG_CONFIG", (root.path / "missing.json").c_str(), 1);
    // The host is still built-in, so a missing named file does not fall back to the config-folder
    // file; it costs exactly one log line.
    s = Settings::load();
    EXPECT_EQ(s.firm.gatewayHost, "127.0.0.1");
    EXPECT_EQ(logLines.size(), 1u);
}

// A truncated object, an array, an empty file, a JSON null and key=value text must each make load
// drop the whole file, log once and still apply the environment.
TEST_F(SettingsTest, MalformedFileIsReportedAndTheBuiltInValuesUsed) {
    const char* cases[] = {"{\"gatewayHost\": \"gw.example.test\",", "[\"gatewayHost\"]", "", "null",
                           "gatewayHost=gw.example.test"};
    for (const char* contents : cases) {
        SCOPED_TRACE(contents);
        spill(configFile(), contents);
        ::setenv("ZITONG_GATEWAY_PORT", "9090", 1);
        // Cleared per case so that the count checks this load alone.
        logLines.clear();

        Settings s = Settings::load();
        EXPECT_EQ(s.firm.gatewayHost, "127.0.0.1");
        EXPECT_EQ(s.firm.gatewayPort, 9090);  // the environment still counts
        EXPECT_EQ(logLines.size(), 1u);
        // The user's file is theirs: it is neither moved nor rewritten.
        EXPECT_EQ(slurp(configFile()), contents);
    }
}

// One file mixes a good entry, an unknown key, a wrong type, an out-of-range port and a string
// where a bool belongs; variables add a non-number and a negative count. Each bad entry is skipped
// on its own while the good ones, secrets included, still apply.
TEST_F(SettingsTest, BadEntriesAreIgnoredOneByOneAndLoggedWithoutTheirValues) {
    spill(configFile(), R"({
        "gatewayHost": "gw.example.test",
        "gatewaHost": "typo.example.test",
        "gatewayPort": "8080",
        "invitePagePort": 70000,
        "storagePathStyle": "s3cret-flag",
        "signingKey": 987654,
        "storageSecretKey": "s3cret-storage"
    })");
    ::setenv("ZITONG_INVITE_PAGE_PORT", "78o0", 1);
    ::setenv("ZITONG_STORAGE_MAX_RETRY_COUNT", "-1", 1);
    ::setenv("ZITONG_WECHAT_APP_SECRET", "s3cret-wechat", 1);

    Settings s = Settings::load();
    EXPECT_EQ(s.firm.gatewayHost, "gw.example.test");
    // The quoted "8080" is a string, not a number, so the port keeps its built-in value.
    EXPECT_EQ(s.firm.gatewayPort, 7771);
    // 70000 is rejected as a port and "78o0" is not a number, so neither the file nor the variable
    // moves the built-in 7780.
    EXPECT_EQ(s.firm.invitePagePort, 7780);
    EXPECT_TRUE(s.platform.storagePathStyle);
    EXPECT_EQ(s.firm.signingKey, "");
    EXPECT_EQ(s.platform.storageSecretKey, "s3cret-storage");
    // -1 is rejected as a retry count, leaving the built-in 2.
    EXPECT_EQ(s.platform.storageMaxRetryCount, 2);
    EXPECT_EQ(s.platform.wechatAppSecret, "s3cret-wechat");

    // The log must name each rejected key or variable but contain no value, neither rejected ones
    // nor the secrets that were accepted.
    std::string all;
    for (const auto& line : logLines) all += line + "\n";
    for (const char* named : {"gatewaHost", "gatewayPort", "invitePagePort", "storagePathStyle", "signingKey",
                              "ZITONG_INVITE_PAGE_PORT", "ZITONG_STORAGE_MAX_RETRY_COUNT"}) {
        EXPECT_NE(all.find(named), std::string::npos) << named << " missing in:\n" << all;
    }
    for (const char* hidden : {"987654", "s3cret", "typo.example", "78o0"}) {
        EXPECT_EQ(all.find(hidden), std::string::npos) << hidden << " leaked in:\n" << all;
    }
}

TEST_F(SettingsTest, EndpointsAreBuiltFromTheirParts) {
    Settings s;
    s.firm.gatewayScheme = "https";
    s.firm.gatewayHost = "::1";
    s.firm.gatewayPort = 8443;
    s.firm.gatewayPath = "api";
    EXPECT_EQ(s.firm.gatewayEndpoint(), "https://[::1]:8443/api");

    s.firm.gatewayHost = "gw.example.test";
    EXPECT_EQ(s.firm.invitePageEndpoint(), "http://gw.example.test:7780/invite/index.jsp");
    s.firm.invitePageHost = "invite.example.test";
    EXPECT_EQ(s.firm.invitePageEndpoint(), "http://invite.example.test:7780/invite/index.jsp");
}

// Keys become ZITONG_ plus upper snake case, with an underscore before each capital:
// storageAccessKeyId gives ZITONG_STORAGE_ACCESS_KEY_ID.
TEST_F(SettingsTest, EnvironmentNamesAreTheKeysInUpperSnakeCase) {
    EXPECT_EQ(Settings::environmentName("gatewayHost"), "ZITONG_GATEWAY_HOST");
    EXPECT_EQ(Settings::environmentName("storageAccessKeyId"), "ZITONG_STORAGE_ACCESS_KEY_ID");
    EXPECT_EQ(Settings::environmentName("qqAppKey"), "ZITONG_QQ_APP_KEY");
    EXPECT_EQ(Settings::environmentName("imAppKey"), "ZITONG_IM_APP_KEY");
}

TEST_F(SettingsTest, ExampleFileAndReadmeNameEverySetting) {
    fs::path example = sourceDir() / "config" / "settings.example.json";
    // With exceptions off, bad input gives a discarded value that is_object rejects, so the
    // assertion reports the path instead of throwing.
    auto json = nlohmann::json::parse(slurp(example), nullptr, false);
    ASSERT_TRUE(json.is_object()) << example;

    std::vector<std::string> exampleKeys, keys;
    for (const auto& [k, v] : json.items()) exampleKeys.push_back(k);
    for (auto k : Settings::keys()) keys.emplace_back(k);
    std::sort(exampleKeys.begin(), exampleKeys.end());
    std::sort(keys.begin(), keys.end());
    // Both lists are sorted, so only membership counts; a key added to one side but not the other
    // fails.
    EXPECT_EQ(exampleKeys, keys);
    for (const char* secret : {"signingKey", "storageSecretKey", "wechatAppSecret", "qqAppKey"}) {
        // The "?" default makes a missing secret key fail rather than pass as empty.
        EXPECT_EQ(json.value(secret, std::string("?")), "") << secret;
    }

    // The example loads cleanly: every value has the right type.
    ::setenv("ZITONG_CONFIG", example.c_str(), 1);
    // Called only for its log output, which must be empty.
    Settings::load();
    EXPECT_TRUE(logLines.empty());

    const std::string readme = slurp(sourceDir() / "README.md");
    // Variable names are searched only after the "## Settings" heading, so a mention earlier in
    // the README does not count.
    const auto section = readme.find("## Settings");
    ASSERT_NE(section, std::string::npos);
    for (auto k : Settings::keys()) {
        std::string name = Settings::environmentName(k);
        EXPECT_NE(readme.find(name, section), std::string::npos) << name;
    }
}
