/*
 * Tests a popup menu laid over the key window. showInRect() adds the menu as the window's top
 * subview spanning its bounds. Inside it sits a cover view under a container framed at the given
 * rect, with the content inset 5 left and right, 17 at the top and 8 at the bottom. A tap outside
 * the container lands on the cover and closes the menu, telling the delegate once while the menu
 * is still in the window. Taps inside reach the content. setDimBackground() sets the cover's alpha
 * and colour, and setArrowPosition() picks the container's picture.
 */
#include "common/popView.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using zt::popView;

namespace {

// Counts show and dismiss calls. It also records whether the menu was still in a window when the
// dismiss callback ran.
struct Recorder : zt::PopMenuDelegate {
    int shown = 0;
    int dismissed = 0;
    bool inWindowWhenDismissed = false;
    void popMenuDidShow(popView&) override { ++shown; }
    void popMenuDidDismissed(popView& menu) override {
        ++dismissed;
        inWindowWhenDismissed = menu.window() != nullptr;
    }
};

// A key window of 320 x 480 with a screen behind the menu: a button that counts its taps.
class PopMenu : public testing::Test {
protected:
    // The button behind fills the bottom 80 points (y 400 to 480), so taps at (160, 440) show
    // whether the cover swallows them.
    void SetUp() override {
        window_ = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        window_->makeKeyWindow();
        screen_ = std::make_shared<ui::View>();
        window_->setRootView(screen_);
        behind_ = std::make_shared<ui::Button>(gfx::Rect{0, 400, 320, 80});
        behind_->addAction(ui::ControlEvent::touchUpInside, [this](ui::Control&) { ++behindTaps_; });
        screen_->addSubview(behind_);
        content_ = std::make_shared<ui::View>();
        // The menu is built around content_ but not shown; each test shows it.
        menu_ = popView::popMenuWithContentView(content_);
    }

