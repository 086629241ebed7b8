// The login state's one writer: logging in and out, editing the user in place, the notification of
// each change, and the push token sent for the logged-in user.
#include "app/AppDelegate.h"
#include "net/FirmSettings.h"

#include "net/StoredCredentials.h"
#include "net/support/ScriptedGateway.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using zt::AppDelegate;
using zt::LoginModel;

// Gives each test its own user defaults file in a fresh temporary folder and an in-memory
// keychain. Stored credentials and the legacy key therefore start empty and do not carry over
// between tests.
class AppDelegateLoginStateTest : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place, which is why it gets the string's writable buffer. The
    // observer and log sink added here are removed in TearDown.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "app-login-state-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fnd::UserDefaults::setStandardForTesting(std::make_unique<fnd::UserDefaults>(folder / "defaults.json"));
        fnd::Keychain::setShared(std::make_shared<fnd::MemoryKeychain>());
        ui::Application::shared().setDelegate(delegate);
        // What an observer of the user sees at each change.
        observation = fnd::NotificationCenter::defaultCenter().addObserver(
            AppDelegate::loginUserDidChangeNotification, nullptr, [this](const fnd::Notification& note) {
                EXPECT_EQ(note.sender, delegate.get());
                // Reads loginUser when the post arrives, so each entry shows the state after the
                // change. An absent field prints as "-".
                const auto& user = *delegate->loginUser;
                posted.push_back((delegate->loginBool ? "in " : "out ") + user.user_id.value_or("-") + " " +
                                 user.userStatus.value_or("-"));
            });
        // The sink may be called off the test thread, for example when a gateway reply is logged,
        // so appends go through the mutex.
        fnd::setLogSink([this](std::string_view line) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
        });
    }

    // Undoes SetUp roughly in reverse. The log sink and the observer go first, so no later line or
    // post reaches a fixture that is being torn down.
    void TearDown() override {
        fnd::setLogSink({});
        observation.reset();
        ui::Application::shared().setDelegate(nullptr);
        fnd::Keychain::setShared(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Returns a copy taken under the lock, so callers can scan it while the sink keeps writing.
    std::vector<std::string> log() {
        std::lock_guard lock(logMutex);
        return logLines;
    }

    std::filesystem::path folder;
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    std::shared_ptr<fnd::NotificationCenter::Observation> observation;
    std::vector<std::string> posted;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

// logIn stores a copy of the reply, so editing the reply afterwards changes nothing. editLoginUser
// changes the same record in place. logOut swaps in a new empty record and erases the stored
// credentials and the old plain "password" key. Each of the three changes posts once.
TEST_F(AppDelegateLoginStateTest, LoggingInEditingAndLoggingOutEachPostTheChangedUser) {
    LoginModel reply;
    reply.status = "SUCCESS";
    reply.user_id = "42";
    reply.userStatus = "0";
    const auto launchUser = delegate->loginUser;

    delegate->logIn(reply);
    EXPECT_TRUE(delegate->loginBool);
    EXPECT_NE(delegate->loginUser, launchUser);
    reply.user_id = "43";  // the state holds a copy of the reply's record
    EXPECT_EQ(delegate->loginUser->user_id, std::optional<std::string>("42"));

    // Real-name verification edits the same record in place.
    const auto loggedIn = delegate->loginUser;
    delegate->editLoginUser([](LoginModel& user) { user.userStatus = "1"; });
    EXPECT_EQ(delegate->loginUser, loggedIn);
    EXPECT_EQ(loggedIn->userStatus, std::optional<std::string>("1"));

    ASSERT_TRUE(zt::StoredCredentials::store("13800000001", "zitong2026"));
    fnd::UserDefaults::standard().setString("password", "plain");  // left by an earlier version
    delegate->logOut();
    EXPECT_FALSE(delegate->loginBool);
    EXPECT_NE(delegate->loginUser, loggedIn);
    EXPECT_FALSE(delegate->loginUser->user_id);
    EXPECT_EQ(loggedIn->user_id, std::optional<std::string>("42")) << "a screen that kept the old record sees no change";
    const auto stored = zt::StoredCredentials::read();
    EXPECT_FALSE(stored.username);
    EXPECT_FALSE(stored.password);
    EXPECT_FALSE(fnd::UserDefaults::standard().stringForKey("password"));

    EXPECT_EQ(posted, (std::vector<std::string>{"in 42 0", "in 42 1", "out - -"}));
}

// commitDeviceToken sends the logged-in user's id and token. Only a FAIL reply is logged, with the
// message text appended. A message that is not a string leaves nothing after the prefix.
TEST_F(AppDelegateLoginStateTest, PushTokenGoesOutForTheUserAndOnlyARefusalIsLogged) {
    testsupport::ScriptedGateway gateway;
    LoginModel user;
    user.user_id = "42";
    delegate->logIn(user);
    delegate->deviceTokenString = std::string(64, 'a');

    struct Case {
        nlohmann::json reply;
        std::string logged;  // empty: nothing
    };
    const Case cases[] = {
        {{{"status", "SUCCESS"}, {"message", "ok"}}, ""},
        {{{"status", "FAIL"}, {"message", "token refused"}, {"message_desc", "not this one"}},
         "send deviceToken faile:token refused"},
        {{{"status", "FAIL"}, {"message", {{"nested", true}}}}, "send deviceToken faile:"},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        {
            std::lock_guard lock(logMutex);
            logLines.clear();
        }
        gateway.reply(c.reply);
        delegate->commitDeviceToken();
        // settle receives the running count of commits, one request per case.
        gateway.settle(++sent);
        std::string noted;
        for (const auto& line : log()) {
            // Keeps the last matching line, cut from the prefix onward, so any decoration the log
            // adds in front is ignored.
            if (const auto at = line.find("send deviceToken faile:"); at != std::string::npos) noted = line.substr(at);
        }
        EXPECT_EQ(noted, c.logged);
    }

    const auto received = gateway.received();
    ASSERT_FALSE(received.empty());
    const auto& request = received.back();
    EXPECT_EQ(request.get_param_value("d_service"), "morve.app.api.usertoken");
    EXPECT_EQ(testsupport::decodedField(request.get_param_value("userid")), "42");
    EXPECT_EQ(testsupport::decodedField(request.get_param_value("token_id")), std::string(64, 'a'));
    EXPECT_EQ(testsupport::decodedField(request.get_param_value("type")), "1");
    EXPECT_EQ(testsupport::decodedField(request.get_param_value("businessid")), zt::FirmSettings::current().businessId);
    // The token request carries no sign parameter.
    EXPECT_FALSE(request.has_param("sign"));
}

}  // namespace
