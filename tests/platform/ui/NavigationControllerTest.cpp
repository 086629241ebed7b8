// The navigation bar, its back button and items, and how a stack shares the screen with the tab
// bar.
#include "platform/gfx/Assets.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ui;
using gfx::Rect;

namespace {

// A phone-sized headless window whose root is a tab bar controller with two tabs; the first tab is
// nav, a stack that starts at root. Widths and heights in the tests follow from 375 by 667, a 64
// point navigation bar and a 49 point tab bar.
class Stacks : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any controller exists, so transitions and animations move only when a
        // test calls advance.
        headless.installManualClock();
        // This title is what the back button and the first tab button show in later tests.
        root->setTitle("首页");
        nav = std::make_shared<NavigationController>(root);
        tabs = std::make_shared<TabBarController>();
        // The second tab gives the tab bar two buttons and a tab that can be selected instead of
        // nav.
        tabs->setViewControllers({nav, std::make_shared<NavigationController>(std::make_shared<ViewController>())});
        setRootViewController(*headless.window(), tabs);
    }
    // Ends any modal transition a test left running, so it cannot leak into the next test.
    void TearDown() override { ViewController::finishModalTransitions(); }

    // Advances by the full transition length, so the pushed screen is on top and at rest when this
    // returns. The flag is set before the push because it decides the tab bar at push time.
    std::shared_ptr<ViewController> push(bool hidesBottomBar = false) {
        auto vc = std::make_shared<ViewController>();
        vc->hidesBottomBarWhenPushed = hidesBottomBar;
        nav->pushViewController(vc, true);
        headless.advance(NavigationController::transitionDuration);
        return vc;
    }
    NavigationBar& bar() { return *nav->navigationBar(); }

    shell::Headless headless{DeviceProfile::phone375x667};
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TabBarController> tabs;
};

TEST_F(Stacks, screensSitBetweenTheBarsAndTakeTheTabBarsRoomWhenItHides) {
    // In window coordinates root sits below the navigation bar at y 64 and is 667 − 64 − 49 = 554
    // tall, leaving the bottom 49 points to the tab bar.
    EXPECT_EQ(root->view()->convertRectTo(root->view()->bounds(), nullptr), Rect(0, 64, 375, 667 - 64 - 49));

    auto plain = push();
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    // A screen that asks hides the tab bar and takes its room: 667 − 64 = 603 tall.
    auto hiding = push(true);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(hiding->view()->convertRectTo(hiding->view()->bounds(), nullptr), Rect(0, 64, 375, 667 - 64));
    // Still hidden with another screen above the one that asked.
    auto above = push();
    EXPECT_TRUE(tabs->tabBar()->isHidden());

    // After the pop only root and plain remain, and neither asked, so the tab bar returns and
    // plain is 554 tall again.
    nav->popToViewController(plain, true);
    headless.advance(NavigationController::transitionDuration);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    EXPECT_EQ(plain->view()->convertRectTo(plain->view()->bounds(), nullptr), Rect(0, 64, 375, 667 - 64 - 49));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// With one screen there is no back button; after a push it carries the lower screen's title and an
// arrow image.
TEST_F(Stacks, theBackButtonShowsTheScreenBelowAndPops) {
    EXPECT_EQ(bar().backButton(), nullptr);
    auto second = push();
    ASSERT_NE(bar().backButton(), nullptr);
    EXPECT_EQ(bar().backButton()->titleForState(ControlState::normal), "首页");
    EXPECT_NE(bar().backButton()->imageForState(ControlState::normal), nullptr);

    // The pop runs only after the transition time passes; the popped screen then has no parent.
    ASSERT_TRUE(headless.tap(*bar().backButton()));
    headless.advance(NavigationController::transitionDuration);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(bar().backButton(), nullptr);
    EXPECT_EQ(second->parentViewController(), nullptr);
}

// The push is not advanced, so the first tap lands mid-transition and is dropped: the stack keeps
// 2 screens until the second tap after advancing.
TEST_F(Stacks, tapsWaitWhileScreensSlide) {
    nav->pushViewController(std::make_shared<ViewController>(), true);
    ASSERT_NE(bar().backButton(), nullptr);
    headless.tap(*bar().backButton());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    headless.advance(NavigationController::transitionDuration);
    headless.tap(*bar().backButton());
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // The same while a modal screen slides up.
    auto modal = std::make_shared<ViewController>();
    // The window refuses touches for the whole modal slide and takes them again once
    // modalTransitionDuration has passed.
    root->presentViewController(modal, true);
    EXPECT_FALSE(headless.window()->isUserInteractionEnabled());
    headless.advance(ViewController::modalTransitionDuration);
    EXPECT_TRUE(headless.window()->isUserInteractionEnabled());
}

// Each case sets up the screen below and states the back button title: its title; the back item's
// title, which wins; an empty back item title, which leaves no title at all; and no title, which
// falls back to 返回.
TEST_F(Stacks, backTitleRules) {
    struct Case {
        const char* name;
        std::string title;
        std::optional<std::string> backItemTitle;
        std::optional<std::string> shown;  // none: the arrow alone
    };
    const Case cases[] = {
        {"the screen's title", "首页", std::nullopt, "首页"},
        {"the back item's own title", "首页", "上一步", "上一步"},
        {"an empty back item shows the arrow alone", "首页", "", std::nullopt},
        {"no title at all", "", std::nullopt, "返回"},
    };
    // Each case builds its own stack outside the window and pushes without animation, so the
    // button exists at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto below = std::make_shared<ViewController>();
        below->setTitle(c.title);
        // The back item is set only when the case has one; an empty string is a real title here,
        // unlike nullopt.
        if (c.backItemTitle) below->navigationItem()->setBackBarButtonItem(BarButtonItem::withTitle(*c.backItemTitle));
        auto stack = std::make_shared<NavigationController>(below);
        stack->pushViewController(std::make_shared<ViewController>(), false);
        auto button = stack->navigationBar()->backButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->titleForState(ControlState::normal), c.shown);
        // Every case, the arrow-only one included, keeps 返回 as the accessibility label.
        EXPECT_EQ(button->accessibilityLabel(), "返回") << "the arrow alone still has a name";
    }
}

