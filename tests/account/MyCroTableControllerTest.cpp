// The "我的众筹" tab in the whole program against the sandbox gateway on loopback: the login gate,
// the holdings page by page, the rows of one user only, the failure branches through the sandbox's
// switches, and the redeem pop-up.
#include "account/MyCroTableController.h"
#include "net/FirmSettings.h"
#include "account/holdings/RedemptionView.h"
#include "program/fixture/ScreenFixture.h"
#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "sandbox/TestSwitch.h"
#include "signin/LoginViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using zt::MyCroTableController;

// The service name that holdingRequests filters on; every gateway switch in these tests is set for
// this service only, so other screens' traffic is left alone.
const std::string kService(zt::services::q7mychips);

// Each test gets a fresh fixture, and SetUp gives it a fresh tab bar, so gateway switches and
// received requests do not carry over from one test to the next.
class HoldingsTabTest : public ::testing::Test {
protected:
    void SetUp() override { tabs = f.showTabBar(); }

    std::shared_ptr<MyCroTableController> screen() const {
        // A failed cast gives null, and the helpers dereference it without a check, so they assume
        // the tab's controller is a MyCroTableController.
        return std::dynamic_pointer_cast<MyCroTableController>(tabs->myCroTableController);
    }

    // Running until idle lets the work an appearance starts, such as the login gate or the page-1
    // request, begin before the next step of the test.
    void selectTab(std::size_t index) {
        tabs->setSelectedIndex(index);
        f.h().runUntilIdle();
    }

    std::shared_ptr<zt::LoginViewController> loginScreen() const {
        return std::dynamic_pointer_cast<zt::LoginViewController>(tabs->presentedViewController());
    }

    // The page asked for last has been answered and shown.
    bool waitForRows(std::size_t count) {
        // Both conditions are needed: the row count alone can already match while a reply that
        // would change it is still on its way.
        return f.waitUntil([&] { return !screen()->loading() && screen()->datalist().size() == count; }, 20, true);
    }

    // Keeps the gateway's received order and drops other services' requests, so counts and back()
    // here refer to holding requests only.
    std::vector<sandbox::Received> holdingRequests() {
        std::vector<sandbox::Received> found;
        for (auto& r : f.gateway().received()) {
            if (r.what == kService) found.push_back(r);
        }
        return found;
    }

    // One more request, answered after whatever the gateway answered before it.
    void settle() {
        // The success, the two-argument failure and the error callbacks all set done, so any
        // outcome ends the wait; an ASSERT failure here returns only from this helper.
        bool done = false;
        zt::GatewayTicket ticket = zt::GatewayCall(zt::services::getmainlogo)
                                       .value("businessId", zt::FirmSettings::current().businessId)
                                       .send(&zt::URLDeal::getCrowdListWithJsonInfo,
                                             [&](const zt::CrowdListModel&) { done = true; },
                                             [&](const zt::CrowdListModel&, const std::string&) { done = true; },
                                             [&](const zt::GatewayError&) { done = true; });
        ASSERT_TRUE(f.waitUntil([&] { return done; }));
    }

    // Needs the login screen already presented by the tab; the wait ends once nothing is presented
    // over the tab bar.
    void logInThroughTheLoginScreen(const fixture::User& user) {
        auto login = loginScreen();
        ASSERT_NE(login, nullptr);
        f.h().advance(0.5);  // the slide up
        ASSERT_TRUE(f.h().tap(*login->logInView()->userNameTF()));
        ASSERT_TRUE(f.h().type(user.phone));
        ASSERT_TRUE(f.h().tap(*login->logInView()->passwordTF()));
        ASSERT_TRUE(f.h().type(user.password));
        ASSERT_TRUE(f.h().tap(*login->logInView()->logOnBtn()));
        ASSERT_TRUE(f.waitUntil([&] { return !tabs->presentedViewController(); }, 20, true));
    }

    void pullUp() {
        // Starts the footer's refresh directly instead of dragging; the ASSERT fails when the
        // table has no footer attached.
        auto footer = ui::RefreshFooter::attachedTo(*screen()->tableView());
        ASSERT_NE(footer, nullptr);
        footer->beginRefreshing();
    }
    void pullDown() {
        auto header = ui::RefreshHeader::attachedTo(*screen()->tableView());
        ASSERT_NE(header, nullptr);
        header->beginRefreshing();
    }

    // Logs in through the fixture rather than the login screen, then opens tab 1 and waits for the
    // first page to show.
    void showHoldingsOf(const fixture::User& user, std::size_t rows) {
        ASSERT_TRUE(f.logIn(user));
        selectTab(1);
        ASSERT_TRUE(waitForRows(rows));
    }

    fixture::ScreenFixture f;
    std::shared_ptr<zt::ZQTabBarController> tabs;
};

