// The guide's silent login against a scripted gateway: what a reply changes in the login state and
// in the stored credentials, a plain password left by an earlier version included.
#include "guide/yindaoViewController.h"

#include "app/AppDelegate.h"
#include "app/Routes.h"
#include "app/support/PlainTabScreens.h"
#include "net/StoredCredentials.h"
#include "net/support/ScriptedGateway.h"
#include "platform/foundation/UserDefaults.h"
#include "program/fixture/ScreenFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr const char* kPhone = "13800000001";
constexpr const char* kPassword = "zitong2026";

// One gateway reply to the login, plus what it must leave behind: whether the user is logged in
// and whether the plain password survives.
struct Case {
    const char* name;
    nlohmann::json reply;
    bool loggedIn;
    bool plainPasswordKept;
};

// Lets gtest print a case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class YindaoSilentLoginTest : public ::testing::TestWithParam<Case> {
protected:
    // Reads the defaults file from disk, to show the plain password is gone from the file as well
    // as from memory.
    std::string defaultsFileText() const {
        std::ifstream in(env.folder / "defaults.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // No sandbox is started; the scripted gateway below answers the login instead.
    fixture::ScreenFixture env{{.gateway = false}};
    app_test::PlainTabScreens plainScreens;
    // For as long as this member lives, the guide route builds a fresh yindaoViewController.
    zt::Route<>::Scoped guideRoute = zt::routes::yindaoViewController.replaceForScope(
        [] { return std::make_shared<zt::yindaoViewController>(); });
};

TEST_P(YindaoSilentLoginTest, OnlyASuccessLogsInAndRetiresAPlainPassword) {
    const Case& c = GetParam();
    testsupport::ScriptedGateway gateway;
    gateway.reply(c.reply);
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setString("ifyindao", "1");
    // Stores the phone in defaults and the password under "zitong.login" in the keychain, as the
    // checks below read them back.
    ASSERT_TRUE(zt::StoredCredentials::store(kPhone, kPassword));
    defaults.setString("password", "plain-old");  // as an earlier version kept it

    ASSERT_TRUE(env.launch());
    ASSERT_TRUE(env.waitUntil([&] { return env.showsTabBar(); }));

    EXPECT_EQ(env.app->loginBool, c.loggedIn);
    EXPECT_EQ(env.app->loginUser->user_id, c.loggedIn ? std::optional<std::string>("42") : std::nullopt);
    // The guide never writes the credentials the next start logs in with.
    EXPECT_EQ(defaults.stringForKey("username"), std::optional<std::string>(kPhone));
    EXPECT_EQ(env.keychain->read("zitong.login", "password"), std::optional<std::string>(kPassword));
    // The plain password is retired only after a successful login. A refusal leaves it in memory
    // and on disk.
    EXPECT_EQ(defaults.stringForKey("password").has_value(), c.plainPasswordKept);
    EXPECT_EQ(defaultsFileText().find("plain-old") != std::string::npos, c.plainPasswordKept);

    const auto received = gateway.received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().get_param_value("d_service"), "morve.app.api.login");
    // The login sends the keychain password, not the plain one kept in defaults.
    EXPECT_EQ(testsupport::decodedField(received.front().get_param_value("password")), kPassword);
}

// Each instance is named after its case, for example
// "Replies/YindaoSilentLoginTest.OnlyASuccessLogsInAndRetiresAPlainPassword/Success".
INSTANTIATE_TEST_SUITE_P(
    Replies, YindaoSilentLoginTest,
    ::testing::Values(Case{"Success", {{"status", "SUCCESS"}, {"user_id", "42"}}, true, false},
                      Case{"Refusal", {{"status", "FAIL"}, {"message_desc", "密码错误"}}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
