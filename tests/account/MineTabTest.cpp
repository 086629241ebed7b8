// The "我的" tab in the whole program against the sandbox gateway on loopback: the rows for nobody
// and for a logged-in user, logging in from the header, and log-out through its question, which
// forgets the stored credentials so that the next start stays logged out. The screens of other
// folders are probes.
#include "account/MyViewController.h"
#include "account/settings/SettingViewController.h"
#include "account/trades/MyTradeViewController.h"
#include "account/wallet/MyUserAccountViewController.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "net/StoredCredentials.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHud.h"
#include "signin/LoginViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using zt::MyViewController;

// The "我的" tab is the fourth, counting from 0.
constexpr std::size_t kMineTab = 3;

// A bare screen that carries only a name, so a test can tell which route made the screen on top.
class Probe : public zt::ZQViewController {
public:
    explicit Probe(std::string name) : name(std::move(name)) {}
    std::string name;
};

class MineTabTest : public ::testing::Test {
protected:
    // SetUp runs after all members are built, so the four route replacements are already in force
    // when the tab bar is made.
    void SetUp() override { tabs = f.showTabBar(); }

    std::shared_ptr<MyViewController> screen() const {
        return std::dynamic_pointer_cast<MyViewController>(tabs->myViewController);
    }
    void showTab() {
        tabs->setSelectedIndex(kMineTab);
        f.h().runUntilIdle();
    }
    std::shared_ptr<ui::ViewController> top() { return f.selectedStack()->topViewController(); }
    std::size_t depth() { return f.selectedStack()->viewControllers().size(); }
    void back() {
        f.selectedStack()->popViewController(false);
        f.h().runUntilIdle();
    }
    // Looks for a hud box on the tab's own view whose label has the given text.
    bool toastShows(const std::string& text) {
        for (const auto& box : ui::ProgressHud::boxesInView(*screen()->view())) {
            if (box->labelText() == text) return true;
        }
        return false;
    }
    // The header button shows the user's name, the phone, or the login text when nobody is logged
    // in.
    std::string headerTitle() { return screen()->headerView()->loginOrEnd()->currentTitle().value_or(""); }
    // Finds the row by its text and taps it. It then waits 0.6 seconds for any push to finish and
    // returns whether the text was found.
    bool tapRow(std::string_view text) {
        const bool tapped = f.tapText(text);
        f.h().advance(0.6);  // the push
        return tapped;
    }

    fixture::ScreenFixture f;
    std::shared_ptr<zt::ZQTabBarController> tabs;
    // Each replacement makes its route return a named Probe while the member lives. Members are
    // destroyed in reverse order, so the routes are restored before the fixture goes.
    zt::Route<>::Scoped friends = zt::routes::MyFriendViewController.replaceForScope(
        [] { return std::make_shared<Probe>("friends"); });
    zt::Route<>::Scoped userCenter = zt::routes::UserCenterViewController.replaceForScope(
        [] { return std::make_shared<Probe>("userCenter"); });
    zt::Route<>::Scoped launch = zt::routes::CrowdListViewController.replaceForScope(
        [] { return std::make_shared<Probe>("launch"); });
    zt::Route<>::Scoped password = zt::routes::AlterPasswordViewController.replaceForScope(
        [] { return std::make_shared<Probe>("password"); });
};

// While logged out, five rows only show the login-first toast and push nothing, so the stack stays
// one deep. The log-out row shows no question.
TEST_F(MineTabTest, LoggedOutTheRowsThatNeedAUserSayLogInFirstAndTheOthersOpen) {
    showTab();
    EXPECT_EQ(headerTitle(), "登录/注册");
    for (const char* row : {"我的好友", "我的账户", "我的交易", "用户中心", "修改密码"}) {
        ASSERT_TRUE(tapRow(row)) << row;
        EXPECT_TRUE(toastShows(MyViewController::loginFirstMessage)) << row;
        EXPECT_EQ(depth(), 1u) << row;
    }
    ASSERT_TRUE(tapRow("退出登陆"));
    EXPECT_EQ(screen()->logOutAlert(), nullptr);

    // Launching a crowdfunding project needs no user and is pushed with the tab bar hidden.
    ASSERT_TRUE(tapRow("发起众筹"));
    auto probe = std::dynamic_pointer_cast<Probe>(top());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->name, "launch");
    EXPECT_TRUE(probe->hidesBottomBarWhenPushed);
    back();

    ASSERT_TRUE(tapRow("设置"));
    auto settings = std::dynamic_pointer_cast<zt::SettingViewController>(top());
    ASSERT_NE(settings, nullptr);
    // The settings screen is pushed with the tab bar kept.
    EXPECT_FALSE(settings->hidesBottomBarWhenPushed) << "the only screen that keeps the tab bar";
}

