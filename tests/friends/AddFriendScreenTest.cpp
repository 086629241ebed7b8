// "添加好友" against the sandbox gateway, as the verified sample user: the results of a search
// (his own row has no button), a pull-down that fails or finds nobody, a friend request from a
// result row and how its outcome shows.
#include "friends/add/AddFriendViewController.h"
#include "friends/add/FindFriendView.h"
#include "friends/add/FindFriendViewCell.h"
#include "net/Services.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "program/fixture/ScreenFixture.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using zt::AddFriendViewController;
using zt::FindFriendViewCell;
namespace svc = zt::services;

constexpr const char* kVerifiedId = "10000001";
constexpr const char* kOtherId = "10000002";

class AddFriendScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
        screen = std::make_shared<AddFriendViewController>();
        f.showAlone(screen);
        f.h().runUntilIdle();
    }

    // Types the text into the search bar and presses "搜索"; waits for the first page.
    void search(const std::string& text) {
        screen->findFriendView()->findFriendText()->setText(text);
        ASSERT_TRUE(f.tapText("搜索"));
        ASSERT_TRUE(f.waitUntil([&] { return !screen->search().loading(); }));
    }

    int rowOf(const std::string& userId) {
        const auto& rows = screen->datalist();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].friend_userid == std::optional<std::string>(userId)) return static_cast<int>(i);
        }
        return -1;
    }

    std::shared_ptr<FindFriendViewCell> cellOf(const std::string& userId) {
        const int row = rowOf(userId);
        if (row < 0) return nullptr;
        screen->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<FindFriendViewCell>(screen->tableView()->cellForRowAtIndexPath({0, row}));
    }

    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (const auto& row : screen->datalist()) ids.push_back(row.friend_userid.value_or(""));
        return ids;
    }

    fixture::ScreenFixture f;
    std::shared_ptr<AddFriendViewController> screen;
};

TEST_F(AddFriendScreenTest, ASearchListsTheUsersFoundAndTheUserHimselfWithoutAButton) {
    ASSERT_TRUE(f.tapText("搜索"));
    EXPECT_TRUE(f.waitForText(AddFriendViewController::emptySearchMessage));
    EXPECT_TRUE(screen->datalist().empty());

    search("1380000000");
    ASSERT_EQ(screen->datalist().size(), 2u);
    auto own = cellOf(kVerifiedId);
    auto other = cellOf(kOtherId);
    ASSERT_TRUE(own && other);
    EXPECT_TRUE(own->addFriendBtn()->isHidden());
    EXPECT_FALSE(other->addFriendBtn()->isHidden());
    EXPECT_EQ(other->addFriendBtn()->currentTitle(), std::optional<std::string>("添加好友"));
    EXPECT_TRUE(other->addFriendBtn()->isEnabled());
    EXPECT_EQ(other->IDLabel()->text(), "13800000002");

    // Asking oneself is refused before anything is sent.
    screen->addFriendWithMode(screen->datalist()[std::size_t(rowOf(kVerifiedId))]);
    EXPECT_TRUE(f.waitForText(AddFriendViewController::selfMessage));
}

