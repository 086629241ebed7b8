// The chat's photo browser: swiping between photos with its counter, zoom limits, and a tap that
// closes it.
#include "chat/PhotoBrowser.h"

#include "platform/gfx/Painter.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Serves photos from a plain vector. Any index past the end, including 0 of an empty list, gives
// nullopt.
struct Photos : zt::PhotoBrowserDataSource {
    std::size_t numberOfPhotosInPhotoBrowser() const override { return list.size(); }
    std::optional<zt::PhotoBrowserPhoto> photoBrowserPhotoAtIndex(std::size_t index) const override {
        if (index >= list.size()) return std::nullopt;
        return list[index];
    }
    std::vector<zt::PhotoBrowserPhoto> list;
};

// Three blank 40 by 30 photos, with the browser inside a navigation controller presented over root
// without animation. finishModalTransitions and runUntilIdle complete the presentation before each
// test starts.
class PhotoBrowserPaging : public ::testing::Test {
protected:
    void SetUp() override {
        headless_.installManualClock();
        for (int i = 0; i < 3; ++i)
            photos_->list.push_back({gfx::Picture::draw({40, 30}, 1.0, [](gfx::Painter&) {}), {}});
        ui::setRootViewController(*headless_.window(), root_);
        browser_ = std::make_shared<zt::PhotoBrowser>(photos_);
        container_ = std::make_shared<ui::NavigationController>(browser_);
        browser_->setCurrentPhotoIndex(0);
        root_->presentViewController(container_, false);
        ui::ViewController::finishModalTransitions();
        headless_.runUntilIdle();
    }
    // Finishes any dismissal a test started, such as the tap's, so it cannot carry over into the
    // next test.
    void TearDown() override { ui::ViewController::finishModalTransitions(); }

    shell::Headless headless_;
    std::shared_ptr<Photos> photos_ = std::make_shared<Photos>();
    std::shared_ptr<ui::ViewController> root_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<zt::PhotoBrowser> browser_;
    std::shared_ptr<ui::NavigationController> container_;
};

TEST_F(PhotoBrowserPaging, SwipesMoveBetweenPhotosWithinTheListAndTheCounterFollows) {
    // The photos have the whole screen: the container shows no bar.
    EXPECT_TRUE(container_->isNavigationBarHidden());
    EXPECT_EQ(browser_->counterText(), "1 / 3");
    ASSERT_TRUE(headless_.labelWithText("1 / 3"));
    // Swiping right to left (x from 300 to 60) moves forward one photo, and the reverse swipe
    // moves back one.
    headless_.swipe({300, 300}, {60, 300});
    EXPECT_EQ(browser_->currentIndex(), 1u);
    EXPECT_EQ(browser_->shownPhoto()->image, photos_->list[1].image);
    headless_.swipe({300, 300}, {60, 300});
    // From index 2, a further forward swipe is clamped rather than wrapping, so the counter stays
    // at "3 / 3".
    headless_.swipe({300, 300}, {60, 300});  // the last one stays
    EXPECT_EQ(browser_->counterText(), "3 / 3");
    ASSERT_TRUE(headless_.labelWithText("3 / 3"));
    headless_.swipe({60, 300}, {300, 300});
    EXPECT_EQ(browser_->currentIndex(), 1u);
}

TEST_F(PhotoBrowserPaging, ZoomStaysWithinItsLimitsAndANewPhotoStartsWhole) {
    // Each pair is the scale asked for and the scale kept, so zoom is held within 1 to 3: 10 gives
    // 3, 0.2 gives 1, and 2 and 2.5 are kept. The comma expression sets the scale, then reads it
    // back.
    for (const auto& [asked, kept] : std::vector<std::pair<double, double>>{{2, 2}, {10, 3}, {0.2, 1}, {2.5, 2.5}})
        EXPECT_DOUBLE_EQ((browser_->setZoomScale(asked), browser_->zoomScale()), kept) << asked;
    browser_->showNextPhoto();
    EXPECT_DOUBLE_EQ(browser_->zoomScale(), 1);
}

TEST_F(PhotoBrowserPaging, ATapClosesTheBrowser) {
    ASSERT_EQ(root_->presentedViewController(), container_);
    // A single tap starts the dismissal. Advancing the clock and finishing transitions completes
    // it, after which root presents nothing.
    headless_.tapAt({187, 333});
    headless_.advance(1);
    ui::ViewController::finishModalTransitions();
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

// Built without a window or a presentation. With no photos the counter is empty, and next and
// previous leave the index at 0 rather than wrapping or underflowing.
TEST(PhotoBrowserEmpty, WithoutPhotosTheCounterIsEmpty) {
    auto photos = std::make_shared<Photos>();
    auto browser = std::make_shared<zt::PhotoBrowser>(photos);
    browser->reloadData();
    EXPECT_EQ(browser->counterText(), "");
    browser->showNextPhoto();
    browser->showPreviousPhoto();
    EXPECT_EQ(browser->currentIndex(), 0u);
}

}  // namespace
