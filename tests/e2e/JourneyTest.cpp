// Two users' journey through the whole program against the in-process sandbox, by taps and typing,
// each step checking what the user sees: a new user registers with an SMS code, skips real-name,
// browses the home list and a project, meets real-name when he supports, verifies, supports and
// pays (the scripted sheet says "success", the processor's notification comes as the processor
// sends it), sees the holding and his account; the sample user and he become friends through a
// request; he invites the sample user to help on the project, who confirms the guarantee, which
// both then see in their lists; last a password change, a log-out and a log-in with the new one.
#include "account/wallet/WithdrawalView.h"
#include "account/wallet/WithdrawalViewController.h"
#include "app/Routes.h"
#include "app/ZQTabBarController.h"
#include "friends/FriendViewController.h"
#include "friends/add/FindFriendViewCell.h"
#include "friends/help/FriendTableViewCell.h"
#include "friends/help/RecordTableViewCell.h"
#include "friends/invite/ZhuliFriendCell.h"
#include "friends/list/FriendAgreeViewCell.h"
#include "friends/list/MyFriendViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/kits/PaymentKit.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "program/fixture/ScreenFixture.h"
#include "projects/home/HomeTableViewCell.h"
#include "signin/LoginViewController.h"
#include "signin/realname/RealAuthenViewController.h"
#include "support/GoPayViewController.h"
#include "support/SureSpurtViewController.h"
#include "support/pay/SurePayView.h"
#include "support/spurt/SureSpurtView.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>

