// Friend requests end to end against the sandbox, with both sample users: the verified user finds
// the other one and asks him; the other one agrees (or ignores, then deletes the request) on the
// friends screen; deleting the friend ends the friendship for both; refusals and lost replies, of
// the actions and of the lists' pull-downs.
#include "friends/add/AddFriendViewController.h"
#include "friends/add/FindFriendView.h"
#include "friends/add/FindFriendViewCell.h"
#include "friends/list/FriendAgreeViewCell.h"
#include "friends/list/FriendLeftView.h"
#include "friends/list/FriendRightView.h"
#include "friends/list/MyFriendViewController.h"
#include "net/Services.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "program/fixture/ScreenFixture.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zt::AddFriendViewController;
using zt::FriendModel;
using zt::MyFriendViewController;
using Kind = zt::FriendLists::Kind;

constexpr const char* kVerifiedId = "10000001";
constexpr const char* kOtherId = "10000002";

// The identities of a list's rows, in order: "friend_userid" of friends, "requestid" of requests.
std::vector<std::string> idsOf(Kind kind, const std::vector<FriendModel>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(zt::FriendLists::keyOf(kind, row));
    return ids;
}

// Returns the index of the first row whose friend_userid equals userId, or -1. Comparing an unset
// optional with a string is false, so rows without an id never match.
int rowOf(const std::vector<FriendModel>& rows, const std::string& userId) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.friend_userid == userId; });
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

class FriendRequestFlowTest : public ::testing::Test {
protected:
    // The verified user searches both sample users by their common phone digits and asks the other.
    void askAsVerifiedUser() {
        ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
        auto screen = std::make_shared<AddFriendViewController>();
        f.showAlone(screen);
        f.h().runUntilIdle();
        ASSERT_TRUE(f.tapText("搜索"));
        EXPECT_TRUE(f.waitForText(AddFriendViewController::emptySearchMessage));
        screen->findFriendView()->findFriendText()->setText("1380000000");
        ASSERT_TRUE(f.tapText("搜索"));
        // Both conditions must hold: two rows and no load in progress, so the cell lookups below
        // see the finished first page.
        ASSERT_TRUE(f.waitUntil([&] { return screen->datalist().size() == 2 && !screen->search().loading(); }));
        const int own = rowOf(screen->datalist(), kVerifiedId);
        const int other = rowOf(screen->datalist(), kOtherId);
        ASSERT_GE(own, 0);
        ASSERT_GE(other, 0);
        auto ownCell = std::dynamic_pointer_cast<zt::FindFriendViewCell>(
            screen->tableView()->cellForRowAtIndexPath({0, own}));
        auto otherCell = std::dynamic_pointer_cast<zt::FindFriendViewCell>(
            screen->tableView()->cellForRowAtIndexPath({0, other}));
        ASSERT_TRUE(ownCell && otherCell);
        EXPECT_TRUE(ownCell->addFriendBtn()->isHidden());
        EXPECT_EQ(otherCell->addFriendBtn()->currentTitle(), std::optional<std::string>("添加好友"));

        // Right after the tap, canAsk must already refuse the row, before any reply arrives.
        ASSERT_TRUE(f.h().tap(*otherCell->addFriendBtn()));
        EXPECT_FALSE(screen->search().canAsk(screen->datalist()[std::size_t(other)], kVerifiedId))
            << "one press until the reply";
        // Waits on the row model's type turning to "1" and then on the "已发送" title, so the request
        // is known to have succeeded before the cell is checked.
        ASSERT_TRUE(f.waitUntil([&] { return screen->datalist()[std::size_t(other)].type == "1"; }));
        ASSERT_TRUE(f.waitForText("已发送"));
        auto sent = std::dynamic_pointer_cast<zt::FindFriendViewCell>(
            screen->tableView()->cellForRowAtIndexPath({0, other}));
        EXPECT_FALSE(sent->addFriendBtn()->isEnabled());
        // Logging out lets openFriendsAsOtherUser log in as the other sample user on the same
        // fixture.
        f.logOut();
    }

