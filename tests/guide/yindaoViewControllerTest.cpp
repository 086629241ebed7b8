// The guide screen: guide pages on a first start, the launch picture and the silent login on later
// ones, and every way out ending in the tab bar. Logins against a live gateway are in tests/e2e.
#include "guide/yindaoViewController.h"

#include "app/AppDelegate.h"
#include "app/Routes.h"
#include "app/support/PlainTabScreens.h"
#include "guide/ZRQIntroView.h"
#include "guide/ZqPageControl.h"
#include "program/fixture/ScreenFixture.h"
#include "net/StoredCredentials.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using zt::yindaoViewController;
using zt::ZRQIntroView;

// Every test gets a screen fixture with no gateway, plain tab screens, and a guide route replaced
// for as long as the test object lives, so each launch builds a bare yindaoViewController. The
// members are built in the order they are declared: env, then plainScreens, then guideRoute.
class YindaoTest : public ::testing::Test {
protected:
    // Without a gateway: nothing listens where a login request goes, so it fails with a refused
    // connection.
    explicit YindaoTest(ui::DeviceProfile device = ui::DeviceProfile::phone375x667)
        : env({.device = device, .gateway = false}) {}

    // Yields null whenever the root is not the guide screen, for example once the tab bar has
    // replaced it. Tests therefore assert on the pointer before they use it.
    std::shared_ptr<yindaoViewController> guide() {
        return std::dynamic_pointer_cast<yindaoViewController>(env.root());
    }
    // Yields nullopt when the key was never written.
    std::optional<std::string> storedFlag() {
        // What a later start reads from the file.
        env.useFreshDefaults();
        return fnd::UserDefaults::standard().stringForKey("ifyindao");
    }

    fixture::ScreenFixture env;
    // Plain tab screens: these tests look at the hand-over, not at the screens.
    app_test::PlainTabScreens plainScreens;
    zt::Route<>::Scoped guideRoute =
        zt::routes::yindaoViewController.replaceForScope([] { return std::make_shared<yindaoViewController>(); });
};

// The parameter is the stored "ifyindao" value; nullopt leaves the key unwritten.
class FirstStartFlagTest : public YindaoTest, public ::testing::WithParamInterface<std::optional<std::string>> {};

// Only the exact value "1" skips the guide. Here the credentials are complete, yet the pages still
// show: no spinner is made, the app has no root view controller yet, and it is not logged in.
TEST_P(FirstStartFlagTest, AnyFlagButOneShowsTheGuidePages) {
    if (GetParam()) fnd::UserDefaults::standard().setString("ifyindao", *GetParam());
    ASSERT_TRUE(zt::StoredCredentials::store("13800000001", "zitong2026"));
    ASSERT_TRUE(env.launch());

    auto screen = guide();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->introView, nullptr);
    EXPECT_EQ(screen->activity, nullptr);
    // The done button of the intro view is the screen's only button with this title.
    EXPECT_EQ(env.h().buttonWithTitle("立即体验"), screen->introView->doneButton());
    EXPECT_EQ(env.app->rootViewController, nullptr);
    EXPECT_FALSE(env.app->loginBool);
}

// "1 " with a trailing space and "true" are included to show that the match is exact, not a
// trimmed or boolean reading.
INSTANTIATE_TEST_SUITE_P(Flags, FirstStartFlagTest,
                         ::testing::Values(std::nullopt, std::optional<std::string>("0"),
                                           std::optional<std::string>(""), std::optional<std::string>("1 "),
                                           std::optional<std::string>("true")));

