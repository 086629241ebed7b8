#include "platform/gfx/PictureRenditions.h"

#include <cairo.h>
#include <gtest/gtest.h>

using namespace gfx;

namespace {

RenditionKey keyAt(std::int64_t phase, int side = 10) { return RenditionKey{0.5, 0.5, phase, 0, 0, 0, side, side}; }

// Makes renditions of the key's size and counts them.
struct Maker {
    int made = 0;
    cairo_surface_t* operator()(const RenditionKey& key) {
        ++made;
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height);
    }
};

// Asks for the key and releases what it gets; whether it got one.
bool ask(PictureRenditions& renditions, const RenditionKey& key, Maker& maker) {
    cairo_surface_t* s = renditions.rendition(key, [&] { return maker(key); });
    if (!s) return false;
    cairo_surface_destroy(s);
    return true;
}

}  // namespace

TEST(PictureRenditions, keepsARenditionFromTheSecondTimeItsKeyIsAskedFor) {
    PictureRenditions renditions;
    Maker maker;
    EXPECT_TRUE(ask(renditions, keyAt(1), maker));
    EXPECT_EQ(renditions.kept(), 0u);  // seen once: made for the drawing and let go
    EXPECT_TRUE(ask(renditions, keyAt(1), maker));
    EXPECT_EQ(renditions.kept(), 1u);
    EXPECT_TRUE(ask(renditions, keyAt(1), maker));
    EXPECT_TRUE(ask(renditions, keyAt(1), maker));
    EXPECT_EQ(maker.made, 2);
    // Another phase is another rendition.
    EXPECT_TRUE(ask(renditions, keyAt(2), maker));
    EXPECT_EQ(maker.made, 3);
}

TEST(PictureRenditions, keepsAFewOfLimitedSizeTheLeastRecentlyUsedGoingFirst) {
    PictureRenditions renditions;
    Maker maker;
    // A key that changes every time (a zoom) keeps nothing.
    for (int i = 0; i < 50; ++i) ask(renditions, keyAt(i), maker);
    EXPECT_EQ(renditions.kept(), 0u);

    // Keys that come twice are kept up to the bound; one used between the others stays.
    const RenditionKey favourite = keyAt(7);
    ask(renditions, favourite, maker);
    ask(renditions, favourite, maker);
    for (int i = 100; i < 100 + 2 * int(PictureRenditions::maxRenditions); ++i) {
        ask(renditions, keyAt(i), maker);
        ask(renditions, keyAt(i), maker);
        ask(renditions, favourite, maker);
    }
    EXPECT_EQ(renditions.kept(), PictureRenditions::maxRenditions);
    const int made = maker.made;
    ask(renditions, favourite, maker);
    EXPECT_EQ(maker.made, made);

    // Large ones: no more pixels kept than the bound for all.
    PictureRenditions large;
    const int side = 1000;
    ASSERT_LE(std::int64_t(side) * side, PictureRenditions::maxPixels);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 6; ++i) ask(large, keyAt(i, side), maker);
    EXPECT_GE(large.kept(), 1u);
    EXPECT_LE(std::int64_t(large.kept()) * side * side, PictureRenditions::maxTotalPixels);

    // Larger than the bound for one: none, and nothing made.
    const int before = maker.made;
    EXPECT_FALSE(ask(large, keyAt(5, 1100), maker));
    EXPECT_EQ(maker.made, before);
}
