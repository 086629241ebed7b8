// The trades list in the whole program against the sandbox gateway on loopback: 30 orders, a
// pull-up for the last 2, the rows as they show, a refusal's own message, a new appearance that
// asks for page 1 again, and a pull-down that is refused, not answered or answered empty (after
// which a pull-up asks for page 1 again).
#include "account/trades/MyTradeTableViewCell.h"
#include "account/trades/MyTradeViewController.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using zt::MyTradeViewController;

// Held as std::string so it compares directly with each received entry's name.
const std::string kService(zt::services::orderlist);

class TradeListTest : public ::testing::Test {
protected:
    // Returns null when the login fails, so each caller checks the result with ASSERT_NE before
    // using it.
    std::shared_ptr<MyTradeViewController> open(const fixture::User& user) {
        if (!f.logIn(user)) return nullptr;
        f.showTabBar();
        auto screen = std::make_shared<MyTradeViewController>();
        f.push(screen);
        f.h().runUntilIdle();
        return screen;
    }
    bool waitForRows(MyTradeViewController& screen, std::size_t rows) {
        // A row count alone is not enough: the load must also have ended, or a reply still on its
        // way could change the rows.
        return f.waitUntil([&] { return !screen.loading() && screen.dataList().size() == rows; }, 20, true);
    }
    int requests() {
        // Counts only orderlist requests, so other traffic such as the home list does not disturb
        // the counts.
        const auto received = f.gateway().received();
        return static_cast<int>(std::count_if(received.begin(), received.end(), [](auto& r) { return r.what == kService; }));
    }

    fixture::ScreenFixture f;
};

TEST_F(TradeListTest, ThirtyOrdersThenTwoMoreWithTheirStatusTexts) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitForRows(*screen, 30));
    // After page 1 with 30 rows, pageIndex is 2, the page to ask for next. The pull-up below
    // brings 2 rows and moves it to 3.
    EXPECT_EQ(screen->pageIndex(), 2);
    EXPECT_TRUE(f.showsText("认筹"));
    EXPECT_TRUE(f.showsText("实付金额/助力"));
    EXPECT_TRUE(f.showsText("名称"));

    ui::RefreshFooter::attachedTo(*screen->tableView())->beginRefreshing();
    ASSERT_TRUE(waitForRows(*screen, 32));
    EXPECT_EQ(screen->pageIndex(), 3);

    std::set<std::string> statuses;
    int withoutPrice = 0;
    for (const auto& order : screen->dataList()) {
        // An order without a status counts as "".
        statuses.insert(order.status.value_or(""));
        withoutPrice += !order.price.has_value();
    }
    EXPECT_EQ(statuses, (std::set<std::string>{"1", "2", "3", "4", "5", "7"}));
    // Exactly one of the 32 orders lacks a price.
    EXPECT_EQ(withoutPrice, 1);
    EXPECT_EQ(screen->dataList().front().price, std::optional<std::string>("1000")) << "a JSON number, as text";

    // The rows on screen show their status texts; the unknown code shows nothing.
    std::set<std::string> shown;
    // Starts at the top, then scrolls each of the first seven rows into view before asking for its
    // cell.
    screen->tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::top, false);
    for (int row = 0; row < 7; ++row) {
        screen->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::none, false);
        auto cell = std::dynamic_pointer_cast<zt::MyTradeTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        shown.insert(cell->statusLabel()->text());
    }
    // Seven rows give six texts, because the unknown code "7" shows as the empty string.
    EXPECT_EQ(shown, (std::set<std::string>{"初始化", "成功", "失败", "处理中", "取消", ""}));
}

TEST_F(TradeListTest, ARefusalShowsItsMessageAndKeepsTheRowsAndComingBackReloads) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitForRows(*screen, 30));
    // Only the next orderlist request is refused, carrying "系统繁忙".
    ASSERT_TRUE(f.gateway().setSwitch(kService, sandbox::TestSwitch::refuse("系统繁忙").forNext(1)));
    ui::RefreshFooter::attachedTo(*screen->tableView())->beginRefreshing();
    ASSERT_TRUE(f.waitUntil(
        [&] {
            for (const auto& box : ui::ProgressHud::boxesInView(*screen->view())) {
                if (box->labelText() == "系统繁忙") return true;
            }
            return false;
        },
        20, true));
    // The refusal leaves the 30 rows and the next page unchanged.
    EXPECT_EQ(screen->dataList().size(), 30u);
    EXPECT_EQ(screen->pageIndex(), 2);

    const int before = requests();
    // Pushing another screen and popping it makes the list appear again. That must send exactly
    // one more orderlist request and keep 30 rows.
    f.push(std::make_shared<zt::ZQViewController>());
    f.selectedStack()->popViewController(false);
    f.h().runUntilIdle();
    ASSERT_TRUE(f.waitUntil([&] { return requests() == before + 1 && !screen->loading(); }, 20, true));
    EXPECT_EQ(screen->dataList().size(), 30u);
}