namespace {

// The new user; the sample user he befriends is the verified one.
constexpr const char* kPhone = "13900002701";
constexpr const char* kPassword = "journey01";
constexpr const char* kNewPassword = "journey02";
constexpr const char* kName = "李雷";
// Friends find and list each other by nickname: the sandbox names a new user "桐友" and the last
// four digits of his phone.
constexpr const char* kNickname = "桐友2701";
constexpr const char* kIdNumber = "11010519900307304X";
constexpr const char* kCard = "6222021002030405067";
// How the sample user is named in friends' lists (his nickname).
constexpr const char* kSampleName = "桐友0001";
// Guarantees name the users by their verified names.
constexpr const char* kSampleRealName = "张伟";
// A guarantee is the credit of one share.
constexpr const char* kGuarantee = "500.00 ¥";

// Each step is a helper; a fatal failure or a skip in it ends the story there.
#define STEP(call)                        \
    do {                                  \
        ASSERT_NO_FATAL_FAILURE(call);    \
        if (IsSkipped()) return;          \
    } while (false)

class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        kits::PaymentKit::setShared(kit);
        kit->timing = kits::ScriptedPaymentKit::Timing::onTap;
        f.showTabBar();
    }
    void TearDown() override { kits::PaymentKit::setShared(nullptr); }

    // --- What the user sees and does ---

    std::string screenDump() {
        std::string all;
        for (const auto& t : f.texts()) all += "[" + t + "] ";
        return all;
    }
    void see(std::string_view text, double seconds = 10) {
        ASSERT_TRUE(f.waitForText(text, seconds)) << "not on screen: " << text << "\nshown: " << screenDump();
    }
    // A screen that slides in, or a list that springs back after a refresh, takes the touch only
    // once it is in place: the finger waits a moment, as a person's does. What the tap brings is
    // looked for by see(), which moves the clock while it waits (a toast stays a second).
    void tap(std::string_view text) {
        see(text);
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_TRUE(f.tapText(text)) << text;
        f.h().runUntilIdle();
    }
    void tapView(const std::shared_ptr<ui::View>& view, std::string_view what) {
        ASSERT_TRUE(view) << what << " not found; shown: " << screenDump();
        ASSERT_NO_FATAL_FAILURE(settle());
        ASSERT_TRUE(f.h().tap(*view)) << what;
        f.h().runUntilIdle();
    }
    // The finger's moment, then a wait (on the clock and for the gateway) until no list is moving
    // or waiting for the page its pull-down asked for: that page's reply springs the list back, and
    // a list moving under the finger takes a touch only as a stop, so a slow reply would steal it.
    void settle() {
        f.h().advance(1);
        const bool settled = f.waitUntil(
            [&] { return !f.h().find<ui::ScrollView>([](ui::ScrollView& list) { return !movements(list).empty(); }); }, 10,
            true);
        ASSERT_TRUE(settled) << "lists still moving or waiting after 10 s:" << movingLists() << "\nshown: " << screenDump();
    }
    // What keeps the list from taking a touch: empty when nothing does.
    static std::string movements(const ui::ScrollView& list) {
        std::string what;
        if (list.isScrollAnimating()) what += " scrolling to an offset;";
        if (list.isDecelerating()) what += " decelerating;";
        if (const auto header = ui::RefreshHeader::attachedTo(list); header && header->isRefreshing())
            what += " its pull-down waiting for its page;";
        if (const auto footer = ui::RefreshFooter::attachedTo(list); footer && footer->isRefreshing())
            what += " its footer waiting for the next page;";
        return what;
    }
    // Each list in the window that is still moving or waiting: its kind, where it is and why.
    std::string movingLists() {
        std::ostringstream out;
        f.h().find<ui::ScrollView>([&](ui::ScrollView& list) {
            if (const std::string what = movements(list); !what.empty()) {
                const gfx::Rect r = list.convertRectTo(list.bounds(), nullptr);
                out << "\n  " << typeName(list) << " at (" << r.origin.x << ", " << r.origin.y << ") " << r.size.width
                    << "x" << r.size.height << ":" << what;
            }
            return false;
        });
        return out.str();
    }
    static std::string typeName(const ui::View& view) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(view).name(), nullptr, nullptr, &status);
        std::string out = status == 0 && name ? name : typeid(view).name();
        std::free(name);
        return out;
    }
    // Drags the screen up, as a finger does, until the text comes into sight.
    void scrollToSee(std::string_view text) {
        const gfx::Size size = f.h().size();
        for (int i = 0; i < 8 && !f.showsText(text); ++i) {
            f.h().drag({size.width / 2, size.height * 0.7}, {size.width / 2, size.height * 0.35}, 10, 0.5);
            f.h().advance(1);
        }
        see(text);
    }
    // Taps the field (found by its placeholder while empty), types key by key and puts the
    // keyboard away.
    void typeInto(std::string_view placeholder, std::string_view text) {
        ASSERT_NO_FATAL_FAILURE(tap(placeholder));
        ASSERT_TRUE(f.h().type(text)) << "typing into " << placeholder;
        f.window().endEditing(true);
        f.h().runUntilIdle();
    }
    void openTab(std::string_view title) {
        auto button =
            f.h().find<ui::TabBarButton>([&](ui::TabBarButton& b) { return b.titleLabel()->text() == title; });
        tapView(button, title);
    }
    void tapSegment(ui::SegmentedControl& control, int index) {
        const gfx::Rect r = control.convertRectTo(control.bounds(), nullptr);
        const double w = r.size.width / control.numberOfSegments();
        f.h().tapAt({r.minX() + w * (index + 0.5), r.midY()});
        settle();
    }
    // The row of a list that shows the name; null when none is in the window.
    template <class Cell>
    std::shared_ptr<Cell> rowShowing(const std::string& name) {
        f.window().layoutIfNeeded();
        return f.h().find<Cell>([&](Cell& c) { return c.nameLabel()->text() == name; });
    }
    std::string smsCodeFor(const std::string& phone) {
        std::string code;
        const std::regex pattern("sandbox sms to " + phone + ": .*?([0-9]{6})");
        f.waitUntil([&] {
            for (const auto& line : f.logLines()) {
                std::smatch m;
                if (std::regex_search(line, m, pattern)) code = m[1];
            }
            return !code.empty();
        });
        return code;
    }
    template <class Screen>
    std::shared_ptr<Screen> topOfStack() {
        settle();
        return std::dynamic_pointer_cast<Screen>(f.selectedStack()->topViewController());
    }
    // The screen at the top of what is presented over the tab bar.
    template <class Screen>
    std::shared_ptr<Screen> topPresented() {
        std::shared_ptr<ui::ViewController> top = f.app->rootViewController;
        while (top && top->presentedViewController()) top = top->presentedViewController();
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(top)) top = stack->topViewController();
        return std::dynamic_pointer_cast<Screen>(top);
    }
    void skipUnless(bool has, std::string_view screen) {
        if (!has) GTEST_SKIP() << "the journey stops here: the " << screen << " screen has not landed";
    }

    // --- The story's steps ---

    void registerWithAnSmsCode() {
        openTab("我的");
        tap("登录/注册");
        tap("快速注册");
        typeInto("请输入手机号", kPhone);
        tap("获取验证码");
        const std::string code = smsCodeFor(kPhone);
        ASSERT_EQ(code.size(), 6u) << "no code in the sandbox's messages";
        typeInto("请输入验证码", code);
        typeInto("请输入6-20位密码", kPassword);
        typeInto("请再次输入密码", kPassword);
        f.h().advance(2);  // the typing's toasts go
        tap("我已经看过并同意vuve");
        auto submit = f.h().buttonWithTitle("注册");
        tapView(submit, "注册");
        see("实名认证");
    }

    void skipRealNameAndLogIn() {
        tap("跳过");
        see("快速注册");
        logInOnTheLoginScreen(kPhone, kPassword);
        see(kPhone);  // the "我的" header names the user by his phone
    }

    void logInOnTheLoginScreen(const std::string& phone, const std::string& password) {
        typeInto("用户名/手机号", phone);
        typeInto("密码", password);
        auto button = f.h().buttonWithTitle("登录");
        tapView(button, "登录");
        ASSERT_TRUE(f.waitUntil([&] { return f.app->loginBool; }, 20, true)) << screenDump();
        settle();
    }

    // The first open project of the home list, by its name.
    void browseHomeAndOpenAProject() {
        openTab("紫桐");  // the home screen names its tab when it loads
        ASSERT_TRUE(f.waitUntil([&] { return !projectName.empty() || (projectName = firstOpenProject()).size(); }))
            << screenDump();
        skipUnless(zt::routes::detailsViewController.has(), "project detail");
        tap(projectName);
        see("进行中");
        scrollToSee("我要支持");
        see("找亲友");
    }
    std::string firstOpenProject();

    void supportMeetsRealNameAndVerifies() {
        tap("我要支持");
        see("实名认证");
        auto real = topPresented<zt::RealAuthenViewController>();
        ASSERT_TRUE(real);
        typeInto("  用户姓名", kName);
        typeInto("  身份证号", kIdNumber);
        typeInto("  提现银行卡号", kCard);
        ASSERT_TRUE(f.waitUntil([&] { return !real->bankMuArray.empty(); }));
        tap("选择发卡行");
        ASSERT_FALSE(real->bankButtons().empty());
        tapView(real->bankButtons().front(), "the first bank");
        tap("提交");
        ASSERT_TRUE(f.waitUntil([&] { return f.app->loginUser->userStatus == std::optional<std::string>("1"); }, 20,
                                true));
        see("去支付");
    }

    void supportWithSharesAndPay() {
        auto support = topOfStack<zt::SureSpurtViewController>();
        ASSERT_TRUE(support);
        see(projectName);
        tapView(support->sureView()->addCopiesBtn(), "plus one share");
        see("2");
        tap("去支付");
        see("支付金额：10000.00¥");
        auto pay = topOfStack<zt::GoPayViewController>();
        ASSERT_TRUE(pay);
        tapView(pay->payView()->agreeBtn(), "the rules box");
        tap("确认支付");
        ASSERT_TRUE(f.waitUntil([&] { return !kit->presented.empty(); }, 20, true)) << screenDump();
        ASSERT_TRUE(processorNotifies("SUCCESS"));
        ASSERT_TRUE(kit->tap());
        see("支付成功！");
        ASSERT_TRUE(f.waitUntil([&] { return f.selectedStack()->viewControllers().size() == 1; }, 10, true))
            << "the payment ends at the root of its tab";
        see(projectName);
    }

    // The processor's notification of the order the sheet was handed, posted to its "notify_url".
    bool processorNotifies(const std::string& outcome) {
        const auto trader = kit->presented.back();
        const std::string url = trader.at("notify_url");
        const auto pathAt = url.find('/', std::string("http://").size());
        httplib::Client client(url.substr(0, pathAt));
        const std::map<std::string, std::string> fields{{"no_order", trader.at("no_order")},
                                                        {"money_order", trader.at("money_order")},
                                                        {"result_pay", outcome}};
        httplib::Params form(fields.begin(), fields.end());
        form.emplace("sign", kits::PaymentKit::notificationSignature(fields, fnd::Settings::current().paymentKitKey));
        auto answer = client.Post(url.substr(pathAt), form);
        return answer && answer->status == 200 && answer->body.find("0000") != std::string::npos;
    }

    void seeTheHoldingAndTheAccount() {
        openTab("我的众筹");
        see(projectName);
        see("认筹份数：2份");
        see("认筹本金：10000￥");
        openTab("我的");
        tap("我的账户");
        see("账户资产");
        see("助力资产");
        see("可提现金额");
        see("我的收益");
        // What he paid is among his assets: 2 shares of 5000.00.
        see("¥10000.00");
        ASSERT_TRUE(f.waitUntil([&] { return !f.showsText("正在加载"); }, 10, true)) << screenDump();
        backToRoot();
    }

    // The sample user draws part of his withdrawable balance (see the note in the test).
    void withdrawPartOfTheBalance() {
        openTab("我的");
        tap("我的账户");
        see("¥1200.00");
        tap("提现");
        auto withdrawal = topOfStack<zt::WithdrawalViewController>();
        ASSERT_TRUE(withdrawal);
        see("可提现金额：¥1200.00");
        ASSERT_TRUE(f.h().type("200")) << "the amount field has the keyboard when the screen comes";
        see("可提现金额：¥1000.00");
        tapView(withdrawal->drawaView()->drawalMoneyBtn(), "提现");
        see("提现成功！");
        see("¥1000.00");  // back on the account, asked again
        backToRoot();
    }

    void askTheSampleUserToBeAFriend() {
        skipUnless(zt::routes::MyFriendViewController.has(), "friends list");
        openTab("我的");
        tap("我的好友");
        auto friends = topOfStack<zt::MyFriendViewController>();
        ASSERT_TRUE(friends);
        tapView(friends->navigationItem()->rightBarButtonItem()->customView(), "添加好友");
        typeInto("姓名、手机号", fixture::verifiedUser().phone);
        tap("搜索");
        see(kSampleName);
        auto row = rowShowing<zt::FindFriendViewCell>(kSampleName);
        ASSERT_TRUE(row);
        tapView(row->addFriendBtn(), "添加好友");
        see("已发送");
        backToRoot();
    }

    void agreeToTheRequest() {
        openTab("我的");
        tap("我的好友");
        auto friends = topOfStack<zt::MyFriendViewController>();
        ASSERT_TRUE(friends);
        tapSegment(*friends->segmentedControl(), 1);  // "好友请求"
        see(kNickname);
        auto row = rowShowing<zt::FriendAgreeViewCell>(kNickname);
        ASSERT_TRUE(row);
        tapView(row->addFriendBtn(), "同意");
        see("添加成功");
        tapSegment(*friends->segmentedControl(), 0);  // "好友列表"
        see(kNickname);
        backToRoot();
    }

    void inviteTheFriendToHelp() {
        openTab("紫桐");
        tap(projectName);
        see("进行中");
        scrollToSee("找亲友");
        skipUnless(zt::routes::ShareViewController.has(), "invitation");
        tap("找亲友");
        tap("找已有好友");
        see(kSampleName);
        auto row = rowShowing<zt::ZhuliFriendCell>(kSampleName);
        ASSERT_TRUE(row);
        tapView(row->supportBtn(), "ask him for support");
        tap("发送");
        see("发送成功！");
        backToRoot();
    }

    void confirmTheGuarantee() {
        openTab("亲友助力");
        see(kName);
        see(kGuarantee);
        auto row = rowShowing<zt::FriendTableViewCell>(kName);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->moneyLabel()->text(), kGuarantee);
        tapView(row, "the request");
        see("支持成功！");
        EXPECT_FALSE(rowShowing<zt::FriendTableViewCell>(kName)) << "the request has left the list";
        auto tab = topOfStack<zt::FriendViewController>();
        ASSERT_TRUE(tab);
        tapSegment(*tab->segmentedControl(), 1);  // "我已支持"
        auto given = rowShowing<zt::RecordTableViewCell>(kName);
        ASSERT_TRUE(given) << screenDump();
        EXPECT_EQ(given->moneyLabel()->text(), kGuarantee);
    }

    void seeTheGuaranteeReceived() {
        openTab("亲友助力");
        auto tab = topOfStack<zt::FriendViewController>();
        ASSERT_TRUE(tab);
        tapSegment(*tab->segmentedControl(), 2);  // "支持我的"
        see(kSampleRealName);
        auto received = rowShowing<zt::RecordTableViewCell>(kSampleRealName);
        ASSERT_TRUE(received) << screenDump();
        EXPECT_EQ(received->moneyLabel()->text(), kGuarantee);
    }

    void changeThePassword() {
        skipUnless(zt::routes::AlterPasswordViewController.has(), "password change");
        openTab("我的");
        tap("修改密码");
        typeInto(" 请输入原始密码", kPassword);
        typeInto(" 请输入新密码", kNewPassword);
        typeInto(" 再次输入密码", kNewPassword);
        tap("提交");
        see("修改成功！");
        ASSERT_TRUE(f.waitUntil([&] { return f.selectedStack()->viewControllers().size() == 1; }, 10, true));
    }

    void logOutAndInWithTheNewPassword() {
        tap("退出登陆");
        see("确定退出？");
        tap("确定");
        see("登录/注册");
        tap("登录/注册");
        // The old password no longer opens the account.
        typeInto("用户名/手机号", kPhone);
        typeInto("密码", kPassword);
        tapView(f.h().buttonWithTitle("登录"), "登录");
        see("手机号或密码错误");
        EXPECT_FALSE(f.app->loginBool);
        auto login = topPresented<zt::LoginViewController>();
        ASSERT_TRUE(login);
        tapView(login->logInView()->passwordTF(), "the password field");
        f.h().pressDelete(int(std::string_view(kPassword).size()));
        ASSERT_TRUE(f.h().type(kNewPassword));
        f.window().endEditing(true);
        tapView(f.h().buttonWithTitle("登录"), "登录");
        ASSERT_TRUE(f.waitUntil([&] { return f.app->loginBool; }, 20, true)) << screenDump();
        see(kName);  // the header names the verified user
    }

    // Another user takes the phone: the fixture logs him in as the login screen would.
    void switchTo(const fixture::User& user) {
        backToRoot();
        f.logOut();
        ASSERT_TRUE(f.logIn(user)) << user.phone;
        settle();
    }
    // Every tab back at its first screen, as the back buttons would leave it.
    void backToRoot() {
        for (std::size_t i = 0; i < 4; ++i) {
            auto stack = std::dynamic_pointer_cast<ui::NavigationController>(
                f.app->rootViewController->viewControllers()[i]);
            if (stack && stack->viewControllers().size() > 1) stack->popToRootViewController(false);
        }
        settle();
    }

    fixture::ScreenFixture f;
    std::shared_ptr<kits::ScriptedPaymentKit> kit = std::make_shared<kits::ScriptedPaymentKit>();
    std::string projectName;
};

