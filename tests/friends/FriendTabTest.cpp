// The "亲友助力" tab in the whole program against the sandbox gateway on loopback: the login gate,
// the three lists, confirming a guarantee through the real-name gate, and refresh controls that
// belong to their own segment.
#include "friends/FriendViewController.h"
#include "net/FirmSettings.h"
#include "friends/help/FriendTableViewCell.h"
#include "friends/help/RecordTableViewCell.h"
#include "program/fixture/ScreenFixture.h"
#include "net/GatewayCall.h"
#include "net/Services.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/RefreshHeader.h"
#include "sandbox/TestSwitch.h"
#include "signin/LoginViewController.h"
#include "signin/realname/RealAuthenView.h"
#include "signin/realname/RealAuthenViewController.h"
#include "tests/signin/support/RealNameEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zt::FriendViewController;

// The tab-bar index selectTab uses to open this tab; index 0 is where a cancelled login lands, as
// the first test checks.
constexpr std::size_t kFriendTab = 2;

// Every test starts from the tab bar built in SetUp. The helpers poll the fixture with waitUntil
// instead of sleeping, and count requests in the sandbox gateway's received log, so a test can
// show that an action sent nothing.
class FriendTabTest : public ::testing::Test {
protected:
    // tabs is set once per test, and screen() reads the friends controller from it, so every
    // helper depends on SetUp having run.
    void SetUp() override { tabs = f.showTabBar(); }

    std::shared_ptr<FriendViewController> screen() const {
        // dynamic_pointer_cast gives null if the tab does not hold a FriendViewController; callers
        // dereference the result directly, so they assume it does.
        return std::dynamic_pointer_cast<FriendViewController>(tabs->friendViewController);
    }
    void selectTab(std::size_t index) {
        tabs->setSelectedIndex(index);
        // Running until idle lets the selection's effects happen before the test looks: the login
        // screen is presented, or the first list request goes out.
        f.h().runUntilIdle();
    }
    std::shared_ptr<ui::ViewController> presented() const { return tabs->presentedViewController(); }

    // Each received request adds 1 when its service matches and 0 otherwise. For example, a log
    // holding two confirmguarantee calls gives 2. Tests take a count before an action and compare
    // it afterwards.
    int requestsOf(std::string_view service) {
        int n = 0;
        for (auto& r : f.gateway().received()) n += r.what == service;
        return n;
    }
    // Both conditions must hold: a segment that already holds count rows while a reload is still
    // in flight does not pass early.
    bool waitForRows(int segment, std::size_t count) {
        return f.waitUntil(
            [&] { return !screen()->lists().loading(segment) && screen()->lists().rows(segment).size() == count; },
            20, true);
    }
    bool waitForToast(const std::string& text) {
        return f.waitUntil(
            [&] {
                // Every progress box in the screen's view is checked on each poll, so a toast that
                // appears after the first check is still found; only an exact label match counts.
                for (const auto& box : ui::ProgressHud::boxesInView(*screen()->view())) {
                    if (box->labelText() == text) return true;
                }
                return false;
            },
            20, true);
    }
    void tapRequest(std::size_t row, bool settle = true) {
        if (settle) f.h().advance(1);  // a tap only stops a table that is still scrolling home
        // Table 0 is the requests list, the only one whose rows start a confirmation.
        auto table = screen()->table(0);
        auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(int(row), 0));
        // The test fails here if the table gives no cell for that row.
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(f.h().tap(*cell));
        f.h().runUntilIdle();
    }
    // The guarantee's confirmation as the tab sends it, answered by the sandbox.
    std::string confirmDirectly(const std::string& id) {
        std::string outcome;
        bool done = false;
        // Each outcome is folded into one string: success becomes "SUCCESS", a refusal becomes its
        // message or empty, and a transport error becomes "failed". done ends the wait.
        zt::GatewayTicket ticket =
            zt::GatewayCall(zt::services::confirmguarantee)
                .value("business_id", zt::FirmSettings::current().businessId)
                .value("id", id)
                .send(
                    &zt::HelpListReply::fromReply,
                    [&](const zt::HelpListReply&) { outcome = "SUCCESS", done = true; },
                    [&](const zt::HelpListReply& r, const std::string&) { outcome = r.message.value_or(""), done = true; },
                    [&](const zt::GatewayError&) { outcome = "failed", done = true; });
        // This is EXPECT, not ASSERT: on a timeout the outcome stays empty and the caller's
        // comparison fails as well.
        EXPECT_TRUE(f.waitUntil([&] { return done; }));
        return outcome;
    }

    // The fixture owns the sandbox gateway and the clock that advance and waitUntil move.
    fixture::ScreenFixture f;
    std::shared_ptr<zt::ZQTabBarController> tabs;
};