TEST_F(Stacks, aLeftItemReplacesTheBackButtonAndItemsFollowChanges) {
    auto second = push();
    int taps = 0;
    // The handler counts taps through a reference to the local counter.
    auto item = BarButtonItem::withTitle("关闭", BarButtonItemStyle::plain, [&](BarButtonItem&) { ++taps; });
    second->navigationItem()->setLeftBarButtonItem(item);
    EXPECT_EQ(bar().backButton(), nullptr);
    ASSERT_EQ(bar().leftViews().size(), 1u);
    headless.tap(*bar().leftViews()[0]);
    EXPECT_EQ(taps, 1);

    // Disabling the item after it is shown reaches the view in the bar: the second tap adds
    // nothing.
    item->setEnabled(false);
    headless.tap(*bar().leftViews()[0]);
    EXPECT_EQ(taps, 1);

    // A title change on the top screen updates the bar's label without another push.
    second->setTitle("详情");
    EXPECT_EQ(bar().titleLabel()->text(), "详情");
    // A title view hides the label and is put straight into the bar.
    auto custom = View::create(Rect(0, 0, 100, 44));
    second->navigationItem()->setTitleView(custom);
    EXPECT_TRUE(bar().titleLabel()->isHidden());
    EXPECT_EQ(custom->superview().get(), &bar());
}

// Appearance is one global value, so it is saved and restored to keep other tests on the defaults.
TEST_F(Stacks, barAppearanceAppliesToBarsMadeAfterwards) {
    const auto saved = NavigationBar::appearance();
    NavigationBar::appearance().barTintColor = gfx::Color::rgb(218, 216, 219);
    NavigationBar::appearance().tintColor = gfx::Color::white();
    NavigationBar::appearance().titleTextAttributes.color = gfx::Color::white();
    // The controller and its bar are both obtained before the restore, so they are made under the
    // changed appearance.
    auto fresh = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    auto made = fresh->navigationBar();
    NavigationBar::appearance() = saved;

    EXPECT_EQ(made->barTintColor(), gfx::Color::rgb(218, 216, 219));
    EXPECT_EQ(made->tintColor(), gfx::Color::white());
    EXPECT_EQ(made->titleLabel()->textColor(), gfx::Color::white());
    // The bar made in SetUp, before the change, has no bar tint: appearance does not reach bars
    // already made.
    EXPECT_EQ(bar().barTintColor(), std::nullopt);
}

