// The login screen against a scripted gateway: what a refused login shows whatever the reply
// carries, and a second press that supersedes the first request.
#include "tests/signin/support/IdentityHarness.h"

#include "net/support/ScriptedGateway.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using identity_test::LoginScreenHarness;
using identity_test::Toast;

class LoginRepliesTest : public LoginScreenHarness {
protected:
    void SetUp() override {
        LoginScreenHarness::SetUp();
        gateway.emplace();
        presentLogin(recorder);
        phoneField().setText("13800000001");
        passwordField().setText("zitong2026");
    }
    void TearDown() override {
        // The scripted transport goes first: the settings it puts back are the fixture's, which go
        // with the fixture.
        gateway.reset();
        LoginScreenHarness::TearDown();
    }

    std::optional<testsupport::ScriptedGateway> gateway;
};

TEST_F(LoginRepliesTest, ARefusalShowsTheRepliesMessageOrSaysTheLoginFailed) {
    struct Case {
        nlohmann::json reply;
        std::string toast;
    };
    const Case cases[] = {
        {{{"status", "FAIL"}, {"message_desc", "手机号或密码错误"}, {"message", "fail"}}, "手机号或密码错误"},
        {{{"status", "FAIL"}, {"message", "账号已冻结"}}, "账号已冻结"},
        {{{"status", "FAIL"}, {"message_desc", ""}, {"message", "账号已冻结"}}, "账号已冻结"},
        {{{"status", "FAIL"}}, "登录失败"},
        {{{"status", "ERROR"}, {"message_desc", nullptr}, {"message", ""}}, "登录失败"},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        gateway->reply(c.reply);
        login->loginInBtnAction();
        gateway->settle(++sent);
        const auto shown = toasts();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), (Toast{c.toast, ""}));
        EXPECT_FALSE(busy());
        EXPECT_TRUE(loginIsUp());
        EXPECT_FALSE(f->app->loginBool);
        f->h().advance(2);  // the toast hides
    }
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(LoginRepliesTest, ASecondPressSupersedesTheFirstRequest) {
    gateway->answer([](const httplib::Request& req, httplib::Response& res) {
        const bool right = testsupport::decodedField(req.get_param_value("password")) == "zitong2026";
        const nlohmann::json reply = right ? nlohmann::json{{"status", "SUCCESS"}, {"user_id", "42"}}
                                           : nlohmann::json{{"status", "FAIL"}, {"message_desc", "first"}};
        res.set_content(reply.dump(), "application/json");
    });
    passwordField().setText("wrong-password");
    login->loginInBtnAction();
    login->loadingActionDismiss();
    // Both requests are out before either reply is handled; only the second one's counts.
    passwordField().setText("zitong2026");
    login->loginInBtnAction();
    gateway->settle(2);

    EXPECT_TRUE(f->app->loginBool);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"loginSuccess"}));
    for (const auto& toast : toasts()) EXPECT_NE(toast.title, "first");
}

}  // namespace