    // The other user's friends screen, with both lists loaded.
    std::shared_ptr<MyFriendViewController> openFriendsAsOtherUser() {
        // Uses EXPECT instead of ASSERT because gtest's ASSERT macros can only be used in
        // functions returning void, and this one returns the screen.
        EXPECT_TRUE(f.logIn(fixture::unverifiedUser()));
        auto tabs = f.showTabBar();
        auto screen = std::make_shared<MyFriendViewController>();
        f.push(screen);
        f.h().runUntilIdle();
        EXPECT_TRUE(f.waitUntil([&] {
            return !screen->lists().loading(Kind::friends) && !screen->lists().loading(Kind::requests);
        }));
        // Segment 1 shows the requests list in rightView. Advancing the clock one step past
        // switchDuration lets the switch finish before request cells are looked up.
        screen->segmentedControl()->setSelectedSegmentIndex(1);
        screen->selectFriendOrRecord();
        f.h().advance(MyFriendViewController::switchDuration + 1);
        return screen;
    }

    // Finds the sender's row in askFriendList by friend_userid and asks rightView's table for its
    // cell. Returns null when there is no such row or the cell is not a FriendAgreeViewCell.
    std::shared_ptr<zt::FriendAgreeViewCell> requestCell(MyFriendViewController& screen, const std::string& userId) {
        const int row = rowOf(screen.askFriendList(), userId);
        if (row < 0) return nullptr;
        return std::dynamic_pointer_cast<zt::FriendAgreeViewCell>(
            screen.rightView()->tableView()->cellForRowAtIndexPath({0, row}));
    }

    // Passes true to the matching refresh call and waits until that kind stops loading. The
    // conditional expression only chooses which of the two calls runs.
    void reload(MyFriendViewController& screen, Kind kind) {
        kind == Kind::friends ? screen.getRefreshFriendList(true) : screen.getRefreshFriendSendList(true);
        ASSERT_TRUE(f.waitUntil([&] { return !screen.lists().loading(kind); }));
    }

    fixture::ScreenFixture f;
};

TEST_F(FriendRequestFlowTest, AgreeingMakesTheSenderAFriendOnTopAndDeletingEndsItForBoth) {
    askAsVerifiedUser();
    auto screen = openFriendsAsOtherUser();
    auto cell = requestCell(*screen, kVerifiedId);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->disagreeBtn()->currentTitle(), std::optional<std::string>("忽略"));

    // Only the button is held, as a real tap holds it: the row goes with the reload its action starts.
    auto agree = cell->addFriendBtn();
    // After the reset, the reload started by the tap can free the cell while the test still holds
    // the button.
    cell.reset();
    ASSERT_TRUE(f.h().tap(*agree));
    ASSERT_TRUE(f.waitForText(zt::FriendRightView::agreedMessage));
    // These checks run before any reload: the screen moves the sender from the requests list to
    // the top of the friends list on its own. The reload that follows checks the gateway's own
    // order.
    EXPECT_EQ(rowOf(screen->askFriendList(), kVerifiedId), -1);
    ASSERT_FALSE(screen->friendList().empty());
    EXPECT_EQ(screen->friendList()[0].friend_userid, kVerifiedId);
    reload(*screen, Kind::friends);
    EXPECT_EQ(screen->friendList()[0].friend_userid, kVerifiedId) << "the gateway lists him on top too";

    // Row 0 is the new friend, by the checks above. Calling deleteFriendNetWork directly skips the
    // swipe gesture.
    screen->leftView()->deleteFriendNetWork({0, 0}, *screen->leftView()->tableView());
    ASSERT_TRUE(f.waitUntil([&] { return rowOf(screen->friendList(), kVerifiedId) < 0; }));
    reload(*screen, Kind::friends);
    EXPECT_EQ(rowOf(screen->friendList(), kVerifiedId), -1);

    // And for the other side.
    f.logOut();
    // Back as the verified user. Waiting for a non-empty list as well as the end of loading means
    // his first page has arrived, so the absence of the other id is meaningful.
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    auto own = std::make_shared<MyFriendViewController>();
    f.push(own);
    ASSERT_TRUE(f.waitUntil([&] { return !own->friendList().empty() && !own->lists().loading(Kind::friends); }));
    EXPECT_EQ(rowOf(own->friendList(), kOtherId), -1);
}