// While logged out, selecting tab 1 presents the login screen; its back button dismisses it and
// leaves the tab bar on homeTabIndex.
TEST_F(HoldingsTabTest, LoggedOutTheTabPutsUpTheLoginScreenAndCancellingLandsOnHome) {
    selectTab(1);
    ASSERT_NE(loginScreen(), nullptr);
    f.h().advance(0.5);
    ASSERT_TRUE(f.h().tap(*loginScreen()->backButton()));
    ASSERT_TRUE(f.waitUntil([&] { return !tabs->presentedViewController(); }, 5, true));
    EXPECT_EQ(tabs->selectedIndex(), MyCroTableController::homeTabIndex);

    // The closing login screen uncovers the home tab, not the holdings: nothing comes back.
    f.h().advance(2);
    f.h().runUntilIdle();
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(tabs->selectedIndex(), MyCroTableController::homeTabIndex);
    // No holding request is sent while logged out.
    EXPECT_TRUE(holdingRequests().empty());

    // Every appearance while logged out puts the gate up again.
    selectTab(1);
    EXPECT_NE(loginScreen(), nullptr);
}

// pageIndex is the next page to ask for: 2 after page 1, 3 after page 2 adds 3 rows (30 + 3 = 33),
// and still 3 after page 3 comes back empty.
TEST_F(HoldingsTabTest, LoggingInShowsThirtyHoldingsAPullUpThirtyThreeAndAnotherNothingNew) {
    selectTab(1);
    logInThroughTheLoginScreen(fixture::verifiedUser());
    ASSERT_TRUE(waitForRows(30));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_TRUE(f.waitForText("赎回"));
    const auto first = holdingRequests();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].outcome, "SUCCESS");
    // Only the field names are checked here, not their values.
    for (const char* field : {"businessid", "user_id", "pageStart", "pageSize"}) {
        EXPECT_NE(std::find(first[0].fieldNames.begin(), first[0].fieldNames.end(), field), first[0].fieldNames.end())
            << field;
    }

    pullUp();
    ASSERT_TRUE(waitForRows(33));
    EXPECT_EQ(screen()->pageIndex(), 3);
    pullUp();
    // The row count does not change on the empty page, so the wait goes by the third request
    // instead.
    ASSERT_TRUE(f.waitUntil([&] { return holdingRequests().size() == 3 && !screen()->loading(); }));
    EXPECT_EQ(screen()->datalist().size(), 33u);
    EXPECT_EQ(screen()->pageIndex(), 3) << "the next pull-up asks for the same page";

    // The sample holdings: the newest with a numeric "buyNum", one without a picture.
    const auto& rows = screen()->datalist();
    // buyNum is optional text; std::stoi throws if it does not start with a number, which would
    // fail the test.
    ASSERT_TRUE(rows[0].buyNum);
    EXPECT_GT(std::stoi(*rows[0].buyNum), 0);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return !r.picUrl; }), 1);
    std::vector<std::string> ids;
    // A missing id becomes "", so two rows without ids would count as a duplicate.
    for (const auto& r : rows) ids.push_back(r.personalChipId.value_or(""));
    std::sort(ids.begin(), ids.end());
    // On the sorted ids, std::unique returns end only when no two neighbours are equal.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "no holding twice";
}

// The pull-up's page-2 reply must not add rows after the pull-down has shown page 1; settle makes
// sure both replies have come back, and pageIndex 2 shows that page 1 was the last page shown.
TEST_F(HoldingsTabTest, APullDownDuringAPullUpShowsPageOneOnlyOnce) {
    showHoldingsOf(fixture::verifiedUser(), 30);
    pullUp();
    pullDown();
    ASSERT_TRUE(waitForRows(30));
    settle();
    f.h().runUntilIdle();
    EXPECT_EQ(screen()->datalist().size(), 30u);
    EXPECT_EQ(screen()->pageIndex(), 2);
}

// Logging out empties the rows and the table at once; selecting tab 0 and then tab 1 makes a fresh
// appearance, which asks the second user's page 1, the second holding request in all.
TEST_F(HoldingsTabTest, LoggingOutAndInAsTheOtherUserShowsAnEmptyList) {
    showHoldingsOf(fixture::verifiedUser(), 30);
    f.logOut();
    EXPECT_TRUE(screen()->datalist().empty()) << "the rows go with their user";
    EXPECT_EQ(screen()->tableView()->numberOfRowsInSection(0), 0);

    ASSERT_TRUE(f.logIn(fixture::unverifiedUser()));
    selectTab(0);
    selectTab(1);
    ASSERT_TRUE(f.waitUntil([&] { return holdingRequests().size() == 2 && !screen()->loading(); }));
    EXPECT_EQ(holdingRequests().back().outcome, "SUCCESS");
    EXPECT_TRUE(screen()->datalist().empty());
    EXPECT_FALSE(f.showsText("赎回"));
}

