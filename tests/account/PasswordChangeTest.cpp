// Password change: the form's checks, and the screen against the sandbox over loopback (mismatch
// and an empty new password send nothing, a wrong old password shows the refusal, a success
// changes what logs in and what is kept for the automatic login), with every field hidden.
#include "account/password/AlterPasswordViewController.h"
#include "account/password/PasswordChange.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "net/StoredCredentials.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"
#include "sandbox/TestSwitch.h"
#include "net/LoginRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using zt::AlterPasswordViewController;
using zt::PasswordChange;

// Each case pairs a new password and its repeat with the problem text expected, or none. A single
// trailing space is enough for a mismatch. An empty repeat under a non-empty new password also
// counts as a mismatch. When both fields are empty, the empty-new-password message wins, because
// the two are equal.
TEST(PasswordChangeRules, RepeatMustMatchAndTheNewOneMayNotBeEmpty) {
    const struct {
        const char* fresh;
        const char* repeat;
        std::optional<std::string> problem;
    } cases[] = {
        {"abc123", "abc123 ", PasswordChange::mismatchMessage},
        {"abc123", "", PasswordChange::mismatchMessage},
        {"", "", PasswordChange::emptyMessage},
        {"abc123", "abc123", std::nullopt},
        {"1", "1", std::nullopt},  // the gateway judges the length
    };
    // The streamed "fresh|repeat" pair names the failing case in the output, since the loop
    // reports every case under one test.
    for (const auto& c : cases) EXPECT_EQ(PasswordChange::problem(c.fresh, c.repeat), c.problem) << c.fresh << "|" << c.repeat;
}

class PasswordScreenTest : public ::testing::Test {
protected:
    // Logs the verified user in before the screen is built through its route. The assertion
    // catches a route whose product is not an AlterPasswordViewController, because
    // dynamic_pointer_cast then yields null.
    void SetUp() override {
        ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
        screen = std::dynamic_pointer_cast<AlterPasswordViewController>(zt::routes::AlterPasswordViewController.make());
        ASSERT_TRUE(screen);
        f.push(screen);
    }
    // Writes the old password, the new one and its repeat into the form's three fields, in that
    // order.
    void fill(const std::string& old, const std::string& fresh, const std::string& repeat) {
        const auto& form = screen->alterView();
        form->userTextField()->setText(old);
        form->tiTextField()->setText(fresh);
        form->emailTextField()->setText(repeat);
    }
    // Counts the modifypassword requests the sandbox gateway has received so far. Each comparison
    // adds 0 or 1.
    std::size_t sent() {
        std::size_t n = 0;
        for (const auto& r : f.gateway().received()) n += r.what == zt::services::modifypassword;
        return n;
    }
    // True when any progress box in the view carries exactly this title. The tests use it to see a
    // toast.
    bool toastIn(const ui::View& view, const std::string& title) {
        for (const auto& box : ui::ProgressHud::boxesInView(view)) {
            if (box->labelText() == title) return true;
        }
        return false;
    }
    // Logs in afresh with the verified user's phone and the given password. `ok` stays empty until
    // a callback runs: success sets true, while a refusal or a transport error sets false. If the
    // wait ends with no answer, value_or(false) counts that as a failed login.
    bool logsIn(const std::string& password) {
        std::optional<bool> ok;
        auto ticket = zt::LoginRequest::send(
            fixture::verifiedUser().phone, password, [&](const zt::LoginModel&) { ok = true; },
            [&](const zt::LoginModel&, const std::string&) { ok = false; }, [&](const zt::GatewayError&) { ok = false; });
        f.waitUntil([&] { return ok.has_value(); });
        return ok.value_or(false);
    }

    fixture::ScreenFixture f;
    std::shared_ptr<AlterPasswordViewController> screen;
};

// All three fields mask what is typed, including the old password.
TEST_F(PasswordScreenTest, EveryFieldIsHidden) {
    const auto& form = screen->alterView();
    EXPECT_TRUE(form->userTextField()->isSecureTextEntry());
    EXPECT_TRUE(form->tiTextField()->isSecureTextEntry());
    EXPECT_TRUE(form->emailTextField()->isSecureTextEntry());
    EXPECT_EQ(screen->title(), "修改密码");
}