TEST_F(FriendRequestFlowTest, AnIgnoredRequestStaysIgnoredOverAReloadUntilDeleted) {
    askAsVerifiedUser();
    auto screen = openFriendsAsOtherUser();
    auto cell = requestCell(*screen, kVerifiedId);
    ASSERT_TRUE(cell);
    // Ignoring keeps the row and sets its status to "5". The wait below watches for that instead
    // of for the row to go.
    ASSERT_TRUE(f.h().tap(*cell->disagreeBtn()));
    ASSERT_TRUE(f.waitUntil([&] {
        const int row = rowOf(screen->askFriendList(), kVerifiedId);
        return row >= 0 && screen->askFriendList()[std::size_t(row)].status == "5";
    }));
    // After the reload the ignored state must come from the gateway's data: agree hidden, "已忽略"
    // disabled.
    reload(*screen, Kind::requests);
    cell = requestCell(*screen, kVerifiedId);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->addFriendBtn()->isHidden());
    EXPECT_EQ(cell->disagreeBtn()->currentTitle(), std::optional<std::string>("已忽略"));
    EXPECT_FALSE(cell->disagreeBtn()->isEnabled());

    // The row index is looked up again after the reload instead of reusing an earlier one.
    const int row = rowOf(screen->askFriendList(), kVerifiedId);
    screen->rightView()->deleteFriendNetWork({0, row}, *screen->rightView()->tableView());
    ASSERT_TRUE(f.waitUntil([&] { return rowOf(screen->askFriendList(), kVerifiedId) < 0; }));
    reload(*screen, Kind::requests);
    EXPECT_EQ(rowOf(screen->askFriendList(), kVerifiedId), -1);
}

// The picture buttons are found through tapText by their names "添加好友" and "返回". Each advance(1)
// lets the push or pop finish before the stack top is checked.
TEST_F(FriendRequestFlowTest, ThePictureButtonsAreNamedAndTakeATapByTheirNames) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    f.showTabBar();
    auto screen = std::make_shared<MyFriendViewController>();
    f.push(screen);
    f.h().advance(1);
    ASSERT_TRUE(f.tapText("添加好友"));
    f.h().advance(1);
    ASSERT_TRUE(
        std::dynamic_pointer_cast<AddFriendViewController>(screen->navigationController()->topViewController()));
    ASSERT_TRUE(f.tapText("返回"));
    f.h().advance(1);
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
}

TEST_F(FriendRequestFlowTest, RefusalsAndLostRepliesShowTheirMessagesAndKeepTheRows) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    auto tabs = f.showTabBar();
    auto screen = std::make_shared<MyFriendViewController>();
    f.push(screen);
    ASSERT_TRUE(f.waitUntil([&] {
        return !screen->askFriendList().empty() && !screen->lists().loading(Kind::requests) &&
               !screen->lists().loading(Kind::friends);
    }));
    // A copy of the first pending request (status "0"), so later list updates cannot change what
    // is passed to agreeFriend.
    const FriendModel pending = *std::find_if(screen->askFriendList().begin(), screen->askFriendList().end(),
                                              [](const auto& r) { return r.status == "0"; });
    const std::size_t friends = screen->friendList().size();

    f.gateway().setSwitch(zt::services::confirmaddfriend, sandbox::TestSwitch::refuse("请求已过期"));
    // With confirmaddfriend refused, the gateway's message is shown, the request keeps its row and
    // the friend count stays the same.
    screen->rightView()->agreeFriend(pending);
    ASSERT_TRUE(f.waitForText("请求已过期"));
    EXPECT_NE(rowOf(screen->askFriendList(), *pending.friend_userid), -1);
    EXPECT_EQ(screen->friendList().size(), friends);

    f.gateway().setSwitch(zt::services::delmyfriend, sandbox::TestSwitch::drop());
    // The drop switch on delmyfriend stays set here. The delayed switch set next replaces it.
    screen->leftView()->deleteFriendNetWork({0, 0}, *screen->leftView()->tableView());
    ASSERT_TRUE(f.waitForText(MyFriendViewController::networkFailureMessage));
    EXPECT_EQ(screen->friendList().size(), friends);

    // A reply after the screen has left its stack changes no list.
    f.gateway().setSwitch(zt::services::delmyfriend, sandbox::TestSwitch::delay(2000));
    // Taken before the delayed delete, to check that its late reply removed nothing.
    const std::string first = *screen->friendList()[0].friend_userid;
    screen->leftView()->deleteFriendNetWork({0, 0}, *screen->leftView()->tableView());
    // Pops the screen while the delayed reply is still pending. runUntilIdle completes the pop.
    f.selectedStack()->popViewController(false);
    f.h().runUntilIdle();
    // canAct on row 0 turning true is taken as the delete no longer being in flight. Only then is
    // the first friend checked to still be in place.
    ASSERT_TRUE(f.waitUntil([&] { return screen->lists().canAct(Kind::friends, screen->friendList()[0]); }, 20, true));
    EXPECT_EQ(screen->friendList()[0].friend_userid, first);
}