// An offset of 2 * 375 puts the 375-wide guide on its third page, where the done button lies.
// runUntilIdle lets the scroll settle before the tap.
TEST_F(YindaoTest, TheGuideButtonStoresTheFlagAndShowsTheTabBarOnTheHomeTab) {
    ASSERT_TRUE(env.launch());
    auto screen = guide();
    auto intro = screen->introView;
    intro->scrollView()->setContentOffset({2 * 375, 0});
    env.h().runUntilIdle();

    ASSERT_TRUE(env.h().tap(*intro->doneButton()));
    ASSERT_TRUE(env.showsTabBar());
    // Index 0 is the home tab.
    EXPECT_EQ(env.app->rootViewController->selectedIndex(), 0u);
    EXPECT_FALSE(env.app->loginBool);
    // The stored value is exactly "1", the one value that FirstStartFlagTest shows makes a later
    // start skip the pages.
    EXPECT_EQ(storedFlag(), std::optional<std::string>("1"));

    // A second press (the button is gone from the window by now) changes nothing.
    auto tabs = env.app->rootViewController;
    // The handler is called directly because the button can no longer be tapped. Both the root and
    // the tab bar controller must stay the same objects, so a repeated press builds no second tab
    // bar.
    intro->onFinishedIntroButtonPressed();
    EXPECT_EQ(env.app->rootViewController, tabs);
    EXPECT_EQ(env.root(), tabs);
}

// Runs the guide on a 320x568 device so the launch picture and spinner frames can be checked
// against that size.
class YindaoOn320x568Test : public YindaoTest {
protected:
    YindaoOn320x568Test() : YindaoTest(ui::DeviceProfile::phone320x568) {}
};

// With the flag at "1" and both username and keychain password stored, the guide shows the launch
// picture and starts a login instead of the pages.
TEST_F(YindaoOn320x568Test, LaterStartShowsTheLaunchPictureWithASpinnerWhileLoggingIn) {
    fnd::UserDefaults::standard().setString("ifyindao", "1");
    ASSERT_TRUE(zt::StoredCredentials::store("13800000001", "zitong2026"));
    ASSERT_TRUE(env.launch());

    auto screen = guide();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->introView, nullptr);
    ASSERT_NE(screen->launchImageView, nullptr);
    // The launch picture covers the whole screen from the origin.
    EXPECT_EQ(screen->launchImageView->frame(), (gfx::Rect{0, 0, 320, 568}));
    EXPECT_EQ(screen->launchImageView->contentMode(), gfx::ContentMode::aspectFill);
    EXPECT_NE(screen->launchImageView->picture(), nullptr);
    ASSERT_NE(screen->activity, nullptr);
    // The 30x30 spinner is centred: (320 - 30) / 2 = 145 and (568 - 30) / 2 = 269.
    EXPECT_EQ(screen->activity->frame(), (gfx::Rect{145, 269, 30, 30}));
    // The spinner hangs on the launch picture, not on the screen's root view, so removing the
    // picture would take it along.
    EXPECT_EQ(screen->activity->superview().get(), screen->launchImageView.get());
    EXPECT_TRUE(screen->activity->isAnimating());

    // The request fails (nobody listens): logged out, credentials kept for the next start.
    ASSERT_TRUE(env.waitUntil([&] { return env.showsTabBar(); }));
    // After the hand-over the spinner has left its superview and the login user has no user_id.
    // The stored username and the keychain password under "zitong.login" both stay in place.
    EXPECT_FALSE(env.app->loginBool);
    EXPECT_EQ(screen->activity->superview(), nullptr);
    EXPECT_FALSE(env.app->loginUser->user_id);
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("username"), std::optional<std::string>("13800000001"));
    EXPECT_EQ(env.keychain->read("zitong.login", "password"), std::optional<std::string>("zitong2026"));
}

// One stored-credentials case. The name labels the instance; each nullopt field leaves that store
// unwritten.
struct Stored {
    const char* name;
    std::optional<std::string> username;
    std::optional<std::string> keychainPassword;
    std::optional<std::string> defaultsPassword;
};

// gtest prints parameters through PrintTo; printing only the name keeps failure output short.
void PrintTo(const Stored& c, std::ostream* os) { *os << c.name; }