TEST_F(FriendTabTest, LoggedOutTheTabPutsUpTheLoginScreenAndCancellingLandsOnHome) {
    selectTab(kFriendTab);
    auto login = std::dynamic_pointer_cast<zt::LoginViewController>(presented());
    ASSERT_NE(login, nullptr);
    // Moving the clock half a unit lets the login screen's presentation settle before the back
    // button is tapped.
    f.h().advance(0.5);
    ASSERT_TRUE(f.h().tap(*login->backButton()));
    ASSERT_TRUE(f.waitUntil([&] { return !presented(); }, 5, true));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    // No list request shows that the login gate keeps the tab from loading, not just from showing.
    EXPECT_EQ(requestsOf(zt::services::guaranteereqlist), 0);
}

TEST_F(FriendTabTest, TheThreeListsShowWhoseGuaranteeItIs) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    selectTab(kFriendTab);
    ASSERT_TRUE(waitForRows(0, 2));
    EXPECT_EQ(screen()->lists().rows(0)[0].displayName(), "王芳") << "newest request first";
    // The amount is shown with " ¥" after it.
    EXPECT_TRUE(f.showsText("1000.00 ¥"));

    // Segments are switched by setting the index and then calling selectFriendOrRecord, which
    // scrolls to the segment and loads it if it is empty.
    screen()->segmentedControl()->setSelectedSegmentIndex(1);
    screen()->selectFriendOrRecord();
    ASSERT_TRUE(waitForRows(1, 2));
    // A friend without a verified name shows as his phone number.
    EXPECT_EQ(screen()->lists().rows(1)[0].displayName(), "13600000303");
    f.h().advance(FriendViewController::switchDuration + 0.1);
    // Segment n sits at n screen widths. For example, on a 320-point screen, segment 1 sits at x =
    // 320.
    EXPECT_EQ(screen()->scrollerView()->contentOffset().x, ui::Screen::main().size().width);

    screen()->segmentedControl()->setSelectedSegmentIndex(2);
    screen()->selectFriendOrRecord();
    ASSERT_TRUE(waitForRows(2, 3));

    // A segment that holds rows is only scrolled to.
    const int asked = requestsOf(zt::services::myguaranteelist);
    screen()->segmentedControl()->setSelectedSegmentIndex(1);
    screen()->selectFriendOrRecord();
    f.h().runUntilIdle();
    EXPECT_EQ(requestsOf(zt::services::myguaranteelist), asked);

    // Tapping a given or received row does nothing.
    auto cell = screen()->table(1)->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_NE(cell, nullptr);
    // Waiting out the switch lets the scroll end before the tap.
    f.h().advance(FriendViewController::switchDuration + 0.1);
    ASSERT_TRUE(f.h().tap(*cell));
    // No confirmation from a tap on the given list shows that only the requests list confirms.
    EXPECT_EQ(requestsOf(zt::services::confirmguarantee), 0);
}