// The subclass changes appearance in viewDidLoad, which runs while it becomes the window's root.
TEST_F(Stacks, appearanceSetWhileTheViewLoadsReachesBarsAsTheyEnterTheWindow) {
    struct Tabs : TabBarController {
        void viewDidLoad() override {
            TabBar::appearance().barTintColor = gfx::Color::rgb(45, 45, 45);
            NavigationBar::appearance().tintColor = gfx::Color::white();
        }
    };
    const auto savedNav = NavigationBar::appearance();
    const auto savedTab = TabBar::appearance();
    auto stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    // An explicit tint set before the bar enters the window.
    stack->navigationBar()->setTintColor(gfx::Color::red());  // its own choice stays
    auto other = std::make_shared<Tabs>();
    other->setViewControllers({stack});
    setRootViewController(*headless.window(), other);
    // Restored only after the new root is in the window, so the values set during loading reach
    // its bars first.
    NavigationBar::appearance() = savedNav;
    TabBar::appearance() = savedTab;

    // The tab bar takes the grey set during loading, while the navigation bar keeps its own red
    // over appearance's white.
    EXPECT_EQ(other->tabBar()->barTintColor(), gfx::Color::rgb(45, 45, 45));
    EXPECT_EQ(stack->navigationBar()->tintColor(), gfx::Color::red());
}

TEST_F(Stacks, hidingTheBarGivesItsRoomToTheScreen) {
    // Animated hiding gives the room at once: root moves to y 0 and is 667 − 49 = 618 tall, but
    // the bar itself is hidden only after the animation has run.
    nav->setNavigationBarHidden(true, true);
    EXPECT_EQ(root->view()->frame(), Rect(0, 0, 375, 667 - 49));
    headless.advance(0.5);
    EXPECT_TRUE(bar().isHidden());
    // Showing without animation restores the bar and the frame at y 64, 554 tall, at once.
    nav->setNavigationBarHidden(false, false);
    EXPECT_FALSE(bar().isHidden());
    EXPECT_EQ(root->view()->frame(), Rect(0, 64, 375, 667 - 64 - 49));

    // With a translucent bar the pushed screen is laid out under it, from y 0 and 618 tall.
    bar().setTranslucent(true);
    push();
    EXPECT_EQ(nav->topViewController()->view()->frame(), Rect(0, 0, 375, 667 - 49));
}

TEST_F(Stacks, tabsFollowTheirScreensTitlesAndColours) {
    auto tabBar = tabs->tabBar();
    ASSERT_EQ(tabBar->buttons().size(), 2u);
    EXPECT_EQ(tabBar->buttons()[0]->titleLabel()->text(), "首页");
    // Renaming the screen renames its tab button at once.
    root->setTitle("紫桐");
    EXPECT_EQ(tabBar->buttons()[0]->titleLabel()->text(), "紫桐");

    const auto gold = gfx::Color::rgb(253, 212, 14);
    // The first tab is selected at start, so it shows the highlighted-state colour and the
    // selected image, which is the very object set.
    root->tabBarItem()->setTitleTextAttributes({gold, std::nullopt}, ControlState::highlighted);
    auto original = gfx::Assets::named("首页")->withRenderingMode(gfx::RenderingMode::original);
    root->tabBarItem()->setImage(gfx::Assets::named("首页a"));
    root->tabBarItem()->setSelectedImage(original);
    EXPECT_EQ(tabBar->buttons()[0]->titleLabel()->textColor(), gold);
    EXPECT_EQ(tabBar->buttons()[0]->currentPicture(), original);

    // Once the second tab is selected, the first falls back to the default grey and its plain
    // image, and the second takes the tab bar's tint.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(tabBar->buttons()[0]->titleLabel()->textColor(), TabBar::defaultUnselectedTint());
    EXPECT_EQ(tabBar->buttons()[0]->currentPicture(), root->tabBarItem()->image());
    EXPECT_EQ(tabBar->buttons()[1]->titleLabel()->textColor(), tabBar->tintColor());
}

