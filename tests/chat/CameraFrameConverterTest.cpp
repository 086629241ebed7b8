// A camera frame (bi-planar 4:2:0 with row strides) made planar and turned a quarter clockwise for
// the call service: sizes, corner pixels, strides, chroma order, a change of size and refusals.
#include "chat/call/CameraFrameConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using zt::CameraFrame;
using zt::CameraFrameConverter;

// A w x h frame whose luma at (x, y) is lumaAt(x, y), with padding bytes of 0xEE past each row, and
// whose chroma pairs are U = 16 + x/2 + y/2 * 3 and V = 200 - (x/2 + y/2).
struct Source {
    Source(int w, int h, int yPad, int uvPad) : width(w), height(h), yStride(w + yPad), uvStride(w + uvPad) {
        y.assign(static_cast<std::size_t>(yStride) * h, 0xEE);
        uv.assign(static_cast<std::size_t>(uvStride) * (h / 2), 0xEE);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) y[row * yStride + x] = lumaAt(x, row);
        for (int row = 0; row < h / 2; ++row)
            for (int x = 0; x < w / 2; ++x) {
                uv[row * uvStride + 2 * x] = uAt(x, row);
                uv[row * uvStride + 2 * x + 1] = vAt(x, row);
            }
    }
    static std::uint8_t lumaAt(int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13) % 200); }
    static std::uint8_t uAt(int x, int y) { return static_cast<std::uint8_t>(16 + (x + y * 3) % 100); }
    static std::uint8_t vAt(int x, int y) { return static_cast<std::uint8_t>(200 - (x + y) % 100); }

    CameraFrame frame() const { return {y, yStride, uv, uvStride, width, height}; }

    int width, height, yStride, uvStride;
    std::vector<std::uint8_t> y, uv;
};

TEST(CameraFrameConverter, A352By288FrameBecomes288By352RotatedPlanarData) {
    const Source source(352, 288, 0, 0);
    CameraFrameConverter converter;
    const auto out = converter.convert(source.frame());
    ASSERT_EQ(out.size(), 152064u);  // 101,376 luma + 2 x 25,344 chroma

    const int w = 352, h = 288;  // the rotated luma is h wide and w high
    EXPECT_EQ(out[0], Source::lumaAt(0, h - 1)) << "top-left is the source's bottom-left";
    EXPECT_EQ(out[h - 1], Source::lumaAt(0, 0)) << "top-right is the source's top-left";
    EXPECT_EQ(out[(w - 1) * h], Source::lumaAt(w - 1, h - 1)) << "bottom-left is the source's bottom-right";
    EXPECT_EQ(out[w * h - 1], Source::lumaAt(w - 1, 0)) << "bottom-right is the source's top-right";
    // Every pixel: rotated row i is source column i read from the bottom up.
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) ASSERT_EQ(out[i * h + j], Source::lumaAt(i, h - 1 - j)) << i << "," << j;

    // U then V, each (h/2) x (w/2) after rotation: the even chroma bytes are U, the odd ones V.
    const std::size_t u = static_cast<std::size_t>(w) * h;
    const std::size_t v = u + static_cast<std::size_t>(w / 2) * (h / 2);
    const int cw = w / 2, ch = h / 2;
    for (int i = 0; i < cw; ++i)
        for (int j = 0; j < ch; ++j) {
            ASSERT_EQ(out[u + i * ch + j], Source::uAt(i, ch - 1 - j));
            ASSERT_EQ(out[v + i * ch + j], Source::vAt(i, ch - 1 - j));
        }
}

TEST(CameraFrameConverter, RowsLongerThanTheWidthAreCopiedWithoutTheirExtraBytes) {
    const Source padded(352, 288, 32, 64);
    const Source tight(352, 288, 0, 0);
    CameraFrameConverter a, b;
    const auto fromPadded = a.convert(padded.frame());
    const auto fromTight = b.convert(tight.frame());
    ASSERT_EQ(fromPadded.size(), 152064u);
    EXPECT_TRUE(std::equal(fromPadded.begin(), fromPadded.end(), fromTight.begin(), fromTight.end()));
    EXPECT_EQ(std::count(a.planar().begin(), a.planar().end(), 0xEE), 0) << "no padding byte in the planar frame";
}

TEST(CameraFrameConverter, FollowsAChangeOfFrameSize) {
    CameraFrameConverter converter;
    ASSERT_EQ(converter.convert(Source(352, 288, 0, 0).frame()).size(), 152064u);
    const Source small(64, 48, 8, 8);
    const auto out = converter.convert(small.frame());
    ASSERT_EQ(out.size(), 64u * 48 * 3 / 2);
    EXPECT_EQ(out[0], Source::lumaAt(0, 47));
    EXPECT_EQ(out[47], Source::lumaAt(0, 0));
    ASSERT_EQ(converter.convert(Source(640, 480, 0, 0).frame()).size(), 640u * 480 * 3 / 2);
}

TEST(CameraFrameConverter, RefusesFramesWhoseSizesOrStridesDoNotFitTheirPlanes) {
    const Source good(64, 48, 0, 0);
    struct Case {
        const char* what;
        CameraFrame frame;
    };
    CameraFrame shortLumaStride = good.frame();
    shortLumaStride.yStride = 63;
    CameraFrame shortChromaStride = good.frame();
    shortChromaStride.uvStride = 62;
    CameraFrame strideBeyondPlane = good.frame();
    strideBeyondPlane.yStride = 128;  // the plane holds 48 rows of 64 bytes only
    CameraFrame truncatedChroma = good.frame();
    truncatedChroma.uvPlane = truncatedChroma.uvPlane.first(truncatedChroma.uvPlane.size() - 1);
    CameraFrame oddWidth = good.frame();
    oddWidth.width = 63;
    CameraFrame noHeight = good.frame();
    noHeight.height = 0;
    CameraFrame negative = good.frame();
    negative.width = -64;
    CameraFrame huge = good.frame();
    huge.width = 8192;
    const Case cases[] = {
        {"luma stride under the width", shortLumaStride}, {"chroma stride under the width", shortChromaStride},
        {"stride past the plane", strideBeyondPlane},     {"chroma plane cut short", truncatedChroma},
        {"odd width", oddWidth},                          {"no height", noHeight},
        {"negative width", negative},                     {"too large", huge},
    };
    CameraFrameConverter converter;
    for (const auto& c : cases) EXPECT_TRUE(converter.convert(c.frame).empty()) << c.what;
    EXPECT_EQ(converter.convert(good.frame()).size(), 64u * 48 * 3 / 2);
}

}  // namespace
