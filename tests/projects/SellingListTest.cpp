// The consignment list: always 20 identical sample cards, whatever the user, with the rows and
// cards sized by the screen's width; a tap selects nothing further.
#include "program/fixture/ScreenFixture.h"

#include "app/Routes.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "projects/SellingCell.h"
#include "projects/SellingViewController.h"

#include <gtest/gtest.h>

namespace {

// Each row is the card plus 8. The card is the width × 298/320: 298 and 306 at width 320, and
// 349.22 and 357.22 at width 375.
TEST(SellingListTest, TwentySampleCardsSizedByTheScreenWidth) {
    const struct {
        ui::DeviceProfile device;
        double row;
        double card;
    } cases[] = {
        {ui::DeviceProfile::phone320x480, 306, 298},
        {ui::DeviceProfile::phone375x667, 375.0 * 596 / 640 + 8, 375.0 * 298 / 320},
        {ui::DeviceProfile::phone414x736, 414.0 * 596 / 640 + 8, 414.0 * 298 / 320},  // 393.54 and 385.54
    };
    for (const auto& c : cases) {
        // Every device gets a fresh fixture so one layout cannot leak into the next.
        fixture::ScreenFixture f({.device = c.device, .gateway = false});
        auto screen = std::dynamic_pointer_cast<zt::SellingViewController>(zt::routes::SellingViewController.make());
        ASSERT_TRUE(screen);
        f.push(screen);
        f.h().advance(1);
        auto& table = *screen->tableView();
        EXPECT_EQ(screen->tableViewNumberOfRowsInSection(table, 0), 20);
        EXPECT_NEAR(screen->tableViewHeightForRowAtIndexPath(table, {0, 0}), c.row, 0.01);
        // Row 7 shows the same sample text as any other row.
        auto cell = std::dynamic_pointer_cast<zt::SellingCell>(screen->tableViewCellForRowAtIndexPath(table, {0, 7}));
        ASSERT_TRUE(cell);
        EXPECT_NEAR(cell->backView()->frame().height(), c.card, 0.01);
        // The card is inset 8 points from the cell on the left and top.
        EXPECT_EQ(cell->backView()->frame().origin, (gfx::Point{8, 8}));
        EXPECT_EQ(cell->nameLabel()->text(), "@**@121");
        EXPECT_EQ(cell->projectLabel()->text(), "项目名称:西瓜地第二期");
        EXPECT_EQ(cell->priceLabel()->text(), "价格:2100元/份");
        EXPECT_EQ(cell->additionalCopiesLabel()->text(), "售卖份数:10份");
        EXPECT_EQ(cell->earningsLabel()->text(), "年化收益:3%");
        // A second request for the same row builds a new cell.
        EXPECT_NE(cell, screen->tableViewCellForRowAtIndexPath(table, {0, 7})) << "cells are not reused";
        EXPECT_TRUE(f.showsText("年化收益:3%"));
    }
}

}  // namespace
