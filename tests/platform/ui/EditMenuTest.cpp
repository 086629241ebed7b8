// The shared edit menu over a window, and the clipboard its copy item writes to.
#include "platform/ui/EditMenu.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::Clipboard;
using ui::EditMenu;

class EditMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        bubble = std::make_shared<ui::View>(gfx::Rect{100, 200, 150, 40});
        window->addSubview(bubble);
        // The clipboard and menu are shared singletons, so each test clears the clipboard and
        // installs fresh items that log what they did.
        Clipboard::general().clear();
        EditMenu::shared().setMenuItems({
            {"复制", [this] { Clipboard::general().setString("你好"); log.push_back("copy"); }},
            {"删除", [this] { log.push_back("delete"); }},
        });
        // The target is the whole bubble, window rect (100, 200, 150, 40).
        EditMenu::shared().setTargetRectInView(bubble->bounds(), bubble);
    }
    void TearDown() override {
        // The shared menu and clipboard would otherwise carry state into later tests, so the menu
        // is hidden, its items emptied and the hooks removed before the clock goes.
        EditMenu::shared().setMenuVisible(false);
        EditMenu::shared().setMenuItems({});
        Clipboard::general().setSystemHooks({});
        fnd::setClock(nullptr);
    }

    void tap(gfx::Point p) {
        window->sendTouches(ui::TouchPhase::began, {p});
        // The clock moves 0.05 seconds between touch down and touch up.
        clock->advanceBy(0.05);
        window->sendTouches(ui::TouchPhase::ended, {p});
    }
    // Gives a view's centre in window coordinates, the form sendTouches takes.
    gfx::Point centre(const ui::View& v) { return v.convertPointTo(v.bounds().center(), nullptr); }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> bubble;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(EditMenuTest, ShowsItsItemsAboveTheTargetAndCopiesOnATap) {
    EditMenu::shared().setMenuVisible(true, true);
    ASSERT_TRUE(EditMenu::shared().isMenuVisible());
    auto bar = EditMenu::shared().menuView();
    ASSERT_NE(bar, nullptr);
    const gfx::Rect frame = bar->convertRectTo(bar->bounds(), nullptr);
    // The bar's bottom sits arrowGap above the bubble's top at y 200. It is centred on the
    // bubble's midX, 100 + 75 = 175, to within half a point.
    EXPECT_EQ(frame.maxY(), 200 - EditMenu::arrowGap);
    EXPECT_NEAR(frame.midX(), 175, 0.5);
    auto buttons = EditMenu::shared().itemButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->currentTitle(), std::optional<std::string>("复制"));
    EXPECT_EQ(buttons[1]->currentTitle(), std::optional<std::string>("删除"));

    tap(centre(*buttons[0]));
    EXPECT_EQ(log, (std::vector<std::string>{"copy"}));
    // Running an item also hides the menu.
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());
    EXPECT_EQ(Clipboard::general().string(), std::optional<std::string>("你好"));
}

TEST_F(EditMenuTest, ATapElsewhereOnlyHidesTheMenu) {
    bubble->setFrame({100, 10, 150, 40});  // no room above: the menu goes below
    EditMenu::shared().setMenuVisible(true);
    auto bar = EditMenu::shared().menuView();
    ASSERT_NE(bar, nullptr);
    // The bubble now spans y 10 to 50, so the bar starts arrowGap below 50.
    EXPECT_EQ(bar->frame().minY(), 50 + EditMenu::arrowGap);
    tap({20, 400});
    // A tap away from the bar hides the menu without running any item or touching the clipboard.
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Clipboard::general().hasStrings());

    // Without a target in a window there is nothing to show.
    bubble->removeFromSuperview();
    EditMenu::shared().setMenuVisible(true);
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());
}

TEST(ClipboardTest, SystemHooksCarryTheTextWhenSet) {
    auto& clipboard = Clipboard::general();
    clipboard.clear();
    EXPECT_FALSE(clipboard.hasStrings());
    clipboard.setString("本地");
    EXPECT_EQ(clipboard.string(), std::optional<std::string>("本地"));

    std::string system = "系统";
    // The setter and getter capture system by reference. While they are set, reads come from the
    // getter instead of the locally stored string.
    clipboard.setSystemHooks({[&](const std::string& t) { system = t; }, [&] { return std::optional(system); }});
    EXPECT_EQ(clipboard.string(), std::optional<std::string>("系统"));
    clipboard.setString("复制的");
    EXPECT_EQ(system, "复制的");
    clipboard.setSystemHooks({});
    // The hooks are removed before system leaves scope, since they refer to it. The last string
    // set was also kept locally, so it reads back.
    EXPECT_EQ(clipboard.string(), std::optional<std::string>("复制的"));
}
