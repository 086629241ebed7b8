// The tab bar container with the program's screens, the navigation container's bar look and the
// base screen's back item.
#include "account/MyCroTableController.h"
#include "account/MyViewController.h"
#include "app/GKZViewController.h"
#include "app/Routes.h"
#include "app/ZQNavigationController.h"
#include "app/ZQTabBarController.h"
#include "app/ZQViewController.h"
#include "program/registerAppScreens.h"
#include "community/YouthViewController.h"
#include "friends/FriendViewController.h"
#include "platform/gfx/Assets.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "projects/HomeViewController.h"
#include "projects/SellingViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zt::ZQTabBarController;

// Each test starts with the app's screen makers registered and a manual clock installed, so the
// tab controller can build its screens and time moves only when a test advances it.
class ZQTabBarControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zt::registerAppScreens();
        headless.installManualClock();
    }

    // Makes the tab container the headless window's root and runs until idle, so its view has
    // loaded and its tabs are set up before the test looks at them; the returned pointer keeps it
    // alive.
    std::shared_ptr<ZQTabBarController> showTabs() {
        auto tabs = std::make_shared<ZQTabBarController>();
        ui::setRootViewController(*headless.window(), tabs);
        headless.runUntilIdle();
        return tabs;
    }

    // Tab `index` as a navigation stack: `at` throws past the last tab, and the cast gives null
    // when that tab is not a navigation controller.
    std::shared_ptr<ui::NavigationController> stack(ZQTabBarController& tabs, std::size_t index) {
        return std::dynamic_pointer_cast<ui::NavigationController>(tabs.viewControllers().at(index));
    }

    // A 375 by 667 phone window with no display.
    shell::Headless headless{ui::DeviceProfile::phone375x667};
};

TEST_F(ZQTabBarControllerTest, ShowsFourTabsInOrderEachInANavigationStack) {
    auto tabs = showTabs();
    struct Tab {
        std::string title;
        std::string picture;
        std::string selectedPicture;
    };
    // The home screen renames its tab when its view loads, which it does at once as tab 1.
    const std::vector<Tab> expected = {{"紫桐", "首页a", "首页"},
                                       {"我的众筹", "我的众筹", "我的众筹点击"},
                                       {"亲友助力", "朋友担保", "朋友担保点击"},
                                       {"我的", "寄售平台", "寄售平台点击"}};
    // Asserted rather than expected, so the loop below never indexes past the tabs that exist.
    ASSERT_EQ(tabs->viewControllers().size(), expected.size());
    const std::vector<std::shared_ptr<ui::ViewController>> roots = {tabs->homeController, tabs->myCroTableController,
                                                                    tabs->friendViewController, tabs->myViewController};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        // Each tab must be the program's own navigation container holding exactly one screen, the
        // matching root listed above.
        auto nav = std::dynamic_pointer_cast<zt::ZQNavigationController>(tabs->viewControllers()[i]);
        ASSERT_NE(nav, nullptr);
        ASSERT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_EQ(nav->viewControllers().front(), roots[i]);

        auto item = tabs->tabBar()->items().at(i);
        EXPECT_EQ(item->title(), expected[i].title);
        // The plain picture is the tinted asset; the selected one keeps its own colours.
        EXPECT_EQ(item->image(), gfx::Assets::named(expected[i].picture));
        // The plain picture must not keep its original colours, so the bar can tint it.
        EXPECT_NE(item->image()->renderingMode(), gfx::RenderingMode::original);
        ASSERT_NE(item->selectedImage(), nullptr);
        EXPECT_EQ(item->selectedImage()->renderingMode(), gfx::RenderingMode::original);
        // The selected picture is compared by size, not by identity, because it is an
        // original-mode image and need not be the named asset object itself.
        EXPECT_EQ(item->selectedImage()->size(), gfx::Assets::named(expected[i].selectedPicture)->size());
        // The same yellow that the selected-tab test reads back from the tapped button's title.
        EXPECT_EQ(item->titleTextAttributes(ui::ControlState::highlighted).color, gfx::Color::rgb(253, 212, 14));
    }
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(tabs->homeController->title(), "紫桐");
    EXPECT_EQ(tabs->myCroTableController->title(), "我的众筹");

    // The screens are the program's own classes; the two without a tab are kept but never built.
    EXPECT_NE(std::dynamic_pointer_cast<zt::HomeViewController>(tabs->homeController), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<zt::MyCroTableController>(tabs->myCroTableController), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<zt::FriendViewController>(tabs->friendViewController), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<zt::MyViewController>(tabs->myViewController), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<zt::YouthViewController>(tabs->youthViewController), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<zt::SellingViewController>(tabs->sellingViewController), nullptr);
    // Both screens exist and are of the right classes, but they have no tab, so their views never
    // load and their titles stay empty.
    EXPECT_FALSE(tabs->youthViewController->isViewLoaded());
    EXPECT_FALSE(tabs->sellingViewController->isViewLoaded());
    EXPECT_TRUE(tabs->youthViewController->title().empty());
    EXPECT_TRUE(tabs->sellingViewController->title().empty());
}