// A pull-down of a search that is refused or not answered says so and keeps the rows; one that
// finds nobody empties them quietly. Either way both controls stop, and the pages started again
// with the pull-down: a page answered moves the number on, rows or none.
TEST_F(AddFriendScreenTest, APullDownThatFailsKeepsTheResultsAndAnEmptyOneClearsThem) {
    struct Case {
        const char* what;
        sandbox::TestSwitch reply;
        const char* toast;  // null: none, and the rows go
        int pageIndex;      // the page the next pull-up asks for
    };
    const Case cases[] = {
        {"refused", sandbox::TestSwitch::refuse("查询过于频繁"), "查询过于频繁", 1},
        // Until cleared: the transport tries a dropped kept-alive connection again on a new one.
        {"no reply", sandbox::TestSwitch::drop(), AddFriendViewController::searchFailureMessage, 1},
        {"nobody found", sandbox::TestSwitch::emptyList(), nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search("1380000000");
        const std::vector<std::string> before = shownIds();
        ASSERT_EQ(before.size(), 2u);
        auto header = ui::RefreshHeader::attachedTo(*screen->tableView());
        auto footer = ui::RefreshFooter::attachedTo(*screen->tableView());
        ASSERT_TRUE(header && footer);

        f.gateway().setSwitch(svc::fuzzyqueryuser, c.reply);
        header->beginRefreshing();
        ASSERT_TRUE(f.waitUntil([&] { return !screen->search().loading(); }));
        f.gateway().clearSwitch(svc::fuzzyqueryuser);

        EXPECT_EQ(header->state(), ui::RefreshState::idle);
        EXPECT_EQ(screen->searchStr(), "1380000000") << "the next pull-down asks for the same text";
        EXPECT_EQ(screen->pageIndex(), c.pageIndex);
        if (c.toast) {
            EXPECT_TRUE(f.waitForText(c.toast));
            EXPECT_EQ(shownIds(), before);
            EXPECT_EQ(footer->state(), ui::RefreshState::idle);
        } else {
            EXPECT_FALSE(f.showsText(AddFriendViewController::searchFailureMessage));
            EXPECT_TRUE(screen->datalist().empty());
            EXPECT_EQ(footer->state(), ui::RefreshState::idle) << "no end marker";
        }
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<int>(screen->datalist().size()));
        f.h().advance(3);  // the toast goes
    }
}

// A friend request from a result row: only a success turns the row into "已发送"; a refusal or a
// lost reply tells its message and leaves the row as it was.
TEST_F(AddFriendScreenTest, AFriendRequestShowsItsOutcomeOnItsRow) {
    struct Case {
        const char* what;
        const char* phone;   // searched for; the one result asked
        const char* userId;  // his id
        sandbox::TestSwitch reply;
        const char* toast;  // null: none, the row shows "已发送"
    };
    const Case cases[] = {
        {"a stranger", "13800000002", kOtherId, {}, nullptr},
        {"a friend already", "13600000304", "30000004", {}, "对方已经是您的好友"},
        {"refused", "13600000321", "30000021", sandbox::TestSwitch::refuse("请求过于频繁"), "请求过于频繁"},
        {"no reply", "13600000322", "30000022", sandbox::TestSwitch::drop(),
         AddFriendViewController::requestFailureMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search(c.phone);
        ASSERT_EQ(screen->datalist().size(), 1u);
        // Held back until the clock moves, so the row can be seen while the request is under way.
        f.gateway().setSwitch(svc::friendrequest, c.reply.delayedBy(2000));

        // Only the button is held here, as a real tap holds it: the row itself goes with the reload
        // that the request starts, while its action still runs.
        std::shared_ptr<ui::Button> button;
        if (auto row = cellOf(c.userId)) button = row->addFriendBtn();
        ASSERT_TRUE(button);
        ASSERT_TRUE(f.h().tap(*button));
        EXPECT_FALSE(screen->search().canAsk(screen->datalist()[0], kVerifiedId)) << "one press until the reply";
        EXPECT_FALSE(cellOf(c.userId)->addFriendBtn()->isEnabled());
        ASSERT_TRUE(f.waitUntil([&] { return !screen->search().asking(screen->datalist()[0]); }, 20, true));
        if (c.toast) {
            EXPECT_TRUE(f.waitForText(c.toast));
        }
        f.gateway().clearSwitch(svc::friendrequest);

        auto cell = cellOf(c.userId);
        ASSERT_TRUE(cell);
        const auto& shown = *cell->addFriendBtn();
        if (c.toast) {
            EXPECT_EQ(shown.currentTitle(), std::optional<std::string>("添加好友"));
            EXPECT_TRUE(shown.isEnabled());
            EXPECT_EQ(shown.alpha(), 1.0);
        } else {
            EXPECT_EQ(shown.currentTitle(), std::optional<std::string>("已发送"));
            EXPECT_FALSE(shown.isEnabled());
            EXPECT_EQ(shown.alpha(), 0.6);
            EXPECT_EQ(shown.backgroundColor(), FindFriendViewCell::sentColor());
        }
        f.h().advance(3);  // the toast goes
    }
}

}  // namespace
