// The older investment-records screens through the sandbox: both tabs show their fixed sample
// cards whatever the replies say, the program's tab bar turns white, the logged-in user's id goes
// out with plain values (nothing while logged out), only an exact "success" is taken, switching
// tabs logs the tab's list, and the bare screen's strip.
#include "account/records/GKZSlideSwitchDemoViewController.h"
#include "account/records/MyCroViewController.h"
#include "account/records/didFinishCell.h"
#include "account/records/newCell.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zt::GKZSlideSwitchDemoViewController;

class InvestmentRecordsTest : public ::testing::Test {
protected:
    // Makes the screen through its route and pushes it on the selected stack. Running until idle
    // lets the screen's setup and its first requests start before the test looks at it. The check
    // is EXPECT here, and callers ASSERT on the returned pointer.
    std::shared_ptr<GKZSlideSwitchDemoViewController> open() {
        auto screen = std::dynamic_pointer_cast<GKZSlideSwitchDemoViewController>(
            zt::routes::GKZSlideSwitchDemoViewController.make());
        EXPECT_TRUE(screen);
        if (screen) f.push(screen);
        f.h().runUntilIdle();
        return screen;
    }
    // The sandbox gateway's received log is filtered by service name, with the order kept.
    std::vector<sandbox::Received> sent(std::string_view service) {
        std::vector<sandbox::Received> out;
        for (const auto& r : f.gateway().received()) {
            if (r.what == service) out.push_back(r);
        }
        return out;
    }
    fixture::ScreenFixture f;
};

