// The older home views: a new HomeCell's sample figures and their places, the narrow screen's
// smaller font, and the picture cell filling its area after a resize.
#include "program/fixture/ScreenFixture.h"

#include "app/Routes.h"
#include "app/ScreenLayout.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TableView.h"
#include "projects/olderhome/HomeCell.h"
#include "projects/olderhome/HomeHeaderViewCell.h"
#include "projects/olderhome/OlderHomeScreen.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(OlderHomeViewsTest, NewCellCarriesTheSampleFigures) {
    // The sample figures are the same on both phones; only the share label's font changes.
    for (const auto device : {ui::DeviceProfile::phone375x667, ui::DeviceProfile::phone320x480}) {
        fixture::ScreenFixture f({.device = device, .gateway = false});
        f.showTabBar();
        auto screen = std::dynamic_pointer_cast<zt::OlderHomeScreen>(zt::routes::HomeCell.make());
        ASSERT_TRUE(screen);
        f.push(screen);
        f.h().advance(1);
        auto& table = *screen->tableView();
        // The cell comes from the table with the "homeCell" identifier and holds fixed sample
        // figures, not a row's data.
        auto cell = zt::HomeCell::initCellWithTableView(table);
        EXPECT_EQ(cell->reuseIdentifier(), "homeCell");
        EXPECT_EQ(cell->moneyLabel->text(), "￥1000");
        EXPECT_EQ(cell->allLabel->text(), "10000份");
        EXPECT_EQ(cell->earningsLabel->text(), "%6-%12");
        EXPECT_DOUBLE_EQ(cell->progressSlider->progress(), 0.6);
        EXPECT_EQ(cell->alreadyLabel->text(), "35%");
        EXPECT_EQ(cell->AdditionalLabel->text(), "7777份");
        EXPECT_EQ(cell->remainingDaysLabel->text(), "30天");
        const auto s = zt::screenlayout::scale();
        // The money row's container starts 10 below the title's bottom, multiplied by the layout's
        // vertical scale.
        EXPECT_DOUBLE_EQ(cell->moneyLabel->superviewPtr()->frame().origin.y, (cell->titleLabel->frame().maxY() + 10) * s.y);
        // The bools act as 0 or 1, so the expected size is 14 on the 320x480 phone and 20
        // otherwise.
        EXPECT_EQ(cell->alreadyLabel->font().size, 14 * (device == ui::DeviceProfile::phone320x480) +
                                                       20 * (device != ui::DeviceProfile::phone320x480));
        EXPECT_TRUE(f.showsText("已筹份数"));

    }
}

// A row that scrolled out comes back from the reuse queue as it went: the same figures, nothing
// built twice, nothing left of the row it showed.
TEST(OlderHomeViewsTest, AReusedCellComesBackUntouched) {
    fixture::ScreenFixture f({.device = ui::DeviceProfile::phone320x480, .gateway = false});
    f.showTabBar();
    auto screen = std::dynamic_pointer_cast<zt::OlderHomeScreen>(zt::routes::HomeCell.make());
    ASSERT_TRUE(screen);
    f.push(screen);
    f.h().advance(1);
    auto& table = *screen->tableView();
    // The table is laid out so that visible rows exist before cells are read; cellAt lays out
    // again after each scroll.
    table.layoutIfNeeded();
    auto cellAt = [&](int row) {
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<zt::HomeCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    };
    const auto first = cellAt(0);
    ASSERT_TRUE(first);
    // The subview count at first build is kept to show that reuse adds nothing.
    const std::size_t built = first->backView->subviews().size();
    // The cell is selected so that its return can be shown to clear the selection.
    first->setSelected(true, false);

    // contentSize height minus bounds height is the largest offset, which scrolls to the bottom.
    table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
    ASSERT_FALSE(cellAt(0)) << "the first row has scrolled out";
    EXPECT_EQ(cellAt(2), first) << "the last row took the first row's cell from the queue";
    table.setContentOffset({0, 0});
    // Pointers are collected because rows 0 and 1 may get the returning cells in either order.
    std::set<zt::HomeCell*> shown;
    for (int row : {0, 1}) {
        const auto cell = cellAt(row);
        ASSERT_TRUE(cell);
        shown.insert(cell.get());
    }
    for (zt::HomeCell* cell : shown) {
        EXPECT_EQ(cell->backView->subviews().size(), built);
        EXPECT_EQ(cell->titleLabel->text(), "西瓜地第二期");
        EXPECT_EQ(cell->moneyLabel->text(), "￥1000");
        EXPECT_EQ(cell->AdditionalLabel->text(), "7777份");
        EXPECT_DOUBLE_EQ(cell->progressSlider->progress(), 0.6);
        EXPECT_FALSE(cell->isSelected());
    }
    // Straight from the queue, too.
    table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
    table.layoutIfNeeded();
    auto queued = zt::HomeCell::initCellWithTableView(table);
    EXPECT_EQ(queued->backView->subviews().size(), built);
    EXPECT_EQ(queued->remainingDaysLabel->text(), "30天");
}

TEST(OlderHomeViewsTest, PictureCellFillsItsAreaAfterAResize) {
    fixture::ScreenFixture f({.gateway = false});
    auto cell = ui::View::create<zt::HomeHeaderViewCell>(gfx::Rect{0, 0, 100, 50});
    const auto picture = gfx::Assets::named("xiangmu-1");
    cell->setImage(picture);
    EXPECT_EQ(cell->image(), picture);
    EXPECT_EQ(cell->imageView()->picture(), picture);
    // The accessor returns the same view on each call.
    EXPECT_EQ(cell->imageView(), cell->imageView()) << "made once";
    cell->setFrame({0, 0, 300, 120});
    cell->layoutIfNeeded();
    // After the resize and layout, the picture view covers the cell's whole bounds.
    EXPECT_EQ(cell->imageView()->frame(), cell->bounds());
}

}  // namespace