TEST_F(ZQTabBarControllerTest, BarsTakeTheProgramsColours) {
    auto tabs = showTabs();
    // Both the bar tint and the background are set to the same dark grey.
    EXPECT_EQ(tabs->tabBar()->barTintColor(), gfx::Color::rgb(45, 45, 45));
    EXPECT_EQ(tabs->tabBar()->backgroundColor(), gfx::Color::rgb(45, 45, 45));
    // Every tab bar made afterwards too.
    EXPECT_EQ(ui::TabBar().barTintColor(), gfx::Color::rgb(45, 45, 45));

    // The first tab's stack stands for every stack; each is the same navigation container class.
    auto bar = stack(*tabs, 0)->navigationBar();
    EXPECT_EQ(bar->barTintColor(), gfx::Color::rgb(218, 216, 219));
    EXPECT_EQ(bar->tintColor(), gfx::Color::white());
    EXPECT_EQ(bar->titleTextAttributes().color, gfx::Color::white());
    EXPECT_EQ(bar->backgroundImage(), gfx::Assets::named("状态栏"));
}

TEST_F(ZQTabBarControllerTest, SelectedTabTitleIsYellow) {
    auto tabs = showTabs();
    // Tapping the third bar button selects tab 2; only that button's title turns yellow.
    headless.tap(*tabs->tabBar()->buttons().at(2));
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    EXPECT_EQ(tabs->tabBar()->buttons().at(2)->titleLabel()->textColor(), gfx::Color::rgb(253, 212, 14));
    EXPECT_NE(tabs->tabBar()->buttons().at(0)->titleLabel()->textColor(), gfx::Color::rgb(253, 212, 14));
}

// Running the set-up a second time must reuse every existing screen and stack rather than add
// more.
TEST_F(ZQTabBarControllerTest, SettingUpAgainCreatesNoScreenAndNoTab) {
    auto tabs = showTabs();
    const std::vector<std::shared_ptr<ui::ViewController>> before = {
        tabs->homeController,    tabs->myCroTableController, tabs->friendViewController,
        tabs->myViewController,  tabs->youthViewController,  tabs->sellingViewController};
    const auto stacks = tabs->viewControllers();

    // The vectors below are compared pointer by pointer, so a newly made screen or stack would
    // fail the check even if its class and title matched.
    tabs->setupAllChildViewController();

    const std::vector<std::shared_ptr<ui::ViewController>> after = {
        tabs->homeController,    tabs->myCroTableController, tabs->friendViewController,
        tabs->myViewController,  tabs->youthViewController,  tabs->sellingViewController};
    EXPECT_EQ(after, before);
    EXPECT_EQ(tabs->viewControllers(), stacks);
    EXPECT_EQ(stack(*tabs, 1)->viewControllers().front(), tabs->myCroTableController);
}

TEST_F(ZQTabBarControllerTest, AScreenWithoutAMakerGetsNoTab) {
    // Empties the friend screen's maker until `none` goes out of scope at the test's end. That tab
    // is skipped, so the later tabs move up one: the third item becomes the "我的" tab that is
    // otherwise fourth.
    auto none = zt::routes::FriendViewController.replaceForScope({});
    auto tabs = showTabs();
    EXPECT_EQ(tabs->friendViewController, nullptr);
    ASSERT_EQ(tabs->viewControllers().size(), 3u);
    EXPECT_EQ(tabs->tabBar()->items().at(2)->title(), "我的");
}

TEST_F(ZQTabBarControllerTest, AScreenPushedOnABaseScreenShowsTheArrowWithoutText) {
    auto tabs = showTabs();
    // The home tab: the holdings tab would put up the login gate over the stack, logged out.
    headless.tap(*tabs->tabBar()->buttons().at(0));
    auto nav = stack(*tabs, 0);
    auto next = std::make_shared<zt::ZQViewController>();
    next->setTitle("详情");
    nav->pushViewController(next, false);
    headless.runUntilIdle();

    auto back = nav->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    // A missing title counts as empty through `value_or("")`; the back item must show only its
    // arrow image.
    EXPECT_FALSE(back->titleForState(ui::ControlState::normal).value_or("").size());
    EXPECT_NE(back->imageForState(ui::ControlState::normal), nullptr);

    // The back button takes the screen off again.
    headless.tap(*back);
    // One second on the manual clock lets the pop animation finish before the stack is counted.
    headless.advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ZQTabBarControllerTest, DrawerScreenTintsItsTabBarWhite) {
    // A plain tab container, not the program's own. The drawer screen turns its parent's tab bar
    // tint white once its view has loaded.
    auto tabs = std::make_shared<ui::TabBarController>();
    auto drawer = std::make_shared<zt::GKZViewController>();
    tabs->addChildViewController(drawer);
    ui::setRootViewController(*headless.window(), tabs);
    headless.runUntilIdle();
    EXPECT_TRUE(drawer->isViewLoaded());
    EXPECT_EQ(tabs->tabBar()->tintColor(), gfx::Color::white());
}

}  // namespace
