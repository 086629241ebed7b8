/*
 * Tests three picture helpers. ImageZB loads a named asset as a stretchable picture with cap
 * insets, ImageZC cuts a picture into a circle with an optional ring, and ImageFixOrientation
 * redraws a turned picture upright. ResizedImage points gfx::Assets at a temporary folder of red
 * PNGs written by the test, and clears the directory afterwards. sameColor allows 0.02 per channel
 * to absorb rounding.
 */
#include "common/ImageFixOrientation.h"
#include "common/ImageZB.h"
#include "common/ImageZC.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

using zt::ImageFixOrientation;
using zt::ImageZB;
using zt::ImageZC;

namespace {

gfx::PictureRef filled(gfx::Size points, double scale, gfx::Color color) {
    return gfx::Picture::draw(points, scale, [&](gfx::Painter& p) { p.fillRect({{0, 0}, points}, color); });
}

bool sameColor(gfx::Color a, gfx::Color b) {
    auto near = [](double x, double y) { return std::abs(x - y) < 0.02; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// Assets come from a temporary folder holding pictures written by the test.
class ResizedImage : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "common-assets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        gfx::Assets::setDirectory(dir_.string());
    }
    void TearDown() override {
        gfx::Assets::setDirectory("");
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& file, gfx::Size points, double scale) {
        gfx::Canvas canvas(points, scale);
        canvas.clear(gfx::Color::red());
        ASSERT_TRUE(canvas.writePNG((dir_ / file).string()));
    }
    std::filesystem::path dir_;
};

TEST_F(ResizedImage, CapsAreTruncatedHalvesAroundOneStretchedPoint) {
    write("odd.png", {21, 11}, 1);
    auto picture = ImageZB::resizedImageWithName("odd");
    ASSERT_TRUE(picture);
    // For 21 by 11: the left and right caps are 21/2 truncated to 10, and the top and bottom caps
    // are 11/2 truncated to 5. That leaves exactly one point stretched in each direction (10 + 1 +
    // 10 = 21).
    EXPECT_EQ(picture->capInsets(), (gfx::EdgeInsets{5, 10, 5, 10}));  // top, left, bottom, right
}

TEST_F(ResizedImage, CapsAreInPointsForScaledPictures) {
    // Written at scale 2, the file is 42 by 22 pixels, yet the size and the caps come out in
    // points: 21 by 11, with caps of 10 and 5.
    write("odd@2x.png", {21, 11}, 2);
    auto picture = ImageZB::resizedImageWithName("odd");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (gfx::Size{21, 11}));
    EXPECT_EQ(picture->capInsets().left, 10);
    EXPECT_EQ(picture->capInsets().top, 5);
}

TEST_F(ResizedImage, FractionsChooseTheCaps) {
    write("wide.png", {40, 20}, 1);
    auto picture = ImageZB::resizedImageWithNameLeftTop("wide", 0.26, 0.1);
    ASSERT_TRUE(picture);
    // For a 40 by 20 picture, left is 40 × 0.26 = 10.4, truncated to 10, and top is 20 × 0.1 = 2.
    // Right is 40 − 10 − 1 = 29 and bottom is 20 − 2 − 1 = 17, leaving one point stretched.
    EXPECT_EQ(picture->capInsets(), (gfx::EdgeInsets{2, 10, 17, 29}));
}

TEST_F(ResizedImage, MissingPictureGivesNothing) { EXPECT_FALSE(ImageZB::resizedImageWithName("absent")); }

TEST(CircleImage, NoRingKeepsTheSizeAndCutsTheCorners) {
    // A 20-point picture at scale 2 is 40 pixels wide. The centre pixel stays red, and the corner
    // pixels fall outside the circle and are clear.
    auto picture = filled({20, 20}, 2, gfx::Color::red());
    auto round = ImageZC::circleImageWithBorderWidthBorderColor(picture, 0, gfx::Color::blue());
    ASSERT_TRUE(round);
    EXPECT_EQ(round->size(), (gfx::Size{20, 20}));
    const int w = round->pixelWidth();
    EXPECT_TRUE(sameColor(round->pixel(w / 2, w / 2), gfx::Color::red()));
    EXPECT_TRUE(round->pixel(0, 0).isClear());
    EXPECT_TRUE(round->pixel(w - 1, w - 1).isClear());
}

TEST(CircleImage, RingSurroundsThePicture) {
    auto picture = filled({20, 20}, 2, gfx::Color::red());
    auto round = ImageZC::circleImageWithBorderWidthBorderColor(picture, 3, gfx::Color::blue());
    ASSERT_TRUE(round);
    // The ring adds its width on every side: 20 + 2 × 3 = 26 points.
    EXPECT_EQ(round->size(), (gfx::Size{26, 26}));
    const double s = round->scale();
    // Converts point coordinates to pixel indices using the picture's own scale.
    auto at = [&](double x, double y) { return round->pixel(int(x * s), int(y * s)); };
    EXPECT_TRUE(sameColor(at(13, 13), gfx::Color::red()));
    EXPECT_TRUE(sameColor(at(13, 1), gfx::Color::blue()));   // ring, top
    EXPECT_TRUE(sameColor(at(1, 13), gfx::Color::blue()));   // ring, left
    // The point (0.5, 0.5) lies about 17.7 points from the centre (13, 13), beyond the radius of
    // 13.
    EXPECT_TRUE(at(0.5, 0.5).isClear());                      // outside the circle
}

TEST(CircleImage, MissingNamedPictureGivesNothing) {
    EXPECT_FALSE(ImageZC::circleImageWithNameBorderWidthBorderColor("no such picture", 2, gfx::Color::black()));
}

TEST(FixOrientation, UprightPictureIsAnsweredItself) {
    auto picture = filled({3, 2}, 1, gfx::Color::green());
    // A picture already upright comes back as the very same object, compared by pointer.
    EXPECT_EQ(ImageFixOrientation::fixOrientation(picture), picture);
}

TEST(FixOrientation, TurnedPictureIsRedrawnUprightShowingTheSame) {
    // Two stored pixels, red then blue, shown turned: one column of two points.
    auto stored = gfx::Picture::draw({2, 1}, 1, [](gfx::Painter& p) {
        p.fillRect({0, 0, 1, 1}, gfx::Color::red());
        p.fillRect({1, 0, 1, 1}, gfx::Color::blue());
    });
    // right and left swap width and height, while downMirrored keeps 2 by 1. In each case the
    // fixed picture must be upright, the same shown size, and match pixel for pixel.
    for (auto orientation : {gfx::Orientation::right, gfx::Orientation::left, gfx::Orientation::downMirrored}) {
        auto turned = stored->withOrientation(orientation);
        auto fixed = ImageFixOrientation::fixOrientation(turned);
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->orientation(), gfx::Orientation::up);
        EXPECT_EQ(fixed->size(), turned->size());

        // The reference is the turned picture painted onto a scale-1 canvas, so the comparison is
        // against what the turned picture displays, not against its stored pixels.
        gfx::Canvas shown(turned->size(), 1);
        gfx::Painter painter(shown);
        painter.drawPicture(*turned, {{0, 0}, turned->size()});
        for (int y = 0; y < fixed->pixelHeight(); ++y)
            for (int x = 0; x < fixed->pixelWidth(); ++x)
                EXPECT_TRUE(sameColor(fixed->pixel(x, y), shown.pixel(x, y))) << int(orientation) << " " << x << "," << y;
    }
}

}  // namespace