bool near(gfx::Color a, gfx::Color b) {
    // Compares red, green and blue within 0.02 each; alpha is ignored.
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
}

// The colours drawn in a tab's picture area, in the window's pixels.
std::vector<gfx::Color> pictureArea(shell::Headless& headless, const View& button) {
    // Renders the whole window, then samples a band of the button from y 3 to 33 over its full
    // width, turned into window pixels; at scale 2 that is 60 rows.
    gfx::Canvas canvas = headless.render();
    const double scale = headless.scale();
    const Rect area = button.convertRectTo({0, 3, button.width(), 30}, nullptr);
    std::vector<gfx::Color> colours;
    for (int y = int(area.minY() * scale); y < int(area.maxY() * scale); ++y) {
        for (int x = int(area.minX() * scale); x < int(area.maxX() * scale); ++x) colours.push_back(canvas.pixel(x, y));
    }
    return colours;
}

// The selected tab uses an original-mode picture and must show its own colour; the unselected tab
// must show the default grey and nothing but grey.
TEST_F(Stacks, unselectedTabPicturesAreTintedAndAnOriginalSelectedPictureKeepsItsColours) {
    auto own = gfx::Assets::named("首页");
    ASSERT_NE(own, nullptr);
    // A colour of the picture's own, taken from its middle row.
    std::optional<gfx::Color> ownColour;
    // Scans the picture's middle row for the first opaque pixel whose red and blue differ by more
    // than 0.1, so it is not grey.
    for (int x = 0; x < own->pixelWidth() && !ownColour; ++x) {
        const gfx::Color c = own->pixel(x, own->pixelHeight() / 2);
        if (c.a == 1 && std::abs(c.r - c.b) > 0.1) ownColour = c.withAlpha(1);
    }
    ASSERT_TRUE(ownColour) << "the picture should have a colour that is not grey";
    root->tabBarItem()->setImage(gfx::Assets::named("首页a"));
    root->tabBarItem()->setSelectedImage(own->withRenderingMode(gfx::RenderingMode::original));
    // The second tab gets its own picture so there is something to tint in its area.
    auto second = tabs->viewControllers()[1]->tabBarItem();
    second->setImage(gfx::Assets::named("我的众筹"));

    auto tabBar = tabs->tabBar();
    const auto selected = pictureArea(headless, *tabBar->buttons()[0]);
    EXPECT_TRUE(std::any_of(selected.begin(), selected.end(), [&](gfx::Color c) { return near(c, *ownColour); }));

    const auto unselected = pictureArea(headless, *tabBar->buttons()[1]);
    const gfx::Color grey = TabBar::defaultUnselectedTint();
    EXPECT_TRUE(std::any_of(unselected.begin(), unselected.end(), [&](gfx::Color c) { return near(c, grey); }));
    // Every sampled pixel, background included, must have near-equal channels, so no colour of the
    // picture's own shows through.
    EXPECT_TRUE(std::all_of(unselected.begin(), unselected.end(), [](gfx::Color c) {
        return std::abs(c.r - c.g) < 0.02 && std::abs(c.g - c.b) < 0.02;
    }));
}

// Pushing a screen already on the stack, whether the top or the root, is ignored, so 2 screens
// remain. popToRoot returns the one it removed, and popping the lone root returns nullptr.
TEST_F(Stacks, pushingAScreenTwiceIsRefused) {
    auto second = push();
    nav->pushViewController(second, false);
    nav->pushViewController(root, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->popToRootViewController(false).size(), 1u);
    EXPECT_EQ(nav->popViewController(false), nullptr);
}

}  // namespace
