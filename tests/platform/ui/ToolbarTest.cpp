// Toolbar: items laid out with flexible and fixed spaces, taps reaching the item's action, and
// later changes of an item shown.
#include "platform/ui/Toolbar.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::BarButtonItem;

// Each test starts with a 320 x 480 window holding a toolbar 44 points tall at y 436, so the bar's
// lower edge meets the window's at 480. SetUp installs the fixture's manual clock before any view
// exists, and TearDown removes it again.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        bar = std::make_shared<ui::Toolbar>(gfx::Rect{0, 436, 320, 44});
        window->addSubview(bar);
    }
    void TearDown() override { fnd::setClock(nullptr); }

    // Converts the centre of the view's bounds into window coordinates (a null target), then sends
    // a touch that begins and ends at that point 0.05 seconds apart on the manual clock.
    void tap(const ui::View& view) {
        const gfx::Point p = view.convertPointTo(view.bounds().center(), nullptr);
        window->sendTouches(ui::TouchPhase::began, {p});
        clock->advanceBy(0.05);
        window->sendTouches(ui::TouchPhase::ended, {p});
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Toolbar> bar;
};

}  // namespace

TEST_F(ToolbarTest, FlexibleSpacePushesItemsToTheEdgesAndTapsRunActions) {
    int cancels = 0, dones = 0;
    auto cancel = BarButtonItem::withTitle("取消", ui::BarButtonItemStyle::plain, [&](BarButtonItem&) { ++cancels; });
    auto done = BarButtonItem::withTitle("确定", ui::BarButtonItemStyle::done, [&](BarButtonItem&) { ++dones; });
    // The fixed space stays 20 points wide and the flexible space takes whatever width is left,
    // which pushes cancel to the left margin and done to the right margin.
    auto fixed = BarButtonItem::withSystemItem(ui::BarButtonSystemItem::fixedSpace);
    fixed->setWidth(20);
    bar->setItems({cancel, fixed, BarButtonItem::withSystemItem(ui::BarButtonSystemItem::flexibleSpace), done});
    bar->layoutIfNeeded();

    auto cancelView = bar->viewForItem(*cancel);
    auto doneView = bar->viewForItem(*done);
    ASSERT_NE(cancelView, nullptr);
    ASSERT_NE(doneView, nullptr);
    // Space items take part in layout but get no view of their own.
    EXPECT_EQ(bar->viewForItem(*fixed), nullptr);
    EXPECT_EQ(cancelView->x(), ui::Toolbar::edgeMargin);
    EXPECT_EQ(doneView->frame().maxX(), 320 - ui::Toolbar::edgeMargin);

    tap(*doneView);
    EXPECT_EQ(dones, 1);
    EXPECT_EQ(cancels, 0);

    done->setEnabled(false);  // the bar follows the change
    // The view is fetched again rather than reused, so the test holds whether the bar updates the
    // button in place or builds a new one.
    doneView = bar->viewForItem(*done);
    bar->layoutIfNeeded();
    // The cast expects a titled item's view to be a ui::Button.
    EXPECT_FALSE(std::static_pointer_cast<ui::Button>(doneView)->isEnabled());
    tap(*doneView);
    EXPECT_EQ(dones, 1);
}

// A custom view as wide as the bar is placed at x 0 rather than at edgeMargin, and it becomes a
// direct subview of the bar.
TEST_F(ToolbarTest, ACustomViewAsWideAsTheBarFillsIt) {
    auto container = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 44});
    bar->setItems({BarButtonItem::withCustomView(container)});
    bar->layoutIfNeeded();
    EXPECT_EQ(container->frame(), (gfx::Rect{0, 0, 320, 44}));
    EXPECT_EQ(container->superviewPtr(), bar.get());
}