class IncompleteCredentialsTest : public YindaoTest, public ::testing::WithParamInterface<Stored> {};

// With the flag set but the username or the keychain password missing or empty, the launch goes
// straight to the tab bar and stays logged out.
TEST_P(IncompleteCredentialsTest, GoStraightToTheTabBarLoggedOut) {
    const Stored& c = GetParam();
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setString("ifyindao", "1");
    if (c.username) defaults.setString("username", *c.username);
    if (c.defaultsPassword) defaults.setString("password", *c.defaultsPassword);
    // Same keychain entry that the 320x568 test reads back after a failed login.
    if (c.keychainPassword) env.keychain->store("zitong.login", "password", *c.keychainPassword);

    ASSERT_TRUE(env.launch());
    // Within the launch itself: no request was made.
    EXPECT_TRUE(env.showsTabBar());
    EXPECT_FALSE(env.app->loginBool);
}

// The last argument names each instance after its case, for example
// Stores/IncompleteCredentialsTest.GoStraightToTheTabBarLoggedOut/EmptyUsername.
INSTANTIATE_TEST_SUITE_P(
    Stores, IncompleteCredentialsTest,
    ::testing::Values(Stored{"Nothing", std::nullopt, std::nullopt, std::nullopt},
                      Stored{"NoPassword", "13800000001", std::nullopt, std::nullopt},
                      Stored{"EmptyPassword", "13800000001", "", std::nullopt},
                      Stored{"EmptyUsername", "", "zitong2026", std::nullopt},
                      Stored{"OnlyPassword", std::nullopt, "zitong2026", std::nullopt},
                      // A password left in plain text in the defaults is never used.
                      Stored{"PasswordInDefaultsOnly", "13800000001", std::nullopt, "zitong2026"}),
    [](const auto& info) { return std::string(info.param.name); });

// The page follows the offset divided by the width, rounded: 0.49w stays on page 0, 0.5w gives
// page 1, and 1.5w gives page 2. Only page 1 turns the dots white, with the other dots
// half-transparent white; every other page uses the intro view's own dot colours.
TEST_F(YindaoTest, PagesFollowTheScrollingAndTurnWhiteOnTheSecondPage) {
    ASSERT_TRUE(env.launch());
    auto intro = guide()->introView;
    auto dots = intro->pageControl();
    const double w = 375;

    struct Case {
        double offset;
        int page;
        bool white;
    };
    // Case order makes the colours switch both ways: into white at 0.5w, back at 0.49w, white
    // again at 1.2w, and finally back to page 0.
    for (const Case& c : {Case{0.5 * w, 1, true}, Case{0.49 * w, 0, false}, Case{1.2 * w, 1, true},
                          Case{1.5 * w, 2, false}, Case{2 * w, 2, false}, Case{0, 0, false}}) {
        intro->scrollView()->setContentOffset({c.offset, 0});
        EXPECT_EQ(dots->currentPage(), c.page) << c.offset;
        EXPECT_EQ(dots->currentPageIndicatorTintColor(),
                  c.white ? gfx::Color::white() : ZRQIntroView::currentDotColor())
            << c.offset;
        EXPECT_EQ(dots->pageIndicatorTintColor(), c.white ? gfx::Color::white(1, 0.5) : ZRQIntroView::otherDotColor())
            << c.offset;
        // The current dot's round view must carry the current tint, which shows the dots are
        // redrawn on every page change.
        auto current = dots->roundViewOfDot(static_cast<std::size_t>(c.page));
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->backgroundColor(), dots->currentPageIndicatorTintColor());
    }
}