// The name on the first row of the home list that shows a project in progress (the list puts
// them first).
std::string JourneyTest::firstOpenProject() {
    f.window().layoutIfNeeded();
    auto row = f.h().find<zt::HomeTableViewCell>(
        [](zt::HomeTableViewCell& c) { return c.model() && c.model()->status == std::optional<std::string>("3"); });
    return row ? row->titleLabel()->text() : std::string();
}

TEST_F(JourneyTest, TwoUsersFromRegistrationToANewPassword) {
    STEP(registerWithAnSmsCode());
    STEP(skipRealNameAndLogIn());
    STEP(browseHomeAndOpenAProject());
    STEP(supportMeetsRealNameAndVerifies());
    STEP(supportWithSharesAndPay());
    STEP(seeTheHoldingAndTheAccount());

    STEP(askTheSampleUserToBeAFriend());
    STEP(switchTo(fixture::verifiedUser()));
    STEP(agreeToTheRequest());
    // Money paid into a project is not withdrawable (only what projects pay back is, and the
    // sandbox's withdrawable balances are sample data), so the withdrawal is the sample user's.
    STEP(withdrawPartOfTheBalance());

    STEP(switchTo({kPhone, kPassword}));
    STEP(inviteTheFriendToHelp());
    STEP(switchTo(fixture::verifiedUser()));
    STEP(confirmTheGuarantee());
    STEP(switchTo({kPhone, kPassword}));
    STEP(seeTheGuaranteeReceived());

    STEP(changeThePassword());
    STEP(logOutAndInWithTheNewPassword());
}

}  // namespace