// The delay switch holds back the first answer while the users change over; advancing 3 lets it go
// out as a success, and settle makes sure it has arrived before the rows are checked.
TEST_F(HoldingsTabTest, AReplyForTheEarlierUserIsDropped) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    ASSERT_TRUE(f.gateway().setSwitch(kService, sandbox::TestSwitch::delay(2000).forNext(1)));
    selectTab(1);
    ASSERT_TRUE(f.waitUntil([&] { return screen()->loading(); }));
    f.logOut();
    ASSERT_TRUE(f.logIn(fixture::unverifiedUser()));

    f.h().advance(3);
    ASSERT_TRUE(f.waitUntil([&] { return holdingRequests().size() == 1 && holdingRequests()[0].outcome == "SUCCESS"; }));
    settle();
    f.h().runUntilIdle();
    EXPECT_TRUE(screen()->datalist().empty());
    EXPECT_FALSE(f.showsText("赎回"));
}

// Each case names a gateway switch, the toast it should bring up (nullptr for none) and the rows
// left afterwards: 30 are kept on a refusal or a drop, and an empty page 1 leaves 0.
TEST_F(HoldingsTabTest, FailuresToastAndKeepTheRowsAnEmptyFirstPageEmptiesThem) {
    const struct {
        const char* what;
        sandbox::TestSwitch gateway;
        const char* toast;  // none: no toast
        std::size_t rows;
    } cases[] = {
        // The reply's "message" is what shows, not its description.
        {"refused", sandbox::TestSwitch::refuse("持仓查询暂停服务", "内部说明").forNext(1), "持仓查询暂停服务", 30},
        // Until cleared: the transport may try a dropped request once more.
        {"no answer", sandbox::TestSwitch::drop(), MyCroTableController::networkFailureMessage, 30},
        {"an empty page 1", sandbox::TestSwitch::emptyList().forNext(1), nullptr, 0},
    };
    showHoldingsOf(fixture::verifiedUser(), 30);
    for (const auto& c : cases) {
        f.h().advance(2);  // earlier toasts have gone
        // Each earlier case ends with a reappearance that loads the normal 30 rows, so every case
        // starts from the same screen.
        ASSERT_TRUE(waitForRows(30)) << c.what;
        // Taken before the switch, so the wait below sees the request this case sends.
        const auto asked = holdingRequests().size();
        ASSERT_TRUE(f.gateway().setSwitch(kService, c.gateway));
        // Back to the tab: every appearance asks for page 1.
        selectTab(0);
        selectTab(1);
        ASSERT_TRUE(f.waitUntil([&] { return holdingRequests().size() > asked && !screen()->loading(); })) << c.what;
        // Cleared right after the reply; the drop switch has no forNext limit and would otherwise
        // keep dropping.
        f.gateway().clearSwitch(kService);
        if (c.toast) {
            EXPECT_TRUE(f.waitForText(c.toast, 5)) << c.what;
        }
        // The refusal's second text never reaches the screen.
        EXPECT_FALSE(f.showsText("内部说明")) << c.what;
        EXPECT_EQ(screen()->datalist().size(), c.rows) << c.what;
        EXPECT_EQ(static_cast<std::size_t>(screen()->tableView()->numberOfRowsInSection(0)), c.rows) << c.what;
        // The next appearance loads page 1 as usual.
        selectTab(0);
        selectTab(1);
    }
}

// The pop-up opened from the first 赎回 belongs to row 0, and its maximum is that row's buyNum read
// as a number, or 0 when buyNum is missing.
TEST_F(HoldingsTabTest, TheRedeemPopUpCountsWithinTheHoldingAndGoesWithTheTab) {
    showHoldingsOf(fixture::verifiedUser(), 30);
    ASSERT_TRUE(f.waitForText("赎回"));
    ASSERT_TRUE(f.tapText("赎回"));
    auto popup = std::dynamic_pointer_cast<zt::RedemptionView>(screen()->popup());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->tag(), zt::RedemptionView::redemptionTag);
    EXPECT_EQ(popup->maximum(), std::stoll(screen()->datalist()[0].buyNum.value_or("0")));

    // Tapping the right button leaves the input reading "0".
    ASSERT_TRUE(f.h().tap(*popup->rightBtn()));
    EXPECT_EQ(popup->inputText()->text(), "0");

    // One pop-up at a time.
    screen()->redemWithModel(screen()->datalist()[1]);
    EXPECT_FALSE(popup->isShown());
    popup = std::dynamic_pointer_cast<zt::RedemptionView>(screen()->popup());
    ASSERT_NE(popup, nullptr);

    // Leaving the tab hides the pop-up, clears screen()->popup() and takes every RedemptionView
    // out of the view tree.
    selectTab(0);
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(screen()->popup(), nullptr);
    EXPECT_EQ(f.h().find<zt::RedemptionView>(), nullptr);
}

}  // namespace
