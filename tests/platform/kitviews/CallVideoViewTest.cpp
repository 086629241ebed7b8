// The call service's display view: the capture it names, the remote picture it keeps (converted to
// RGB), a frame whose strides do not fit refused, a change of frame size followed, and the redraw
// asked on the main loop.

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Painter.h"
#include "platform/kitviews/CallVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using kitviews::CallVideoView;

// A planar 4:2:0 picture of one colour, rows padded to the strides given.
struct Planes {
    Planes(int width, int height, int yStride, int cStride, std::uint8_t luma, std::uint8_t u, std::uint8_t v)
        : y(static_cast<std::size_t>(yStride * height), luma),
          u(static_cast<std::size_t>(cStride * height / 2), u),
          v(static_cast<std::size_t>(cStride * height / 2), v),
          frame{width, height, y.data(), yStride, this->u.data(), cStride, this->v.data(), cStride} {}
    std::vector<std::uint8_t> y, u, v;
    kits::CallVideoFrame frame;
};

TEST(CallVideoView, NamesTheCaptureItWasGiven) {
    auto view = CallVideoView::make({0, 0, 375, 667});
    view->setCapturePreset(352, 288);
    EXPECT_EQ(view->capturePreset().width, 352);
    EXPECT_EQ(view->capturePreset().height, 288);
    const auto settings = view->outputSettings();
    EXPECT_EQ(settings.pixelFormat, kits::CameraOutputSettings::PixelFormat::biPlanar420VideoRange);
    EXPECT_EQ(settings.width, 352);
    EXPECT_EQ(settings.height, 288);
}

TEST(CallVideoView, KeepsTheLatestFrameAsRgbAndFollowsAChangeOfSize) {
    auto view = CallVideoView::make({0, 0, 375, 667});
    EXPECT_FALSE(view->currentPicture());
    // Video-range white, padded rows.
    Planes white(288, 352, 320, 160, 235, 128, 128);
    view->callVideoFrameArrived(white.frame);
    auto picture = view->currentPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 288);
    EXPECT_EQ(picture->pixelHeight(), 352);
    EXPECT_GT(picture->pixel(10, 10).r, 0.95);

    // A larger, red frame: the view follows.
    Planes red(352, 288, 352, 176, 81, 90, 240);
    view->callVideoFrameArrived(red.frame);
    picture = view->currentPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 352);
    EXPECT_EQ(picture->pixelHeight(), 288);
    const auto colour = picture->pixel(100, 100);
    EXPECT_GT(colour.r, 0.9);
    EXPECT_LT(colour.g, 0.1);
    EXPECT_EQ(view->framesShown(), 2);
    fnd::RunLoop::main().runUntilIdle();
}

TEST(CallVideoView, CoversTheViewKeepingThePicturesShape) {
    // An upright 288x352 picture, white with a black band of 32 columns on its left, in a 375x667
    // view: scaled by 667/352 to keep its shape, 546 wide, it is cut by 85.5 on each side, band and
    // all. Stretched to the view's width instead, the band would show at the left edge.
    auto view = CallVideoView::make({0, 0, 375, 667});
    Planes picture(288, 352, 288, 144, 235, 128, 128);
    for (int row = 0; row < 352; ++row)
        std::fill_n(picture.y.begin() + row * 288, 32, std::uint8_t(16));
    view->callVideoFrameArrived(picture.frame);
    const auto drawn = gfx::Picture::draw({375, 667}, 1.0, [&](gfx::Painter& p) { view->draw(p, view->bounds()); });
    for (const double y : {2.0, 333.0, 664.0}) {
        EXPECT_GT(drawn->pixel(2, int(y)).r, 0.9) << "left edge, y " << y;
        EXPECT_GT(drawn->pixel(372, int(y)).r, 0.9) << "right edge, y " << y;
    }
    fnd::RunLoop::main().runUntilIdle();
}

TEST(CallVideoView, RefusesFramesWhoseStridesOrSizesDoNotFit) {
    auto view = CallVideoView::make({0, 0, 375, 667});
    struct Case {
        const char* what;
        int width, height, yStride, cStride;
    };
    for (const Case& c : {Case{"luma stride under the width", 288, 352, 280, 144}, Case{"chroma stride under half", 288, 352, 288, 100},
                          Case{"no width", 0, 352, 288, 144}, Case{"too large", 8192, 16, 8192, 4096}}) {
        Planes planes(std::max(c.width, 2), c.height, std::max(c.yStride, 2), std::max(c.cStride, 1), 128, 128, 128);
        planes.frame.width = c.width;
        planes.frame.yStride = c.yStride;
        planes.frame.uStride = planes.frame.vStride = c.cStride;
        view->callVideoFrameArrived(planes.frame);
        EXPECT_FALSE(view->currentPicture()) << c.what;
    }
    Planes missing(288, 352, 288, 144, 128, 128, 128);
    missing.frame.v = nullptr;
    view->callVideoFrameArrived(missing.frame);
    EXPECT_FALSE(view->currentPicture());
    EXPECT_EQ(view->framesRefused(), 5);
    EXPECT_EQ(view->framesShown(), 0);
}

}  // namespace
