// The read-only view of the login state: nobody until a login, the user and his verification after
// it, nobody again after a log-out; and the layout scale read from the one place that holds it.
#include "app/Session.h"

#include "app/AppDelegate.h"
#include "platform/foundation/Keychain.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

using zt::AppDelegate;
using zt::LoginModel;
using zt::Session;

// Only the delegate's writers change the login state.
static_assert(!std::is_assignable_v<decltype((std::declval<AppDelegate&>().loginBool)), bool>);
static_assert(!std::is_assignable_v<decltype((std::declval<AppDelegate&>().loginUser)), std::shared_ptr<LoginModel>>);

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Keychain::setShared(std::make_shared<fnd::MemoryKeychain>());
        ui::Application::shared().setDelegate(delegate);
    }
    void TearDown() override {
        ui::Application::shared().setDelegate(nullptr);
        fnd::Keychain::setShared(nullptr);
    }

    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

void expectNobody() {
    EXPECT_FALSE(Session::loggedIn());
    EXPECT_EQ(Session::userId(), "");
    EXPECT_FALSE(Session::verified());
    EXPECT_FALSE(Session::user().user_id);
    EXPECT_FALSE(Session::isCurrentUser(""));
}

TEST_F(SessionTest, ReadsTheLoginStateThroughItsChanges) {
    expectNobody();

    LoginModel reply;
    reply.user_id = "42";
    reply.userStatus = "0";
    reply.invitation_code = "ABC";
    delegate->logIn(reply);
    EXPECT_TRUE(Session::loggedIn());
    EXPECT_EQ(Session::userId(), "42");
    EXPECT_FALSE(Session::verified());
    EXPECT_EQ(Session::user().invitation_code, std::optional<std::string>("ABC"));
    EXPECT_TRUE(Session::isCurrentUser("42"));
    EXPECT_FALSE(Session::isCurrentUser("43"));

    delegate->editLoginUser([](LoginModel& user) { user.userStatus = "1"; });
    EXPECT_TRUE(Session::verified());

    // A copy: what a screen keeps does not change with the state.
    LoginModel kept = Session::user();
    delegate->logOut();
    expectNobody();
    EXPECT_FALSE(Session::isCurrentUser("42"));
    EXPECT_EQ(kept.user_id, std::optional<std::string>("42"));
}

TEST_F(SessionTest, WithoutADelegateNobodyIsLoggedInAndTheScaleIsOne) {
    delegate->logIn(LoginModel{.user_id = "42"});
    delegate->setLayoutScale({1.5f, 2.0f});
    EXPECT_EQ(Session::layoutScale().x, 1.5);
    EXPECT_EQ(Session::layoutScale().y, 2.0);

    ui::Application::shared().setDelegate(nullptr);
    expectNobody();
    EXPECT_EQ(Session::layoutScale().x, 1.0);
    EXPECT_EQ(Session::layoutScale().y, 1.0);
}

}  // namespace