TEST_F(YindaoTest, PageControlDrawsALargeDotForTheCurrentPage) {
    ASSERT_TRUE(env.launch());
    auto dots = guide()->introView->pageControl();
    // The frame starts at x -10 and y at 90% of the 667 height (600.3); it is 375 wide and 10
    // tall.
    EXPECT_EQ(dots->frame(), (gfx::Rect{-10, 0.9 * 667, 375, 10}));
    ASSERT_EQ(dots->numberOfPages(), 3);
    dots->setCurrentPage(1);

    ASSERT_EQ(dots->dotViews().size(), 3u);
    // The large dot's 12-point top at y 10 and the small dots' 8-point top at y 12 share a centre:
    // 10 + 6 = 16 = 12 + 4. The dots touch edge to edge: 2 + 8 = 10 and 10 + 12 = 22.
    const gfx::Rect expected[] = {{2, 12, 8, 8}, {10, 10, 12, 12}, {22, 12, 8, 8}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Dot views sit at x = 10 * i with zero size; all the drawing is done by the single round
        // view inside each one.
        EXPECT_EQ(dots->dotViews()[i]->frame(), (gfx::Rect{10.0 * static_cast<double>(i), 10, 0, 0})) << i;
        ASSERT_EQ(dots->dotViews()[i]->subviews().size(), 1u) << "one round view, the old one replaced";
        auto round = dots->roundViewOfDot(i);
        EXPECT_EQ(round->frame(), expected[i]) << i;
        // Each radius is half the side (12 / 2 = 6 and 8 / 2 = 4), which makes the squares round.
        EXPECT_EQ(round->cornerRadius(), i == 1 ? 6 : 4) << i;
        EXPECT_TRUE(round->clipsToBounds());
    }
    // One page yields the large 12x12 size, three pages the small 8x8.
    EXPECT_EQ(dots->sizeForNumberOfPages(1), (gfx::Size{12, 12}));
    EXPECT_EQ(dots->sizeForNumberOfPages(3), (gfx::Size{8, 8}));

    // A control without pages has no dots to redraw.
    auto empty = ui::View::create<zt::ZqPageControl>(gfx::Rect{0, 0, 100, 10});
    // With zero pages there is nothing to redraw, and no view is added.
    empty->setCurrentPage(0);
    EXPECT_TRUE(empty->subviews().empty());
}

// Holds the device to launch on, its screen size in points, and the content mode its guide
// pictures must use.
struct PictureCase {
    ui::DeviceProfile profile;
    gfx::Size screen;
    gfx::ContentMode mode;
};

// Names each case by its screen size, for example 320x480.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.screen.width << "x" << c.screen.height; }

// GetParam already works in the constructor, because gtest sets the parameter before it builds the
// fixture; the chosen profile can therefore reach YindaoTest.
class GuidePicturesTest : public ::testing::WithParamInterface<PictureCase>, public YindaoTest {
protected:
    GuidePicturesTest() : YindaoTest(GetParam().profile) {}
};

// The scroll content is three screens wide, and each page is one full screen at x = 0, w and 2w.
TEST_P(GuidePicturesTest, PagesSitSideBySideWithTheButtonOnTheThird) {
    const PictureCase& c = GetParam();
    ASSERT_TRUE(env.launch());
    auto intro = guide()->introView;
    const double w = c.screen.width;
    const double h = c.screen.height;

    EXPECT_EQ(intro->scrollView()->contentSize(), (gfx::Size{3 * w, h}));
    EXPECT_TRUE(intro->scrollView()->isPagingEnabled());
    EXPECT_FALSE(intro->scrollView()->showsHorizontalScrollIndicator());
    int pages = 0;
    // Empty subviews and the done button are skipped. A view counts as a page only when its first
    // subview is an image view.
    for (const auto& page : intro->scrollView()->subviews()) {
        if (page->subviews().empty() || std::dynamic_pointer_cast<ui::Button>(page)) continue;
        auto image = std::dynamic_pointer_cast<ui::ImageView>(page->subviews().front());
        if (!image) continue;
        EXPECT_EQ(page->frame(), (gfx::Rect{pages * w, 0, w, h}));
        EXPECT_EQ(image->contentMode(), c.mode);
        EXPECT_NE(image->picture(), nullptr) << "yindao" << pages + 1;
        ++pages;
    }
    EXPECT_EQ(pages, 3);
    // The button starts at 2w + 0.15w and is 0.7w wide, so it is centred on the third page. It
    // sits at 80% of the height and is 40 tall; on 375x667 that gives x 806.25 and width 262.5.
    EXPECT_EQ(intro->doneButton()->frame(), (gfx::Rect{2.15 * w, 0.8 * h, 0.7 * w, 40}));
    // The button sits on the scroll view itself, not on a page view, yet still scrolls with the
    // content.
    EXPECT_EQ(intro->doneButton()->superview(), intro->scrollView());
}

