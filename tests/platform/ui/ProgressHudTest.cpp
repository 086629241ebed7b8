/*
 * Checks the box shown over a view: how it sizes and centres itself around a custom view, a
 * minimum size or its wrapped title and detail texts, when its spinner turns, and how showing,
 * hiding and delayed hiding play out. Every test shares one 320 by 568 view, so the box centre is
 * (160, 284), and most build their box with textBox. Time passes only through loop().advance on
 * the fixture's manual clock, so fades and delays are checked at exact points.
 */
#include "platform/ui/ProgressHud.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using gfx::Rect;
using gfx::Size;
using ui::ProgressHud;
using ui::ProgressHudMode;
using ui::View;

namespace {

// 320 by 568, so a centred box has its middle at (160, 284).
class ProgressHudTest : public testsupport::ManualClockTest {
protected:
    std::shared_ptr<View> view = View::create(Rect{0, 0, 320, 568});
};

// A text-only box with the toast's margin.
std::shared_ptr<ProgressHud> textBox(const std::shared_ptr<View>& view, std::string title, std::string detail) {
    // Shown without a fade; the margin of 10 is the 20 added to each side pair in the size checks.
    auto hud = ProgressHud::showOnView(view, false);
    hud->setMode(ProgressHudMode::text);
    hud->setMargin(10);
    hud->setLabelText(std::move(title));
    hud->setDetailsLabelText(std::move(detail));
    return hud;
}

}  // namespace

// A 150 by 120 box is centred: on 320 by 568, x = (320 − 150) / 2 = 85 and y = (568 − 120) / 2 =
// 224; on 375 by 667 that gives 112.5 and 273.5.
TEST_F(ProgressHudTest, AFixedSizeBoxIsCentredInItsView) {
    const struct {
        Size screen;
        Rect box;
    } cases[] = {
        {{320, 568}, {85, 224, 150, 120}},
        {{375, 667}, {112.5, 273.5, 150, 120}},
        {{320, 480}, {85, 180, 150, 120}},
    };
    for (const auto& c : cases) {
        auto screen = View::create(Rect{{0, 0}, c.screen});
        // A custom view of that size without margin ...
        auto custom = ProgressHud::showOnView(screen, false);
        custom->setMode(ProgressHudMode::customView);
        custom->setCustomView(View::create(Rect{0, 0, 150, 120}));
        // With no margin the box equals the custom view, which sits at its origin.
        custom->setMargin(0);
        EXPECT_EQ(custom->frame(), c.box);
        EXPECT_EQ(custom->customView()->frame(), (Rect{0, 0, 150, 120}));
        // ... or a minimum size around a smaller content.
        auto sized = textBox(screen, "正在加载", "");
        // The minimum size is larger than the text, so the box grows to 150 by 120 around the same
        // centre.
        sized->setMinimumSize({150, 120});
        EXPECT_EQ(sized->frame(), c.box);
    }
}

TEST_F(ProgressHudTest, TheBoxWrapsItsTextsWithTheMargin) {
    auto hud = textBox(view, "标题", "");
    const Rect title = hud->label()->frame();
    EXPECT_FALSE(hud->label()->isHidden());
    EXPECT_TRUE(hud->detailsLabel()->isHidden());
    // Box size is the title's size plus the 10 point margin on each side, with the title at (10,
    // 10).
    EXPECT_EQ(hud->width(), title.width() + 20);
    EXPECT_EQ(hud->height(), title.height() + 20);
    EXPECT_EQ(title.origin, (gfx::Point{10, 10}));
    EXPECT_DOUBLE_EQ(hud->frame().midX(), 160);
    EXPECT_DOUBLE_EQ(hud->frame().midY(), 284);

    // The detail goes below the title and the box grows, still centred.
    const double oneLine = hud->height();
    hud->setDetailsLabelText("详情");
    EXPECT_GT(hud->height(), oneLine);
    // The detail sits one spacing below the title, and the box grows while its centre stays at
    // 284.
    EXPECT_EQ(hud->detailsLabel()->y(), title.maxY() + ProgressHud::spacing);
    EXPECT_DOUBLE_EQ(hud->frame().midY(), 284);

    // Without a title the detail is alone.
    hud->setLabelText("");
    EXPECT_TRUE(hud->label()->isHidden());
    EXPECT_EQ(hud->detailsLabel()->y(), 10);
}

// The box stays at least 10 points inside each side, at most 300 wide, and the detail wraps to at
// least two lines; the 1 allows for rounding.
TEST_F(ProgressHudTest, ALongDetailWrapsInsideTheView) {
    auto hud = textBox(view, "", "网络连接失败，请检查您的网络设置后再试一次，谢谢您的耐心等待");
    EXPECT_LE(hud->width(), 320 - 2 * 10);
    EXPECT_GE(hud->x(), 10);
    EXPECT_GT(hud->detailsLabel()->height(), 2 * hud->detailsLabel()->font().lineHeight() - 1);
}