    // Sends began then ended at the same point, which fires touchUpInside on a control there.
    void tap(gfx::Point p) {
        window_->sendTouches(ui::TouchPhase::began, {p});
        window_->sendTouches(ui::TouchPhase::ended, {p});
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> screen_;
    std::shared_ptr<ui::Button> behind_;
    int behindTaps_ = 0;
    std::shared_ptr<ui::View> content_;
    std::shared_ptr<popView> menu_;
};

TEST_F(PopMenu, ShowingCoversTheWindowOnTopAndInsetsTheContent) {
    struct Case {
        gfx::Rect rect;
        gfx::Rect content;
    };
    // The content frame is (5, 17, width - 10, height - 25). For example, 300 x 300.25 gives 290 x
    // 275.25, and fractions are kept.
    for (const Case& c : std::vector<Case>{
             {{20, 100, 280, 200}, {5, 17, 270, 175}},
             {{0, 0, 100, 50}, {5, 17, 90, 25}},
             {{10.5, 64, 300, 300.25}, {5, 17, 290, 275.25}},
         }) {
        menu_->showInRect(c.rect);
        EXPECT_EQ(menu_->superview(), window_);
        EXPECT_EQ(window_->subviews().back(), menu_);
        EXPECT_EQ(menu_->frame(), window_->bounds());
        EXPECT_EQ(menu_->container()->frame(), c.rect);
        EXPECT_EQ(content_->superview(), menu_->container());
        EXPECT_EQ(content_->frame(), c.content);
        // Closing after each case lets the next showInRect start from a menu that is out of the
        // window.
        menu_->dismiss();
    }
}

TEST_F(PopMenu, CoverLiesBelowTheFrameAndSpansTheMenu) {
    menu_->showInRect({20, 100, 280, 200});
    window_->layoutIfNeeded();
    // Exactly two subviews, cover first, so the container is above the cover and receives touches
    // inside its rect.
    ASSERT_EQ(menu_->subviews().size(), 2u);
    EXPECT_EQ(menu_->subviews()[0], menu_->cover());
    EXPECT_EQ(menu_->subviews()[1], menu_->container());
    EXPECT_EQ(menu_->cover()->frame(), menu_->bounds());
}

TEST_F(PopMenu, TapOutsideTheFrameClosesItAndTellsTheDelegateOnce) {
    auto recorder = std::make_shared<Recorder>();
    menu_->delegate = recorder;
    menu_->setDimBackground(true);
    menu_->showInRect({20, 100, 280, 200});
    EXPECT_EQ(recorder->shown, 1);

    // The menu covers the whole window, so the cover takes this tap and behindTaps_ stays 0.
    tap({160, 440});  // over the button of the screen behind
    EXPECT_EQ(recorder->dismissed, 1);
    EXPECT_TRUE(recorder->inWindowWhenDismissed);
    EXPECT_EQ(menu_->superview(), nullptr);
    EXPECT_EQ(behindTaps_, 0);

    // The second tap reaches the button behind and does not call the delegate again.
    tap({160, 440});  // the menu is gone: the screen reacts again
    EXPECT_EQ(recorder->dismissed, 1);
    EXPECT_EQ(behindTaps_, 1);
}

TEST_F(PopMenu, ClearCoverStillCatchesTaps) {
    menu_->setDimBackground(false);
    menu_->showInRect({20, 100, 280, 200});
    // The cover stays at alpha 1 with a clear colour, and the tap below shows it still catches
    // touches.
    EXPECT_EQ(menu_->cover()->alpha(), 1.0);
    EXPECT_EQ(menu_->cover()->backgroundColor(), gfx::Color::clear());

    tap({160, 440});
    EXPECT_EQ(behindTaps_, 0);
    // No delegate is set, yet the menu still removes itself.
    EXPECT_EQ(menu_->superview(), nullptr);  // closed silently, without a delegate
}

TEST_F(PopMenu, DimmingDarkensWhatLiesOutsideTheFrame) {
    screen_->setBackgroundColor(gfx::Color::white());
    menu_->setDimBackground(true);
    // The alpha is set as soon as dimming is switched on, before the menu is shown.
    EXPECT_EQ(menu_->cover()->alpha(), 0.3);
    menu_->showInRect({20, 100, 280, 200});

    gfx::Canvas canvas({320, 480}, 1);
    gfx::Painter painter(canvas);
    window_->renderTree(painter);
    // (5, 50) lies left of the container, which starts at x = 20. A red of 0.7 is consistent with
    // white under black at alpha 0.3: 1 × 0.7 + 0 × 0.3.
    gfx::Color outside = canvas.pixel(5, 50);
    EXPECT_NEAR(outside.r, 0.7, 0.02);
    EXPECT_NEAR(outside.a, 1.0, 0.01);
}

TEST_F(PopMenu, TapsInsideTheFrameReachTheContent) {
    auto recorder = std::make_shared<Recorder>();
    menu_->delegate = recorder;
    auto bank = std::make_shared<ui::Button>(gfx::Rect{0, 0, 100, 40});
    int bankTaps = 0;
    bank->addAction(ui::ControlEvent::touchUpInside, [&](ui::Control&) { ++bankTaps; });
    content_->addSubview(bank);
    menu_->showInRect({20, 100, 280, 200});

    // Container origin plus content inset plus the middle of the 100 x 40 button gives (75, 137).
    tap({20 + 5 + 50, 100 + 17 + 20});
    EXPECT_EQ(bankTaps, 1);
    EXPECT_EQ(recorder->dismissed, 0);
    EXPECT_EQ(menu_->superview(), window_);

    // (225, 217) is inside the container but on bare content, so the menu stays up.
    tap({20 + 5 + 200, 100 + 17 + 100});  // inside the frame, on no button
    EXPECT_EQ(menu_->superview(), window_);
}

TEST_F(PopMenu, MenuOnlyHeldByTheWindowSurvivesItsOwnClosing) {
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<popView> weak = menu_;
    menu_->delegate = recorder;
    menu_->showInRect({20, 100, 280, 200});
    // After this the window holds the only strong reference. Closing from the tap must finish the
    // dismiss before the menu is freed.
    menu_.reset();
    ASSERT_FALSE(weak.expired());

    tap({160, 440});
    EXPECT_EQ(recorder->dismissed, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(PopMenu, CanBeShownAgainAfterClosing) {
    auto recorder = std::make_shared<Recorder>();
    menu_->delegate = recorder;
    menu_->showInRect({20, 100, 280, 200});
    menu_->dismiss();
    menu_->showInRect({0, 64, 320, 100});
    // Each showInRect counts as a show; only the one explicit dismiss is counted.
    EXPECT_EQ(recorder->shown, 2);
    EXPECT_EQ(recorder->dismissed, 1);
    EXPECT_EQ(menu_->superview(), window_);
    // 320 x 100 gives 310 x 75 with the same insets.
    EXPECT_EQ(content_->frame(), (gfx::Rect{5, 17, 310, 75}));
}

TEST_F(PopMenu, ControllerViewBecomesTheContent) {
    auto controller = std::make_shared<ui::ViewController>();
    // Building the menu loads the controller's view and makes it the content view.
    auto menu = popView::popMenuWithContentVc(controller);
    ASSERT_TRUE(controller->isViewLoaded());
    EXPECT_EQ(menu->contentView(), controller->view());
    menu->showInRect({0, 100, 200, 100});
    // 200 x 100 minus the insets gives 190 x 75.
    EXPECT_EQ(controller->view()->frame(), (gfx::Rect{5, 17, 190, 75}));
    menu->dismiss();
}

TEST_F(PopMenu, ArrowPositionChoosesTheFramePicture) {
    // Pictures are compared by the surfaces of the named assets.
    auto surfaceOf = [](const char* name) { return gfx::Assets::named(name)->surface(); };
    auto shown = [&] { return menu_->container()->picture()->surface(); };
    ASSERT_TRUE(gfx::Assets::named("popover_background") && gfx::Assets::named("bankList") &&
                gfx::Assets::named("listImage"));

    EXPECT_EQ(shown(), surfaceOf("popover_background"));
    // The default picture carries non-zero cap insets, so it stretches over the container.
    EXPECT_FALSE(menu_->container()->picture()->capInsets().isZero());

    // Position 0 selects one asset; 1, 2 and the out-of-range 3 all select the other. 3 is stored
    // as given.
    menu_->setArrowPosition(1);
    EXPECT_EQ(shown(), surfaceOf("listImage"));
    menu_->setArrowPosition(0);
    EXPECT_EQ(shown(), surfaceOf("bankList"));
    menu_->setArrowPosition(2);
    EXPECT_EQ(shown(), surfaceOf("listImage"));

    menu_->setArrowPosition(3);
    EXPECT_EQ(menu_->arrowPosition(), 3);
    EXPECT_EQ(shown(), surfaceOf("listImage"));
}

}  // namespace