// A refused delete keeps the friend's row and shows the gateway's message; a delete the gateway
// makes takes out that one row, which fades out where it stood, and the rows around it keep their
// cells (no reload of the table).
TEST_F(FriendRequestFlowTest, ADeletedFriendsRowAloneFadesOutAndARefusedOneStays) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    f.showTabBar();
    auto screen = std::make_shared<MyFriendViewController>();
    f.push(screen);
    // More than three friends are needed so that row 1 and the row after it both exist and can be
    // seen.
    ASSERT_TRUE(f.waitUntil([&] {
        return screen->friendList().size() > 3 && !screen->lists().loading(Kind::friends) &&
               !screen->lists().loading(Kind::requests);
    }));
    auto table = screen->leftView()->tableView();
    constexpr int row = 1;
    const auto before = idsOf(Kind::friends, screen->friendList());

    f.gateway().setSwitch(zt::services::delmyfriend, sandbox::TestSwitch::refuse("该好友不能删除"));
    screen->leftView()->deleteFriendNetWork({0, row}, *table);
    ASSERT_TRUE(f.waitForText("该好友不能删除"));
    // A refused delete changes neither the model's ids nor the table's row count.
    EXPECT_EQ(idsOf(Kind::friends, screen->friendList()), before);
    EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<int>(before.size()));
    f.gateway().clearSwitch(zt::services::delmyfriend);

    // With the switch cleared, this delete goes through. Cells are captured at once, before the
    // reply, so they are the ones on screen during the delete.
    screen->leftView()->deleteFriendNetWork({0, row}, *table);
    // The cells on screen while the delete is under way.
    std::map<int, std::shared_ptr<ui::TableViewCell>> cells;
    for (const auto& ip : table->indexPathsForVisibleRows()) cells[ip.row] = table->cellForRowAtIndexPath(ip);
    ASSERT_TRUE(cells.count(row) && cells.count(row + 1));
    ASSERT_TRUE(f.waitUntil([&] { return screen->friendList().size() == before.size() - 1; }));

    // Expected ids are the old ones minus row 1. Rows after it move up by one: the cell shown at 2
    // should now be at 1, at 3 now at 2, and the cell at 0 stays at 0.
    auto after = before;
    after.erase(after.begin() + row);
    EXPECT_EQ(idsOf(Kind::friends, screen->friendList()), after);
    EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<int>(after.size()));
    for (const auto& [shown, cell] : cells) {
        if (shown == row) continue;
        const int now = shown < row ? shown : shown - 1;
        // Pointer equality proves each surviving cell was moved, not rebuilt by a full reload.
        EXPECT_EQ(table->cellForRowAtIndexPath({0, now}).get(), cell.get()) << "row " << shown;
    }
    const auto gone = cells.at(row);
    // The removed cell has no index path but is still a subview of the table. Its model alpha is 0
    // while its presentation alpha is still above 0, so the fade is running; one clock step later
    // it has left the table.
    EXPECT_FALSE(table->indexPathForCell(*gone).has_value());
    EXPECT_EQ(gone->superviewPtr(), table.get()) << "fading where it stood";
    EXPECT_EQ(gone->alpha(), 0);
    EXPECT_GT(gone->presentation().alpha, 0);
    f.h().advance(1);
    EXPECT_EQ(gone->superviewPtr(), nullptr);
    // A successful delete must not show the network failure message.
    EXPECT_FALSE(f.showsText(MyFriendViewController::networkFailureMessage));
}