TEST_F(FriendTabTest, UnverifiedUserSkipsThenVerifiesAndTheGuaranteeMovesToTheGivenList) {
    ASSERT_TRUE(f.logIn(fixture::unverifiedUser()));
    selectTab(kFriendTab);
    ASSERT_TRUE(waitForRows(0, 1));
    // The id is kept so the guarantee can be followed into the given list after verification.
    const std::string id = screen()->lists().rows(0)[0].id.value_or("");

    // Skipping verification says why and sends nothing.
    tapRequest(0);
    // The real-name gate comes up because this user is unverified.
    ASSERT_TRUE(f.waitForText("跳过"));
    f.h().advance(ui::ViewController::modalTransitionDuration + 0.05);  // the slide up
    ASSERT_TRUE(f.tapText("跳过"));
    ASSERT_TRUE(waitForToast(FriendViewController::skippedMessage));
    EXPECT_EQ(requestsOf(zt::services::confirmguarantee), 0);
    EXPECT_TRUE(f.logged("实名认证跳过"));
    // Skipping dismisses the gate, which the next tap needs in order to present it again.
    ASSERT_TRUE(f.waitUntil([&] { return !presented(); }, 5, true));

    // Verifying confirms the tapped guarantee.
    tapRequest(0);
    std::shared_ptr<zt::RealAuthenViewController> real;
    ASSERT_TRUE(f.waitUntil(
        [&] {
            auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presented());
            if (navigation) real = std::dynamic_pointer_cast<zt::RealAuthenViewController>(navigation->topViewController());
            // The screen is ready only once its bank list has arrived; submitting before that
            // would be too early.
            return real && !real->bankMuArray.empty();
        },
        20, true));
    f.h().advance(ui::ViewController::modalTransitionDuration + 0.05);  // the slide up
    // ASSERT_NO_FATAL_FAILURE stops the test if the helper's own assertions failed while filling
    // in and submitting the form.
    ASSERT_NO_FATAL_FAILURE(
        zt::testing::submitRealName(f, *real, {"韩梅梅", "11010519900307304X", "6222021002030405067"}));

    ASSERT_TRUE(waitForToast(FriendViewController::confirmedMessage));
    EXPECT_TRUE(screen()->lists().rows(0).empty());
    ASSERT_FALSE(screen()->lists().rows(1).empty());
    // The confirmed guarantee is now at the top of the given list and gone from the requests.
    EXPECT_EQ(screen()->lists().rows(1)[0].id, std::optional<std::string>(id));
    EXPECT_EQ(requestsOf(zt::services::confirmguarantee), 1);

    // The gateway refuses the same guarantee a second time, and an unknown one.
    EXPECT_EQ(confirmDirectly(id), "该担保已确认");
    // "999999" is an id the sandbox does not hold.
    EXPECT_EQ(confirmDirectly("999999"), "担保记录不存在");
}

TEST_F(FriendTabTest, AVerifiedTapConfirmsAtOnceAndTakesNoSecondTap) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    selectTab(kFriendTab);
    ASSERT_TRUE(waitForRows(0, 2));
    // The delay keeps the first confirmation in flight during the second tap; forNext(1) applies
    // it to that one call only.
    f.gateway().setSwitch(zt::services::confirmguarantee, sandbox::TestSwitch::delay(3000).forNext(1));
    tapRequest(0);
    tapRequest(0, false);  // the same row while its confirmation is under way
    ASSERT_TRUE(waitForToast(FriendViewController::confirmedMessage));
    EXPECT_EQ(requestsOf(zt::services::confirmguarantee), 1);
    // The second request is still listed, so the double tap removed exactly one row.
    EXPECT_EQ(screen()->lists().rows(0).size(), 1u);
    EXPECT_EQ(screen()->lists().rows(1).size(), 1u) << "the given list was not loaded: only the new one";
}

TEST_F(FriendTabTest, SwitchingSegmentsDuringASlowLoadLeavesNoSpinnerBehind) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    // Only the first requests-list reply is held back, so segment 1 answers first.
    f.gateway().setSwitch(zt::services::guaranteereqlist, sandbox::TestSwitch::delay(2000).forNext(1));
    selectTab(kFriendTab);
    // The headers are taken before switching, so each can be checked against its own segment's
    // reply.
    auto header0 = ui::RefreshHeader::attachedTo(*screen()->table(0));
    auto header1 = ui::RefreshHeader::attachedTo(*screen()->table(1));
    EXPECT_TRUE(header0->isRefreshing());

    screen()->segmentedControl()->setSelectedSegmentIndex(1);
    screen()->selectFriendOrRecord();
    ASSERT_TRUE(waitForRows(1, 2));
    EXPECT_FALSE(header1->isRefreshing());
    // Segment 1 filled and ended its header while segment 0's reply is still pending.
    EXPECT_TRUE(screen()->lists().rows(0).empty()) << "the slow reply is not in yet";

    ASSERT_TRUE(waitForRows(0, 2));
    EXPECT_FALSE(header0->isRefreshing());
    EXPECT_EQ(screen()->lists().rows(1).size(), 2u) << "the first list's reply went to its own segment";
}

TEST_F(FriendTabTest, ARefusedListKeepsItsRowsAndToastsTheMessage) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    selectTab(kFriendTab);
    ASSERT_TRUE(waitForRows(0, 2));
    // The next list call is refused with a message, which must come up as a toast.
    f.gateway().setSwitch(zt::services::guaranteereqlist, sandbox::TestSwitch::refuse("系统繁忙").forNext(1));
    // This triggers the requests segment's pull-down refresh.
    screen()->headerRereshing(0);
    ASSERT_TRUE(waitForToast("系统繁忙"));
    // A refused refresh leaves the rows already shown.
    EXPECT_EQ(screen()->lists().rows(0).size(), 2u);
}

}  // namespace
