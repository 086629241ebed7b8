// The friend picker against the sandbox gateway: its rows, the toggles, and "发送" from nobody
// chosen to an invitation that reaches the friend's "亲友助力" tab; one press per invitation; and
// refusals and failures told in toasts.
#include "friends/FriendViewController.h"
#include "friends/invite/ZhuliFriendCell.h"
#include "friends/invite/ZhuliFriendViewController.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "sandbox/TestSwitch.h"
#include "tests/friends/support/InviteHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zt::ZhuliFriendViewController;
namespace svc = zt::services;

class ZhuliScreenTest : public ::testing::Test {
protected:
    // Same setup as the share screen's tests.
    explicit ZhuliScreenTest(fixture::Options options = {}) : f(options) {}

    void SetUp() override {
        ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
        f.showTabBar();
        project = invite_test::projectInStatus(f, "3");
    }

    std::shared_ptr<ZhuliFriendViewController> open() {
        // Built directly with a copy of the project, rather than through a route.
        auto screen = std::make_shared<ZhuliFriendViewController>();
        screen->crowdInfomodel = std::make_shared<const zt::CrowdDetailInfoModel>(project);
        f.push(screen);
        f.h().runUntilIdle();
        // Waits for the first page of friends to finish loading before the screen is used.
        EXPECT_TRUE(f.waitUntil([&] { return !screen->picker().loading(); }, 20, true));
        f.h().advance(1);  // past the pull-down's bounce
        return screen;
    }
    std::shared_ptr<zt::ZhuliFriendCell> row(ZhuliFriendViewController& screen, int index) {
        screen.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<zt::ZhuliFriendCell>(
            screen.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }
    // Looks a friend up by id, because the row order comes from the sandbox. Returns -1 when the
    // friend is not listed.
    int rowOf(ZhuliFriendViewController& screen, const std::string& id) {
        const auto& rows = screen.picker().datalist();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].friend_userid == std::optional<std::string>(id)) return int(i);
        }
        return -1;
    }
    // Taps the row's support button, the control that marks a friend.
    void toggle(ZhuliFriendViewController& screen, int index) {
        auto cell = row(screen, index);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(f.h().tap(*cell->supportBtn()));
        f.h().runUntilIdle();
    }
    void pressSend(ZhuliFriendViewController& screen) {
        ASSERT_NE(screen.sendItem(), nullptr);
        // Triggers the bar item directly, the way a tap would.
        screen.sendItem()->trigger();
        f.h().runUntilIdle();
    }
    bool waitForToast(ZhuliFriendViewController& screen, const std::string& text) {
        return f.waitUntil(
            [&] {
                // Only HUD boxes inside this screen's view count as a toast.
                for (const auto& box : ui::ProgressHud::boxesInView(*screen.view())) {
                    if (box->labelText() == text) return true;
                }
                return false;
            },
            20, true);
    }
    bool progressShown(ZhuliFriendViewController& screen) {
        // The indicator counts as shown only while it is attached to this screen's own view.
        return screen.indicatorView && screen.indicatorView->superviewPtr() == screen.view().get();
    }

    fixture::ScreenFixture f;
    zt::CrowdDetailInfoModel project;
};

class ZhuliScreenNarrowTest : public ZhuliScreenTest {
protected:
    ZhuliScreenNarrowTest() : ZhuliScreenTest({.device = ui::DeviceProfile::phone320x568}) {}
};

TEST_F(ZhuliScreenNarrowTest, ListsTheFriendsInRowsLaidOutFromTheScreenWidth) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "我的好友");
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title(), "发送");
    // The verified sample user has 18 friends, all on one page.
    EXPECT_EQ(screen->picker().datalist().size(), 18u);
    // The table fills the screen below the 64-point top bars: 568 − 64 = 504.
    EXPECT_EQ(screen->tableView()->frame(), (gfx::Rect{0, 0, 320, 568 - 64}));

    auto cell = row(*screen, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->frame().height(), 80);
    EXPECT_EQ(cell->headerPhotoImageView()->frame(), (gfx::Rect{15, 15, 50, 50}));
    EXPECT_EQ(cell->headerPhotoImageView()->cornerRadius(), 25);
    EXPECT_EQ(cell->nameLabel()->frame(), (gfx::Rect{80, 25, 120, 30}));
    // The 30-point button ends at 286, which leaves 34 points to the 320-point edge.
    EXPECT_EQ(cell->supportBtn()->frame(), (gfx::Rect{256, 25, 30, 30}));
    EXPECT_FALSE(cell->supportBtn()->isSelected());

    // The friend without a nickname shows as his phone number.
    const int noName = rowOf(*screen, "30000010");
    ASSERT_GE(noName, 0);
    // Scrolled into view so the table builds a cell for that row.
    screen->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(noName, 0), ui::TableViewScrollPosition::top,
                                                false);
    auto plain = row(*screen, noName);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->nameLabel()->text(), "13600000310");
}

TEST_F(ZhuliScreenTest, SendWithNobodyChosenSaysSoAndSendsNothing) {
    auto screen = open();
    toggle(*screen, 0);
    toggle(*screen, 0);  // marked and unmarked again
    pressSend(*screen);
    EXPECT_TRUE(waitForToast(*screen, "请选择好友！"));
    // The empty selection is caught before any request leaves the screen.
    EXPECT_EQ(invite_test::received(f, svc::invitecredit), 0);
}