TEST_F(TradeListTest, APullDownThatFailsKeepsTheRowsAndAnEmptyOneEmptiesThem) {
    struct Case {
        const char* what;
        sandbox::TestSwitch list;
        const char* toast;       // none: no toast
        std::size_t rows;        // after the pull-down
        ui::RefreshState footer; // the pull-up control afterwards
    };
    const Case cases[] = {
        {"refused", sandbox::TestSwitch::refuse("订单查询维护中").forNext(1), "订单查询维护中", 30,
         ui::RefreshState::idle},
        // Until cleared: the transport tries a dropped kept-alive connection again on a new one.
        {"no answer", sandbox::TestSwitch::drop(), MyTradeViewController::networkText, 30, ui::RefreshState::idle},
        {"empty", sandbox::TestSwitch::emptyList().forNext(1), nullptr, 0, ui::RefreshState::idle},
    };
    // Every case starts from the 30 rows of page 1. Either the first load gives them, or the
    // previous case's last pull-down does.
    auto screen = open(fixture::verifiedUser());
    ASSERT_NE(screen, nullptr);
    auto& table = *screen->tableView();
    auto header = ui::RefreshHeader::attachedTo(table);
    auto footer = ui::RefreshFooter::attachedTo(table);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(waitForRows(*screen, 30));
        f.h().advance(3);  // an earlier toast has gone
        const int before = requests();
        ASSERT_TRUE(f.gateway().setSwitch(kService, c.list));
        header->beginRefreshing();
        // Waits for a new request to have arrived and for its load to have ended.
        ASSERT_TRUE(f.waitUntil([&] { return requests() > before && !screen->loading(); }, 20, true));
        // Cleared at once, so the "no answer" switch, which has no forNext limit, does not reach
        // the pull-up and pull-down that follow.
        f.gateway().clearSwitches();
        EXPECT_EQ(screen->dataList().size(), c.rows);
        EXPECT_EQ(table.numberOfRowsInSection(0), static_cast<int>(c.rows));
        // The page index is 1 whatever the outcome, so the next pull-up asks for page 1.
        EXPECT_EQ(screen->pageIndex(), 1) << "the pull-down started the pages again";
        EXPECT_EQ(header->state(), ui::RefreshState::idle);
        EXPECT_EQ(footer->state(), c.footer);
        std::vector<std::string> toasts;
        // Collects every toast title. A failing case must show exactly its own text, and the empty
        // answer must show none.
        for (const auto& box : ui::ProgressHud::boxesInView(*screen->view())) toasts.push_back(box->labelText());
        if (c.toast) {
            EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        } else {
            EXPECT_TRUE(toasts.empty());
        }

        // The next pull-up asks for page 1, whose rows take the place of those shown.
        footer->beginRefreshing();
        ASSERT_TRUE(waitForRows(*screen, 30));
        EXPECT_EQ(screen->pageIndex(), 2);
        // And so does the next pull-down.
        header->beginRefreshing();
        ASSERT_TRUE(waitForRows(*screen, 30));
        EXPECT_EQ(screen->pageIndex(), 2);
        EXPECT_EQ(footer->state(), ui::RefreshState::idle);
    }
}

TEST_F(TradeListTest, AUserWithoutOrdersSeesAnEmptyList) {
    auto screen = open(fixture::unverifiedUser());
    ASSERT_NE(screen, nullptr);
    // Waits for the first request to be answered. This user's list is empty, so the table has no
    // rows.
    ASSERT_TRUE(f.waitUntil([&] { return requests() == 1 && !screen->loading(); }, 20, true));
    EXPECT_TRUE(screen->dataList().empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
}

}  // namespace