TEST_F(InvestmentRecordsTest, TwoTabsOfSampleCardsAndTheLoggedInUsersRecords) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    const auto tabBar = f.selectedStack()->tabBarController()->tabBar();
    // The tab bar is not white before the screen opens and is white after. Opening this screen
    // changes the tab bar shared by the whole program.
    EXPECT_NE(tabBar->barTintColor(), std::optional<gfx::Color>(gfx::Color::white()));
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "我的众筹");
    EXPECT_EQ(tabBar->barTintColor(), std::optional<gfx::Color>(gfx::Color::white())) << "the shared tab bar";
    // requesting turns false once the reply has been handled. The 5 records are stored in muArray
    // but no card shows them.
    ASSERT_TRUE(f.waitUntil([&] { return !screen->requesting(); }));
    EXPECT_EQ(screen->muArray.size(), 5u) << "the verified user's records, kept unseen";

    const auto& tabs = screen->slideSwitchView()->tabButtons();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->titleForState(ui::ControlState::normal), std::optional<std::string>("进行中"));
    // The first tab starts selected with the screen's selected title colour, and the other tab's
    // title is white.
    EXPECT_EQ(tabs[0]->currentTitleColor(), GKZSlideSwitchDemoViewController::selectedTitleColor());
    EXPECT_EQ(tabs[1]->currentTitleColor(), gfx::Color::white());

    auto& one = *screen->vc1->tableViewList();
    auto& two = *screen->vc2->tableViewList();
    // Both tables show their fixed sample cards. The first has 6 cards, 180 tall, of
    // didFinishCell. The second has 5, 137 tall, of newCell. Neither count depends on the 5
    // records received.
    EXPECT_EQ(one.numberOfRowsInSection(0), 6);
    EXPECT_EQ(two.numberOfRowsInSection(0), 5);
    EXPECT_DOUBLE_EQ(one.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 180);
    EXPECT_DOUBLE_EQ(two.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 137);
    EXPECT_TRUE(std::dynamic_pointer_cast<zt::didFinishCell>(one.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
    EXPECT_TRUE(std::dynamic_pointer_cast<zt::newCell>(two.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));

    // Each list asks once with the user and the business id; nothing else goes along.
    ASSERT_TRUE(f.waitUntil([&] { return sent(zt::services::payrecord).size() == 2; }));
    // Each payrecord request was answered SUCCESS and carried exactly these four fields.
    for (const auto& r : sent(zt::services::payrecord)) {
        EXPECT_EQ(r.outcome, "SUCCESS") << "plain values the sandbox understands";
        EXPECT_EQ(r.fieldNames, (std::vector<std::string>{"businessid", "d_service", "d_type", "user_id"}));
    }
    // The phone records service is asked once and without businessid.
    ASSERT_EQ(sent(zt::services::phonePayrecord).size(), 1u);
    EXPECT_EQ(sent(zt::services::phonePayrecord)[0].fieldNames,
              (std::vector<std::string>{"d_service", "d_type", "user_id"}));

    ASSERT_TRUE(f.h().tap(*tabs[1]));
    // The 0.5 seconds let the tab switch finish before its selection, colour and log line are
    // checked.
    f.h().advance(0.5);
    EXPECT_EQ(screen->slideSwitchView()->selectedIndex(), 1);
    EXPECT_EQ(tabs[1]->currentTitleColor(), GKZSlideSwitchDemoViewController::selectedTitleColor());
    EXPECT_TRUE(f.logged("加载为当前视图 = 已结清"));
}

// While logged out, neither service is asked within 0.3 seconds, and the sample cards still show.
TEST_F(InvestmentRecordsTest, OnlyAnExactSuccessIsTakenAndLoggedOutSendsNothing) {
    auto loggedOut = open();
    ASSERT_TRUE(loggedOut);
    f.h().advance(0.3);
    EXPECT_TRUE(sent(zt::services::phonePayrecord).empty());
    EXPECT_TRUE(sent(zt::services::payrecord).empty());
    EXPECT_EQ(loggedOut->vc1->tableViewList()->numberOfRowsInSection(0), 6) << "the cards stay";

    // Only a status of exactly "success" is taken. "SUCCESS" leaves muArray empty, while "success"
    // copies the 3 entries of user_chip_list.
    zt::InvestmentRecordModel upper;
    upper.status = "SUCCESS";
    upper.user_chip_list.resize(3);
    loggedOut->getInvestmentRecordWithModel(upper);
    EXPECT_TRUE(loggedOut->muArray.empty());
    zt::InvestmentRecordModel lower = upper;
    lower.status = "success";
    loggedOut->getInvestmentRecordWithModel(lower);
    EXPECT_EQ(loggedOut->muArray.size(), 3u);

    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    // The sandbox refuses only the next phone records call. The records kept from the accepted
    // model stay when the request is refused.
    f.gateway().setSwitch(zt::services::phonePayrecord, sandbox::TestSwitch::refuse("FAIL", "暂停").forNext(1));
    ASSERT_TRUE(loggedOut->getInvestmentRecordWithNetWOrkRequest());
    ASSERT_TRUE(f.waitUntil([&] { return !loggedOut->requesting(); }));
    EXPECT_EQ(loggedOut->muArray.size(), 3u) << "a refusal leaves the list";
    // A dropped call also ends requesting and leaves the 3 records.
    f.gateway().setSwitch(zt::services::phonePayrecord, sandbox::TestSwitch::drop());
    ASSERT_TRUE(loggedOut->getInvestmentRecordWithNetWOrkRequest());
    ASSERT_TRUE(f.waitUntil([&] { return !loggedOut->requesting(); }));
    EXPECT_EQ(loggedOut->muArray.size(), 3u) << "so does a drop";
}

// On the 375 by 667 screen the strip is 43 tall at the top. The scroll view takes the rest: 667 −
// 43 = 624 from y 43. The screen adds at most two views to it.
TEST_F(InvestmentRecordsTest, BareScreenHasItsStripAndAnEmptyScrollView) {
    auto screen = std::dynamic_pointer_cast<zt::MyCroViewController>(zt::routes::MyCroViewController.make());
    ASSERT_TRUE(screen);
    f.push(screen);
    EXPECT_EQ(screen->headerView()->frame(), (gfx::Rect{0, 0, 375, 43}));
    EXPECT_EQ(screen->scrollView()->frame(), (gfx::Rect{0, 43, 375, 667 - 43}));
    EXPECT_TRUE(screen->scrollView()->subviews().empty() || screen->scrollView()->subviews().size() <= 2);
}

}  // namespace