// A pull-down of either list that is refused or not answered keeps its rows and tells nothing; one
// that comes back empty empties that list only. Either way the page's controls stop.
TEST_F(FriendRequestFlowTest, AFailedPullDownKeepsItsRowsSilentlyAndAnEmptyOneEmptiesOnlyItsList) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    auto tabs = f.showTabBar();
    auto screen = std::make_shared<MyFriendViewController>();
    f.push(screen);
    // Both lists non-empty and neither loading. It is reused after each case to wait for the
    // restoring pull-down, so an emptied list must refill before the next case.
    auto settled = [&] {
        return !screen->friendList().empty() && !screen->askFriendList().empty() &&
               !screen->lists().loading(Kind::friends) && !screen->lists().loading(Kind::requests);
    };
    ASSERT_TRUE(f.waitUntil(settled));

    struct Case {
        const char* what;
        sandbox::TestSwitch reply;
        const char* outcome;  // the gateway's record of the request: the failure did happen
        bool keepsRows;
    };
    const Case cases[] = {
        {"refused", sandbox::TestSwitch::refuse("列表维护中"), "FAIL", true},
        // Until cleared: the transport tries a dropped kept-alive connection again on a new one.
        {"no reply", sandbox::TestSwitch::drop(), "dropped", true},
        {"empty", sandbox::TestSwitch::emptyList(), "SUCCESS", false},
    };
    // Scans every request the gateway recorded and keeps the outcome of the last one for the
    // service. That is this case's pull-down, since the wait above ends only after it. Returns
    // empty text if the service was never called.
    auto lastOutcome = [&](std::string_view service) {
        std::string outcome;
        for (const auto& r : f.gateway().received()) {
            if (r.what == service) outcome = r.outcome;
        }
        return outcome;
    };
    // Each case runs on both lists in turn. The other list's ids are recorded to prove that a
    // pull-down touches only its own list.
    for (Kind kind : {Kind::friends, Kind::requests}) {
        const Kind other = kind == Kind::friends ? Kind::requests : Kind::friends;
        const std::string_view service =
            kind == Kind::friends ? zt::services::myfriendslist : zt::services::queryfriendreqlist;
        auto table = kind == Kind::friends ? screen->leftView()->tableView() : screen->rightView()->tableView();
        auto header = ui::RefreshHeader::attachedTo(*table);
        auto footer = ui::RefreshFooter::attachedTo(*table);
        ASSERT_TRUE(header && footer);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == Kind::friends ? "friends, " : "requests, ") + c.what);
            const auto before = idsOf(kind, screen->lists().rows(kind));
            const auto untouched = idsOf(other, screen->lists().rows(other));
            // The list must start non-empty so that keeping rows and emptying them give different
            // results.
            ASSERT_FALSE(before.empty());

            // The switch covers only this pull-down. Clearing it after loading stops lets the
            // restoring pull-down below get normal data.
            f.gateway().setSwitch(service, c.reply);
            header->beginRefreshing();
            ASSERT_TRUE(f.waitUntil([&] { return !screen->lists().loading(kind); }));
            f.gateway().clearSwitch(service);

            EXPECT_EQ(lastOutcome(service), c.outcome);
            EXPECT_EQ(header->state(), ui::RefreshState::idle);
            // Unlike the search screen, a failed list pull-down shows neither the gateway's
            // message nor the network failure message.
            EXPECT_FALSE(f.showsText("列表维护中"));
            EXPECT_FALSE(f.showsText(MyFriendViewController::networkFailureMessage));
            if (c.keepsRows) {
                EXPECT_EQ(idsOf(kind, screen->lists().rows(kind)), before);
                EXPECT_EQ(footer->state(), ui::RefreshState::idle);
            } else {
                EXPECT_TRUE(screen->lists().rows(kind).empty());
                EXPECT_EQ(footer->state(), ui::RefreshState::idle) << "no end marker";
            }
            // The table's row count must follow the model whether rows were kept or cleared.
            EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<int>(screen->lists().rows(kind).size()));
            EXPECT_EQ(idsOf(other, screen->lists().rows(other)), untouched);

            // Refills the list for the next case. The later equality check shows the sandbox hands
            // back the same rows in the same order.
            header->beginRefreshing();  // the rows back for the next case
            ASSERT_TRUE(f.waitUntil(settled));
            EXPECT_EQ(idsOf(kind, screen->lists().rows(kind)), before);
        }
    }
}

}  // namespace