TEST_F(PasswordScreenTest, MismatchAndEmptySendNothingWrongOldPasswordIsRefused) {
    // Differs from the new password only by a trailing space, so it must be refused as a mismatch.
    fill("zitong2026", "newpass1", "newpass1 ");
    screen->getAlterPasswordwithRequestNetWork();
    EXPECT_TRUE(toastIn(*screen->view(), "两次输入的密码不一致"));
    // An empty new password and an empty repeat give the empty message instead of the mismatch.
    fill("zitong2026", "", "");
    screen->getAlterPasswordwithRequestNetWork();
    EXPECT_TRUE(toastIn(*screen->view(), "请输入新密码"));
    // The predicate never holds, so this just runs the loop for 0.2 seconds. Any request the two
    // presses had sent would reach the gateway before the count.
    f.waitUntil([] { return false; }, 0.2);
    EXPECT_EQ(sent(), 0u);

    fill("wrong-password", "newpass1", "newpass1");
    // A tap and then a direct call, so a second press arrives while the first request is pending.
    // The disabled button and the later count of exactly 1 show that the second press sent
    // nothing.
    ASSERT_TRUE(f.h().tap(*screen->alterView()->summitBtn()));
    screen->getAlterPasswordwithRequestNetWork();
    EXPECT_FALSE(screen->alterView()->summitBtn()->isEnabled()) << "one press until the reply";
    ASSERT_TRUE(f.waitUntil([&] { return toastIn(*screen->view(), "原密码错误"); }));
    EXPECT_EQ(sent(), 1u);
    // After the refusal, the screen stays on top with its text and the stored credentials still
    // hold the old password, which still logs in.
    EXPECT_EQ(f.selectedStack()->topViewController(), screen) << "stays with the form as typed";
    EXPECT_EQ(screen->alterView()->tiTextField()->text(), "newpass1");
    EXPECT_EQ(zt::StoredCredentials::read().password, std::optional<std::string>("zitong2026"));
    EXPECT_TRUE(logsIn("zitong2026"));

    // The refusal's "message_desc" is what shows, not its "message".
    f.h().advance(2);
    // Only the next modifypassword is refused, with "FAIL" as the message and the other text as
    // the description. The form still holds the wrong-password fill, so this call does go out.
    f.gateway().setSwitch(zt::services::modifypassword, sandbox::TestSwitch::refuse("FAIL", "密码修改暂停").forNext(1));
    screen->getAlterPasswordwithRequestNetWork();
    ASSERT_TRUE(f.waitUntil([&] { return toastIn(*screen->view(), "密码修改暂停"); }));
    EXPECT_FALSE(toastIn(*screen->view(), "FAIL"));
}

TEST_F(PasswordScreenTest, SuccessChangesWhatLogsInAndWhatIsKept) {
    fill("zitong2026", "newpass1", "newpass1");
    ASSERT_TRUE(f.h().tap(*screen->alterView()->summitBtn()));
    // Waits up to 20 seconds for the screen to leave the top of the stack after the success.
    ASSERT_TRUE(f.waitUntil([&] { return f.selectedStack()->topViewController() != screen; }, 20, true));
    // The success toast is on the key window rather than the screen's view, so it is still there
    // after the pop.
    EXPECT_TRUE(toastIn(*ui::Window::keyWindow(), "修改成功！")) << "outlives the screen";
    const auto stored = zt::StoredCredentials::read();
    EXPECT_EQ(stored.password, std::optional<std::string>("newpass1"));
    EXPECT_EQ(stored.username, std::optional<std::string>(fixture::verifiedUser().phone));
    EXPECT_TRUE(logsIn("newpass1"));
    // The old password must now fail, which shows the gateway really changed it.
    EXPECT_FALSE(logsIn("zitong2026"));
}

TEST_F(PasswordScreenTest, ALateSuccessActsOnlyOnItsOwnScreenAndUser) {
    // A screen under the form, so that a second pop would show.
    auto below = std::make_shared<ui::ViewController>();
    // Rebuilds the stack as `below` then the screen, so that a second pop by the success handler
    // would expose a different top.
    f.selectedStack()->popViewController(false);
    f.push(below);
    f.push(screen);

    // Left while the reply is on its way: it arrives while the form is still sliding out.
    // (selectedStack() runs the loop: taken before the request goes out.)
    auto stack = f.selectedStack();
    fill("zitong2026", "newpass1", "newpass1");
    screen->getAlterPasswordwithRequestNetWork();
    // Popped with animation while the request is out.
    stack->popViewController(true);
    // `sending()` turning false means the reply has been handled.
    ASSERT_TRUE(f.waitUntil([&] { return !screen->sending(); }));
    // The half second lets the pop animation finish. If `below` is still on top, the late success
    // did not pop again.
    f.h().advance(0.5);
    EXPECT_EQ(stack->topViewController(), below) << "the screen under it stays";
    // The stored password follows the success even though its screen had already gone.
    EXPECT_EQ(zt::StoredCredentials::read().password, std::optional<std::string>("newpass1"));

    // A success for a user who is no longer the one logged in keeps the stored password as it is.
    zt::AlterPasswordModel ok;
    ok.status = "SUCCESS";
    // Calls the result handler directly with a success for user "10000002" and password
    // "theirs99". That user is not the one logged in, so the stored password must stay "newpass1".
    screen->alterNetworkRequestResultHandleWithModel(ok, "theirs99", "10000002");
    EXPECT_EQ(zt::StoredCredentials::read().password, std::optional<std::string>("newpass1"));
}

TEST_F(PasswordScreenTest, TransportFailureKeepsEverything) {
    // drop() makes the transport fail instead of the gateway refusing.
    f.gateway().setSwitch(zt::services::modifypassword, sandbox::TestSwitch::drop());
    fill("zitong2026", "newpass1", "newpass1");
    screen->getAlterPasswordwithRequestNetWork();
    ASSERT_TRUE(f.waitUntil([&] { return toastIn(*screen->view(), "网络连接失败！请重试！"); }));
    // After the failure the button is usable again, and the stored password keeps its old value.
    EXPECT_TRUE(screen->alterView()->summitBtn()->isEnabled());
    EXPECT_EQ(zt::StoredCredentials::read().password, std::optional<std::string>("zitong2026"));
}

}  // namespace