// Each case pairs a row with a check of the screen it should push. Going back after each row lets
// every tap start from the tab's root.
TEST_F(MineTabTest, LoggedInEveryRowOpensItsScreenWithTheTabBarHidden) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    showTab();
    const struct {
        const char* row;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
    } cases[] = {
        {"我的好友", [](auto s) { auto p = std::dynamic_pointer_cast<Probe>(s); return p && p->name == "friends"; }},
        {"我的账户", [](auto s) { return std::dynamic_pointer_cast<zt::MyUserAccountViewController>(s) != nullptr; }},
        {"我的交易", [](auto s) { return std::dynamic_pointer_cast<zt::MyTradeViewController>(s) != nullptr; }},
        {"用户中心", [](auto s) { auto p = std::dynamic_pointer_cast<Probe>(s); return p && p->name == "userCenter"; }},
        {"修改密码", [](auto s) { auto p = std::dynamic_pointer_cast<Probe>(s); return p && p->name == "password"; }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(tapRow(c.row)) << c.row;
        EXPECT_TRUE(c.opened(top())) << c.row;
        EXPECT_TRUE(top()->hidesBottomBarWhenPushed) << c.row;
        back();
    }
}

// The header button presents the login screen over the tab bar controller. After the phone and
// password are typed and sent, the test waits until that screen has gone. The header then shows
// the user's name, and a second tap on it presents nothing.
TEST_F(MineTabTest, LoggingInFromTheHeaderShowsTheNameAndTheButtonThenDoesNothing) {
    showTab();
    ASSERT_TRUE(f.h().tap(*screen()->headerView()->loginOrEnd()));
    auto login = std::dynamic_pointer_cast<zt::LoginViewController>(tabs->presentedViewController());
    ASSERT_NE(login, nullptr);
    f.h().advance(0.5);
    const auto user = fixture::verifiedUser();
    ASSERT_TRUE(f.h().tap(*login->logInView()->userNameTF()));
    ASSERT_TRUE(f.h().type(user.phone));
    ASSERT_TRUE(f.h().tap(*login->logInView()->passwordTF()));
    ASSERT_TRUE(f.h().type(user.password));
    ASSERT_TRUE(f.h().tap(*login->logInView()->logOnBtn()));
    ASSERT_TRUE(f.waitUntil([&] { return !tabs->presentedViewController(); }, 20, true));
    f.h().runUntilIdle();
    EXPECT_EQ(headerTitle(), "张伟");

    ASSERT_TRUE(f.h().tap(*screen()->headerView()->loginOrEnd()));
    f.h().runUntilIdle();
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
}

// The unverified sample user has no name, so the header shows the phone number.
TEST_F(MineTabTest, AUserWithoutANameIsShownByHisPhone) {
    ASSERT_TRUE(f.logIn(fixture::unverifiedUser()));
    showTab();
    EXPECT_EQ(headerTitle(), fixture::unverifiedUser().phone);
}

// The request count is taken before log-out, to show that log-out itself sends nothing.
TEST_F(MineTabTest, LogOutAsksFirstThenClearsTheUserAndTheStoredCredentials) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    ASSERT_TRUE(zt::StoredCredentials::read().isComplete());
    showTab();
    const std::size_t requestsBefore = f.gateway().received().size();

    ASSERT_TRUE(tapRow("退出登陆"));
    auto alert = screen()->logOutAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "确定退出？");
    EXPECT_EQ(alert->cancelButtonIndex(), 0) << "\"确定\" is the cancel button, on the left";
    // "取消" closes the question and leaves the user logged in, with the name still in the header.
    ASSERT_TRUE(f.tapText("取消"));
    f.h().advance(0.5);
    EXPECT_TRUE(f.app->loginBool);
    EXPECT_EQ(headerTitle(), "张伟");

    ASSERT_TRUE(tapRow("退出登陆"));
    ASSERT_NE(screen()->logOutAlert(), nullptr);
    // "确定" logs out. The flag and the user id are cleared, the header shows the login text again,
    // and the stored password is removed. A later start therefore cannot log in by itself.
    ASSERT_TRUE(f.tapText("确定"));
    f.h().advance(0.5);
    EXPECT_FALSE(f.app->loginBool);
    EXPECT_FALSE(f.app->loginUser->user_id.has_value());
    EXPECT_EQ(headerTitle(), "登录/注册");
    const auto stored = zt::StoredCredentials::read();
    EXPECT_FALSE(stored.isComplete()) << "the next start does not log in";
    EXPECT_FALSE(stored.password.has_value());
    EXPECT_EQ(f.gateway().received().size(), requestsBefore) << "log-out sends nothing";

    // After log-out, a row that needs a user asks to log in first again.
    ASSERT_TRUE(tapRow("我的账户"));
    EXPECT_TRUE(toastShows(MyViewController::loginFirstMessage));
}

}  // namespace
