// The trades list in the whole program against the sandbox gateway on loopback: 30 orders, a
// pull-up for the last 2, the rows as they show, a refusal's own message, and a new appearance
// that asks for page 1 again.
#include "account/trades/MyTradeTableViewCell.h"
#include "account/trades/MyTradeViewController.h"
#include "fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/RefreshFooter.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

using zt::MyTradeViewController;

const std::string kService(zt::services::orderlist);

class TradeListTest : public ::testing::Test {
protected:
    std::shared_ptr<MyTradeViewController> open(const fixture::User& user) {
        if (!f.logIn(user)) return nullptr;
        f.showTabBar();
        auto screen = std::make_shared<MyTradeViewController>();
        f.push(screen);
        f.h().runUntilIdle();
        return screen;
    }
    bool waitForRows(MyTradeViewController& screen, std::size_t rows) {
        return f.waitUntil([&] { return !screen.loading() && screen.dataList().size() == rows; }, 20, true);
    }
    int requests() {
        const auto received = f.gateway().received();
        return static_cast<int>(std::count_if(received.begin(), received.end(), [](auto& r) { return r.what == kService; }));
    }

    fixture::ScreenFixture f;
};

TEST_F(TradeListTest, ThirtyOrdersThenTwoMoreWithTheirStatusTexts) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitForRows(*screen, 30));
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
        statuses.insert(order.status.value_or(""));
        withoutPrice += !order.price.has_value();
    }
    EXPECT_EQ(statuses, (std::set<std::string>{"1", "2", "3", "4", "5", "7"}));
    EXPECT_EQ(withoutPrice, 1);
    EXPECT_EQ(screen->dataList().front().price, std::optional<std::string>("1000")) << "a JSON number, as text";

    // The rows on screen show their status texts; the unknown code shows nothing.
    std::set<std::string> shown;
    screen->tableView()->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::top, false);
    for (int row = 0; row < 7; ++row) {
        screen->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::none, false);
        auto cell = std::dynamic_pointer_cast<zt::MyTradeTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        shown.insert(cell->statusLabel()->text());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"初始化", "成功", "失败", "处理中", "取消", ""}));
}

TEST_F(TradeListTest, ARefusalShowsItsMessageAndKeepsTheRowsAndComingBackReloads) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitForRows(*screen, 30));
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
    EXPECT_EQ(screen->dataList().size(), 30u);
    EXPECT_EQ(screen->pageIndex(), 2);

    const int before = requests();
    f.push(std::make_shared<zt::ZQViewController>());
    f.selectedStack()->popViewController(false);
    f.h().runUntilIdle();
    ASSERT_TRUE(f.waitUntil([&] { return requests() == before + 1 && !screen->loading(); }, 20, true));
    EXPECT_EQ(screen->dataList().size(), 30u);
}

TEST_F(TradeListTest, AUserWithoutOrdersSeesAnEmptyList) {
    auto screen = open(fixture::unverifiedUser());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(f.waitUntil([&] { return requests() == 1 && !screen->loading(); }, 20, true));
    EXPECT_TRUE(screen->dataList().empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
}

}  // namespace
