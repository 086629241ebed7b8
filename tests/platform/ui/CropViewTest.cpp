// The crop square: the picture covers it, moves under it only as far as it stays covered, and the
// cropped picture is what the square showed.
#include "platform/ui/CropView.h"

#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using gfx::Color;
using gfx::Rect;

// 200 x 100 points: the left half red, the right half blue.
gfx::PictureRef halves(double scale = 1) {
    return gfx::Picture::draw({200, 100}, scale, [](gfx::Painter& p) {
        p.fillRect({0, 0, 100, 100}, Color::red());
        p.fillRect({100, 0, 100, 100}, Color::blue());
    });
}

TEST(CropView, ThePictureCoversTheSquareAndMovesOnlyAsFarAsItStaysCovered) {
    // A 100 x 160 view: the square is 100 wide, centred; the picture is drawn 100 high.
    auto crop = std::make_shared<ui::CropView>(Rect{0, 0, 100, 160});
    crop->setPicture(halves());
    EXPECT_EQ(crop->cropSquare(), (Rect{0, 30, 100, 100}));
    struct Step {
        const char* name;
        gfx::Point move;
        Rect crop;
    } steps[] = {
        {"centred at first", {0, 0}, {50, 0, 100, 100}},
        {"a finger to the right shows more of the left", {20, 0}, {30, 0, 100, 100}},
        {"no further than the left edge", {1000, 0}, {0, 0, 100, 100}},
        {"no further than the right edge", {-1000, 0}, {100, 0, 100, 100}},
        {"the height has no room to move", {0, 40}, {100, 0, 100, 100}},
        {"nothing for a move that is not finite", {std::nan(""), 5}, {100, 0, 100, 100}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        crop->movePicture(s.move);
        EXPECT_EQ(crop->cropRect(), s.crop);
    }
}

TEST(CropView, TheCroppedPictureIsWhatTheSquareShows) {
    auto crop = std::make_shared<ui::CropView>(Rect{0, 0, 50, 50});
    EXPECT_EQ(crop->croppedPicture(), nullptr);
    crop->setPicture(halves(2));
    // The square is 50 points for 100 points of picture: the crop keeps the picture's resolution.
    crop->movePicture({1000, 0});
    auto left = crop->croppedPicture();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->size(), (gfx::Size{100, 100}));
    EXPECT_EQ(left->pixelWidth(), 200);
    EXPECT_EQ(left->pixel(5, 5), Color::red());
    EXPECT_EQ(left->pixel(195, 195), Color::red());

    crop->movePicture({-1000, 0});
    auto right = crop->croppedPicture();
    EXPECT_EQ(right->pixel(5, 5), Color::blue());
    EXPECT_EQ(right->pixel(195, 195), Color::blue());
}

}  // namespace