// The spinner is in the box and turns only in indeterminate mode while showing; text mode removes
// and stops it, and hiding stops it.
TEST_F(ProgressHudTest, TheSpinnerTurnsOnlyWhileTheBoxIsUp) {
    auto hud = ProgressHud::showOnView(view, false);
    EXPECT_EQ(hud->mode(), ProgressHudMode::indeterminate);
    ASSERT_EQ(hud->indicator()->superviewPtr(), hud.get());
    EXPECT_TRUE(hud->indicator()->isAnimating());

    hud->setMode(ProgressHudMode::text);
    EXPECT_EQ(hud->indicator()->superviewPtr(), nullptr);
    EXPECT_FALSE(hud->indicator()->isAnimating());

    hud->setMode(ProgressHudMode::indeterminate);
    EXPECT_TRUE(hud->indicator()->isAnimating());
    hud->hide(false);
    EXPECT_FALSE(hud->indicator()->isAnimating());
}

TEST_F(ProgressHudTest, ShowingAndHidingFadeOnTheClock) {
    auto hud = textBox(view, "完成", "");
    hud->setRemovesFromSuperviewOnHide(true);
    hud->show(true);
    // An animated show starts drawn at alpha 0 and reaches 1 after fadeDuration.
    EXPECT_DOUBLE_EQ(hud->presentation().alpha, 0);
    loop().advance(ProgressHud::fadeDuration);
    EXPECT_DOUBLE_EQ(hud->presentation().alpha, 1);

    // isShowing turns false at once; halfway through the fade the box is still in the view, and it
    // is removed at the end.
    hud->hide(true);
    EXPECT_FALSE(hud->isShowing());
    loop().advance(ProgressHud::fadeDuration / 2);
    EXPECT_EQ(hud->superviewPtr(), view.get());  // still fading
    EXPECT_LT(hud->presentation().alpha, 1);
    loop().advance(ProgressHud::fadeDuration / 2);
    EXPECT_EQ(hud->superviewPtr(), nullptr);
}

// After 0.99 s the box still shows; after the 1 s delay and the fade it is gone. It is removed, or
// left hidden in place.
TEST_F(ProgressHudTest, HideAfterDelayCountsOnTheClock) {
    const struct {
        bool removes;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        auto hud = textBox(view, "完成", "");
        hud->setRemovesFromSuperviewOnHide(c.removes);
        hud->hideAfterDelay(1, true);
        loop().advance(0.99);
        EXPECT_TRUE(hud->isShowing());
        loop().advance(0.01 + ProgressHud::fadeDuration);
        EXPECT_FALSE(hud->isShowing());
        if (c.removes) {
            EXPECT_EQ(hud->superviewPtr(), nullptr);
        } else {
            EXPECT_EQ(hud->superviewPtr(), view.get());
            EXPECT_TRUE(hud->isHidden());
            // Clears the view so the next case starts with no box in it.
            hud->removeFromSuperview();
        }
    }
}

TEST_F(ProgressHudTest, ShowingAgainDuringTheFadeKeepsTheBox) {
    auto hud = textBox(view, "完成", "");
    hud->setRemovesFromSuperviewOnHide(true);
    hud->hideAfterDelay(1, true);
    // At 1.1 s the fade has begun; showing again stops the removal, and 5 s later the box is still
    // in the view and fully opaque.
    loop().advance(1.1);
    hud->show(true);
    loop().advance(5);
    EXPECT_EQ(hud->superviewPtr(), view.get());
    EXPECT_TRUE(hud->isShowing());
    EXPECT_DOUBLE_EQ(hud->alpha(), 1);
}

TEST_F(ProgressHudTest, BoxesOnOneViewStackAndHideOnTheirOwn) {
    auto first = textBox(view, "第一", "");
    first->setRemovesFromSuperviewOnHide(true);
    first->hideAfterDelay(1, true);
    loop().advance(0.5);
    auto second = textBox(view, "第二", "");
    second->setRemovesFromSuperviewOnHide(true);
    second->hideAfterDelay(1, true);

    // Boxes are listed in the order added. The first hides at 1 s plus the fade, the second half a
    // second later.
    EXPECT_EQ(ProgressHud::boxesInView(*view), (std::vector<std::shared_ptr<ProgressHud>>{first, second}));
    loop().advance(0.5 + ProgressHud::fadeDuration);
    EXPECT_EQ(ProgressHud::boxesInView(*view), (std::vector<std::shared_ptr<ProgressHud>>{second}));
    loop().advance(0.5);
    EXPECT_TRUE(ProgressHud::boxesInView(*view).empty());
}

// Only the view owns the box, so removing subviews destroys it; the pending delayed hide then
// finds no box and leaves no timer behind.
TEST_F(ProgressHudTest, ABoxGoneBeforeItsDelayIsLeftAlone) {
    std::weak_ptr<ProgressHud> weak;
    {
        auto hud = textBox(view, "完成", "");
        hud->setRemovesFromSuperviewOnHide(true);
        hud->hideAfterDelay(1, true);
        weak = hud;
    }
    view->removeAllSubviews();
    EXPECT_TRUE(weak.expired());
    loop().advance(2);  // nothing to hide, nothing touched
    EXPECT_FALSE(loop().nextTimerDate().has_value());
}

// A null view gives no box.
TEST_F(ProgressHudTest, NoViewNoBox) {
    EXPECT_EQ(ProgressHud::showOnView(nullptr, true), nullptr);
}
