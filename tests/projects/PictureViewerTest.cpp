// The picture viewer: the counter after a settled swipe, the zoom of a pinched picture (within its
// bounds, each picture its own), the layout by screen height, and the left item that dismisses it.
#include "program/fixture/ScreenFixture.h"

#include "app/Routes.h"
#include "app/ScreenLayout.h"
#include "app/ZQNavigationController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "projects/pictures/PictureInfoViewController.h"
#include "projects/pictures/PictureViewerRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace pv = zt::pictureviewer;

// Each row expects the page to be the offset divided by the page width 375, plus one, kept between
// 1 and the count 7. 374.9 still gives 1, 375 gives 2, and 7×375 would give 8 but is held at 7, as
// 1e12 is. -375 and NaN both give 1.
TEST(PictureViewerRulesTest, PageNumberStaysWithinThePictures) {
    const struct {
        double offset;
        std::size_t page;
    } cases[] = {{0, 1}, {374.9, 1}, {375, 2}, {750, 3}, {6 * 375, 7}, {7 * 375, 7}, {1e12, 7}, {-375, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& c : cases) EXPECT_EQ(pv::pageNumber(c.offset, 375, 7), c.page) << c.offset;
    // A zero page width gives page 1, while zero pictures give 0, below the usual lower bound.
    EXPECT_EQ(pv::pageNumber(750, 0, 7), 1u);
    EXPECT_EQ(pv::pageNumber(750, 375, 0), 0u);
    EXPECT_EQ(pv::counterText(3, 7), "3/7");
}

// The step is the factor applied to the current zoom, and the product stays within the bounds.
// 1×1.5 gives 1.5, and 3×4 is held at maximumZoom. Steps of zero, negative or infinite leave the
// zoom as it is.
TEST(PictureViewerRulesTest, ZoomAccumulatesWithinItsBounds) {
    const struct {
        double current, step, reached;
    } cases[] = {{1, 1.5, 1.5},  {1.5, 2, 3},   {3, 4, pv::maximumZoom}, {1, 0.1, pv::minimumZoom},
                 {1, 0, 1},      {1, -2, 1},    {2, std::numeric_limits<double>::infinity(), 2},
                 {pv::maximumZoom, 1.2, pv::maximumZoom}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.current * pv::zoomStep(c.current, c.step), c.reached) << c.step;
}

// The 480-point screen starts from 200 and 268 and the 667-point screen from 300 and 368, each
// multiplied by the vertical scale passed in.
TEST(PictureViewerRulesTest, SmallestScreenHasShorterPicturesAndHigherCaptions) {
    EXPECT_DOUBLE_EQ(pv::pictureHeight(480, 0.845), 200 * 0.845);
    EXPECT_DOUBLE_EQ(pv::captionY(480, 0.845), 268 * 0.845);
    EXPECT_DOUBLE_EQ(pv::pictureHeight(667, 1.17), 300 * 1.17);
    EXPECT_DOUBLE_EQ(pv::captionY(667, 1.17), 368 * 1.17);
}

// The viewer is presented modally inside its own navigation controller over the tab bar.
// advance(1) lets the presentation run before any view is read.
TEST(PictureViewerScreenTest, CounterZoomAndReturn) {
    fixture::ScreenFixture f({.gateway = false});
    f.showTabBar();
    auto viewer = std::dynamic_pointer_cast<zt::PictureInfoViewController>(zt::routes::PictureInfoViewController.make());
    ASSERT_TRUE(viewer);
    auto navigation = std::make_shared<zt::ZQNavigationController>(viewer);
    f.selectedStack()->presentViewController(navigation, false);
    f.h().advance(1);

    ASSERT_EQ(viewer->pictureViews().size(), 7u);
    EXPECT_EQ(viewer->imagePageLabel()->text(), "1/7");
    for (const auto& picture : viewer->pictureViews()) EXPECT_TRUE(picture->picture()) << "each sample picture loads";
    const auto s = zt::screenlayout::scale();
    // The fixture's default device gets the taller layout, 300 scaled by the vertical factor.
    EXPECT_DOUBLE_EQ(viewer->pcIV()->bounds().height(), 300 * s.y);
    EXPECT_EQ(viewer->detailLabel()->text(), "介绍");

    // Two pages on: the counter changes only when the page settles.
    viewer->pcScrollView()->setContentOffset({2 * 375, 0});
    EXPECT_EQ(viewer->imagePageLabel()->text(), "1/7");
    viewer->scrollViewDidEndDecelerating(*viewer->pcScrollView());
    EXPECT_EQ(viewer->imagePageLabel()->text(), "3/7");

    // Pinching the third picture out and in: the product of the steps; the others keep theirs.
    auto third = viewer->pictureViews()[2];
    auto pinch = third->gestureRecognizers().front();
    // The pinch is the picture's first recognizer; the cast relies on that.
    auto& recognizer = static_cast<ui::PinchGestureRecognizer&>(*pinch);
    // After each action the recognizer's scale is back at 1, so the next step is relative to the
    // zoom already reached: 1.5 × 2 × 0.5 ends at 1.5.
    for (double step : {1.5, 2.0, 0.5}) {
        recognizer.setScale(step);
        viewer->pinchAction(recognizer);
        EXPECT_DOUBLE_EQ(recognizer.scale(), 1);
    }
    EXPECT_DOUBLE_EQ(third->transform().a, 1.5);
    EXPECT_DOUBLE_EQ(third->transform().d, 1.5);
    // 1.5 × 100 is past the bound and is held at maximumZoom. The second picture stays at 1,
    // because each picture keeps its own zoom.
    recognizer.setScale(100);
    viewer->pinchAction(recognizer);
    EXPECT_DOUBLE_EQ(third->transform().a, pv::maximumZoom);
    EXPECT_DOUBLE_EQ(viewer->pictureViews()[1]->transform().a, 1);

    viewer->returnBack();
    f.h().advance(1);
    EXPECT_FALSE(f.selectedStack()->presentedViewController());
}

// On the 320×480 phone the picture uses the short layout, and its centre sits at 480/2 − 60 = 180.
TEST(PictureViewerScreenTest, ShortScreenLayout) {
    fixture::ScreenFixture f({.device = ui::DeviceProfile::phone320x480, .gateway = false});
    f.showTabBar();
    auto viewer = std::dynamic_pointer_cast<zt::PictureInfoViewController>(zt::routes::PictureInfoViewController.make());
    f.selectedStack()->presentViewController(std::make_shared<zt::ZQNavigationController>(viewer), false);
    f.h().advance(1);
    const auto s = zt::screenlayout::scale();
    EXPECT_DOUBLE_EQ(viewer->pcIV()->bounds().height(), 200 * s.y);
    EXPECT_DOUBLE_EQ(viewer->detailLabel()->frame().origin.y, 268 * s.y);
    EXPECT_DOUBLE_EQ(viewer->pcIV()->center().y, 480.0 / 2 - 60);
}

}  // namespace