// Nothing builds the fourth page; built by hand it lies past the guide's three pages, which stay.
TEST_F(YindaoTest, TheFourthPageLiesBeyondTheGuidesThreePages) {
    ASSERT_TRUE(env.launch());
    auto intro = guide()->introView;
    const double w = 375, h = 667;
    // The count before the call is kept to prove that exactly one view is added.
    const std::size_t before = intro->scrollView()->subviews().size();
    intro->createViewFour();

    ASSERT_EQ(intro->scrollView()->subviews().size(), before + 1);
    const auto page = intro->scrollView()->subviews().back();
    // The page sits at 3w, outside the content, which stays 3w wide, while the page control keeps
    // three pages.
    EXPECT_EQ(page->frame(), (gfx::Rect{3 * w, 0, w, h}));
    EXPECT_EQ(intro->scrollView()->contentSize(), (gfx::Size{3 * w, h}));
    EXPECT_EQ(intro->pageControl()->numberOfPages(), 3);

    // The page's subviews come in order: title, picture, description.
    ASSERT_EQ(page->subviews().size(), 3u);
    auto title = std::dynamic_pointer_cast<ui::Label>(page->subviews()[0]);
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(page->subviews()[1]);
    auto description = std::dynamic_pointer_cast<ui::Label>(page->subviews()[2]);
    ASSERT_TRUE(title && picture && description);
    struct Text {
        std::shared_ptr<ui::Label> label;
        std::string text;
        std::string font;
        double pointSize;
        double top;
    };
    // The title's top lies at 10% of the height and the description's at 70%; both are centred at
    // w / 2 = 187.5.
    for (const Text& t : {Text{title, "Punctual", "HelveticaNeue", 40, 0.1 * h},
                          Text{description, "Description for Fourth Screen.", "HelveticaNeue-Thin", 18, 0.7 * h}}) {
        EXPECT_EQ(t.label->text(), t.text);
        EXPECT_EQ(t.label->font().family, t.font) << t.text;
        EXPECT_EQ(t.label->font().size, t.pointSize) << t.text;
        EXPECT_EQ(t.label->textColor(), gfx::Color::white()) << t.text;
        EXPECT_EQ(t.label->textAlignment(), gfx::TextAlignment::center) << t.text;
        EXPECT_DOUBLE_EQ(t.label->y(), t.top) << t.text;
        EXPECT_DOUBLE_EQ(t.label->center().x, w / 2) << t.text;
    }
    // The picture is 0.8 * 375 = 300 wide and centred like the labels.
    EXPECT_DOUBLE_EQ(picture->width(), 0.8 * w);
    EXPECT_DOUBLE_EQ(picture->center().x, w / 2);
}

// The two screens choose different modes: 320x480 uses aspectFill and 375x667 uses scaleToFill.
INSTANTIATE_TEST_SUITE_P(Screens, GuidePicturesTest,
                         ::testing::Values(PictureCase{ui::DeviceProfile::phone320x480, {320, 480},
                                                       gfx::ContentMode::aspectFill},
                                           PictureCase{ui::DeviceProfile::phone375x667, {375, 667},
                                                       gfx::ContentMode::scaleToFill}));

}  // namespace