TEST_F(ZhuliScreenTest, AnInvitationReachesTheFriendsHelpTabOfTheFriend) {
    // Made friends before opening, so the new friend is in the first load.
    invite_test::befriend(f, invite_test::kVerifiedId, invite_test::kUnverifiedId);
    auto screen = open();
    const int other = rowOf(*screen, invite_test::kUnverifiedId);
    ASSERT_EQ(other, 0) << "the newest friend comes first";
    toggle(*screen, other);
    EXPECT_TRUE(row(*screen, other)->supportBtn()->isSelected());
    pressSend(*screen);
    ASSERT_TRUE(waitForToast(*screen, "发送成功！"));
    EXPECT_FALSE(progressShown(*screen));
    EXPECT_TRUE(row(*screen, other)->supportBtn()->isSelected()) << "the toggles stay";

    // Sending the same invitation again asks nothing more of the friend.
    f.h().advance(2);
    pressSend(*screen);
    ASSERT_TRUE(f.waitUntil([&] { return !screen->sending(); }));
    // Both presses reached the gateway, but the friend's list holds only the sample request and
    // one invitation, so the repeat added no entry.
    EXPECT_EQ(invite_test::received(f, svc::invitecredit), 2);
    EXPECT_EQ(invite_test::askedOf(f, invite_test::kUnverifiedId).size(), 2u) << "his sample request and this one";

    // The friend logs in and finds the request in his "亲友助力" tab.
    f.logOut();
    ASSERT_TRUE(f.logIn(fixture::unverifiedUser()));
    auto tabs = f.showTabBar();
    // Tab 2 holds the friends controller whose list 0 shows the invitations received.
    tabs->setSelectedIndex(2);
    f.h().runUntilIdle();
    auto help = std::dynamic_pointer_cast<zt::FriendViewController>(tabs->friendViewController);
    ASSERT_NE(help, nullptr);
    // Two rows are expected: the new invitation, listed first, and the sample request.
    ASSERT_TRUE(f.waitUntil([&] { return !help->lists().loading(0) && help->lists().rows(0).size() == 2; }, 20, true));
    const auto& invitation = help->lists().rows(0)[0];
    EXPECT_EQ(invitation.userid_invite, std::optional<std::string>(invite_test::kVerifiedId));
    EXPECT_EQ(invitation.project_id, project.projectId);
    EXPECT_EQ(invitation.creditAmt, std::optional<std::string>("500.00"));
}

TEST_F(ZhuliScreenTest, SendTakesOnePressUntilTheReply) {
    auto screen = open();
    toggle(*screen, 0);
    toggle(*screen, 1);
    // Delays only the next invitecredit request by 1500, so the send is still under way when the
    // screen is checked.
    f.gateway().setSwitch(svc::invitecredit, sandbox::TestSwitch::delay(1500).forNext(1));
    pressSend(*screen);
    EXPECT_TRUE(screen->sending());
    EXPECT_FALSE(screen->sendItem()->isEnabled());
    EXPECT_TRUE(progressShown(*screen));
    // Calls the handler directly, bypassing the disabled bar item. A single received request
    // proves the screen ignores the second press itself.
    screen->sendClick();  // a second press while the first is under way
    ASSERT_TRUE(waitForToast(*screen, "发送成功！"));
    EXPECT_TRUE(screen->sendItem()->isEnabled());
    EXPECT_EQ(invite_test::received(f, svc::invitecredit), 1);
}

TEST_F(ZhuliScreenTest, RefusalsAndFailuresAreToldAndChangeNothing) {
    auto screen = open();
    // Row 2 is marked once and must stay marked through every failure.
    toggle(*screen, 2);
    struct Case {
        sandbox::TestSwitch what;
        const char* toast;
    };
    const Case cases[] = {
        {sandbox::TestSwitch::refuse("系统繁忙"), "系统繁忙"},
        // Every time: the client tries a dropped connection again once.
        {sandbox::TestSwitch::drop(), "网络连接失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        f.gateway().setSwitch(svc::invitecredit, c.what);
        pressSend(*screen);
        ASSERT_TRUE(waitForToast(*screen, c.toast));
        EXPECT_FALSE(progressShown(*screen));
        EXPECT_TRUE(screen->sendItem()->isEnabled());
        EXPECT_TRUE(row(*screen, 2)->supportBtn()->isSelected());
        // Each case clears its switch and lets 2 units of the clock pass before the next send.
        f.gateway().clearSwitch(svc::invitecredit);
        f.h().advance(2);
    }

    // A refused list keeps its rows and their toggles.
    f.gateway().setSwitch(svc::myfriendslist, sandbox::TestSwitch::refuse("列表繁忙").forNext(1));
    screen->headerRereshing();
    ASSERT_TRUE(waitForToast(*screen, "列表繁忙"));
    EXPECT_EQ(screen->picker().datalist().size(), 18u);
    EXPECT_EQ(screen->picker().pickedIds().size(), 1u);
}

}  // namespace
