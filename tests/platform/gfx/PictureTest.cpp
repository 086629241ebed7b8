#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/PictureTarget.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace gfx;

TEST(ContentMode, destinationRects) {
    // A 40x20 picture in a 100x100 box at (10, 10).
    const Rect bounds{10, 10, 100, 100};
    const Size picture{40, 20};
    struct Case {
        ContentMode mode;
        Rect expected;
    } cases[] = {
        {ContentMode::scaleToFill, {10, 10, 100, 100}},
        {ContentMode::redraw, {10, 10, 100, 100}},
        {ContentMode::aspectFit, {10, 35, 100, 50}},
        {ContentMode::aspectFill, {-40, 10, 200, 100}},
        {ContentMode::center, {40, 50, 40, 20}},
        {ContentMode::top, {40, 10, 40, 20}},
        {ContentMode::bottom, {40, 90, 40, 20}},
        {ContentMode::left, {10, 50, 40, 20}},
        {ContentMode::right, {70, 50, 40, 20}},
        {ContentMode::topLeft, {10, 10, 40, 20}},
        {ContentMode::topRight, {70, 10, 40, 20}},
        {ContentMode::bottomLeft, {10, 90, 40, 20}},
        {ContentMode::bottomRight, {70, 90, 40, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contentModeRect(c.mode, picture, bounds), c.expected) << "mode " << int(c.mode);
    }
    // A picture larger than the box keeps its size when centred, and overhangs evenly.
    EXPECT_EQ(contentModeRect(ContentMode::center, Size{200, 50}, Rect{0, 0, 100, 100}), (Rect{-50, 25, 200, 50}));
    // Nothing to scale: an empty rect at the centre rather than a division by zero.
    EXPECT_TRUE(contentModeRect(ContentMode::aspectFit, Size{0, 10}, bounds).isEmpty());
}

namespace {

// A noisy picture, so that compression has something to lose.
PictureRef noisyPicture(int w, int h, double scale = 1.0) {
    std::mt19937 random(7);
    return Picture::draw(Size{double(w), double(h)}, scale, [&](Painter& p) {
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2)
                p.fillRect(Rect{double(x), double(y), 2, 2},
                           Color::rgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    });
}

}  // namespace

TEST(Picture, pngRoundTripKeepsSizePixelsAndAlpha) {
    auto original = Picture::draw(Size{30, 20}, 2, [](Painter& p) {
        p.fillRect(Rect{0, 0, 15, 20}, Color::rgb(200, 10, 30));
        p.fillRect(Rect{15, 0, 15, 20}, Color::rgb(0, 0, 255, 0.5));
    });
    ASSERT_TRUE(original);
    auto bytes = original->encodePNG();
    ASSERT_FALSE(bytes.empty());
    auto decoded = Picture::decode(bytes, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 60);
    EXPECT_EQ(decoded->pixelHeight(), 40);
    EXPECT_EQ(decoded->size(), (Size{30, 20}));
    EXPECT_TRUE(decoded->hasAlpha());
    Color left = decoded->pixel(5, 5);
    EXPECT_NEAR(left.r, 200 / 255.0, 1e-9);
    EXPECT_NEAR(left.a, 1.0, 1e-9);
    Color right = decoded->pixel(50, 5);
    EXPECT_NEAR(right.b, 1.0, 0.01);
    EXPECT_NEAR(right.a, 0.5, 0.01);
}

TEST(Picture, jpegRoundTripAndQuality) {
    auto original = noisyPicture(64, 48);
    auto low = original->encodeJPEG(0.1);
    auto high = original->encodeJPEG(0.9);
    ASSERT_FALSE(low.empty());
    ASSERT_FALSE(high.empty());
    EXPECT_LT(low.size(), high.size());

    auto decoded = Picture::decode(high);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 64);
    EXPECT_EQ(decoded->pixelHeight(), 48);
    EXPECT_FALSE(decoded->hasAlpha());
    EXPECT_EQ(decoded->pixel(10, 10).a, 1.0);

    // Flat areas keep their colour; transparent ones come out black.
    auto flat = Picture::draw(Size{32, 16}, 1, [](Painter& p) { p.fillRect(Rect{0, 0, 16, 16}, Color::rgb(30, 160, 90)); });
    auto flatDecoded = Picture::decode(flat->encodeJPEG(0.9));
    ASSERT_TRUE(flatDecoded);
    Color inside = flatDecoded->pixel(8, 8);
    EXPECT_NEAR(inside.r, 30 / 255.0, 0.03);
    EXPECT_NEAR(inside.g, 160 / 255.0, 0.03);
    EXPECT_NEAR(inside.b, 90 / 255.0, 0.03);
    EXPECT_NEAR(flatDecoded->pixel(24, 8).g, 0.0, 0.03);
}

TEST(Picture, rejectsDataThatIsNotAPicture) {
    std::vector<std::uint8_t> nothing;
    std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(Picture::decode(nothing));
    EXPECT_FALSE(Picture::decode(text));
    // A cut-off file of each kind.
    auto png = noisyPicture(20, 20)->encodePNG();
    png.resize(png.size() / 2);
    EXPECT_FALSE(Picture::decode(png));
    auto jpeg = noisyPicture(20, 20)->encodeJPEG(0.5);
    jpeg.resize(20);
    EXPECT_FALSE(Picture::decode(jpeg));
    EXPECT_FALSE(Picture::fromFile("/nonexistent/picture.png"));
}

namespace {

// A progressive JPEG as libjpeg's own script writes it: 10 scans for colour, 6 for grey.
std::vector<std::uint8_t> progressiveJPEG(int width, int height, bool grey) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::mt19937 random(11);
    std::vector<JSAMPLE> row(std::size_t(width) * std::size_t(cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (auto& sample : row) sample = JSAMPLE(random() % 256);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// The file with its last scan (from the last SOS marker to EOI) given `copies` more times.
std::vector<std::uint8_t> withLastScanRepeated(const std::vector<std::uint8_t>& jpeg, int copies) {
    const std::uint8_t sos[] = {0xff, 0xda};
    const auto last = std::find_end(jpeg.begin(), jpeg.end(), std::begin(sos), std::end(sos));
    const auto eoi = jpeg.end() - 2;
    std::vector<std::uint8_t> out(jpeg.begin(), eoi);
    for (int i = 0; i < copies; ++i) out.insert(out.end(), last, eoi);
    out.insert(out.end(), eoi, jpeg.end());
    return out;
}

int scanCount(const std::vector<std::uint8_t>& jpeg) {
    int scans = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) scans += jpeg[i] == 0xff && jpeg[i + 1] == 0xda;
    return scans;
}

}  // namespace

// Each scan of a JPEG is a pass over the whole picture: one that repeats its last scan a thousand
// times is refused as soon as it passes 100 scans, rather than decoded a thousand times over.
TEST(Picture, jpegOfMoreScansThanAnyEncoderWritesIsRefused) {
    const auto colour = progressiveJPEG(64, 48, false);
    const auto grey = progressiveJPEG(64, 48, true);
    ASSERT_EQ(scanCount(colour), 10);
    ASSERT_EQ(scanCount(grey), 6);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool decodes;
    } cases[] = {
        {"progressive colour", colour, true},
        {"progressive grey", grey, true},
        {"100 scans", withLastScanRepeated(colour, 90), true},
        {"101 scans", withLastScanRepeated(colour, 91), false},
        {"1006 scans", withLastScanRepeated(grey, 1000), false},
    };
    for (const Case& c : cases) {
        const auto picture = Picture::decode(c.bytes);
        EXPECT_EQ(bool(picture), c.decodes) << c.name;
        // The header alone tells the size, whatever follows it.
        EXPECT_EQ(Picture::pixelSizeOf(c.bytes), (Size{64, 48})) << c.name;
        if (!picture) continue;
        EXPECT_EQ(picture->pixelWidth(), 64) << c.name;
        EXPECT_EQ(picture->pixelHeight(), 48) << c.name;
    }
    EXPECT_EQ(Picture::pixelSizeOf(noisyPicture(20, 10)->encodePNG()), (Size{20, 10}));
    EXPECT_FALSE(Picture::pixelSizeOf(std::vector<std::uint8_t>{'h', 'i'}));
}

TEST(Picture, variantsShareNothingMutable) {
    auto base = noisyPicture(21, 11);
    auto capped = base->withCapInsets(EdgeInsets{5, 10, 5, 10});
    EXPECT_TRUE(base->capInsets().isZero());
    EXPECT_EQ(capped->capInsets(), (EdgeInsets{5, 10, 5, 10}));
    EXPECT_EQ(base->renderingMode(), RenderingMode::automatic);
    EXPECT_EQ(capped->withRenderingMode(RenderingMode::asTemplate)->capInsets(), capped->capInsets());
    // One point column and one point row in the middle are what stretches.
    EXPECT_EQ(base->withStretchCaps(10, 5)->capInsets(), (EdgeInsets{5, 10, 5, 10}));
}

TEST(Picture, orientationTurnsTheShownSizeAndUprightRedrawsPixels) {
    // 4x2 stored pixels: left half red, right half blue.
    auto stored = Picture::draw(Size{4, 2}, 1, [](Painter& p) {
        p.fillRect(Rect{0, 0, 2, 2}, Color::red());
        p.fillRect(Rect{2, 0, 2, 2}, Color::blue());
    });
    struct Case {
        Orientation orientation;
        Size shown;
        Color firstPixel;  // at (0, 0) after turning upright
    } cases[] = {
        {Orientation::up, {4, 2}, Color::red()},
        {Orientation::down, {4, 2}, Color::blue()},
        {Orientation::upMirrored, {4, 2}, Color::blue()},
        {Orientation::downMirrored, {4, 2}, Color::red()},
        // Turned clockwise: the stored left (red) column becomes the top row.
        {Orientation::right, {2, 4}, Color::red()},
        // Turned counter-clockwise: the stored right (blue) column becomes the top row.
        {Orientation::left, {2, 4}, Color::blue()},
        {Orientation::leftMirrored, {2, 4}, Color::red()},
        {Orientation::rightMirrored, {2, 4}, Color::blue()},
    };
    for (const Case& c : cases) {
        auto turned = stored->withOrientation(c.orientation);
        EXPECT_EQ(turned->size(), c.shown) << int(c.orientation);
        auto upright = turned->upright();
        ASSERT_TRUE(upright);
        EXPECT_EQ(upright->orientation(), Orientation::up);
        EXPECT_EQ(upright->size(), c.shown);
        EXPECT_EQ(upright->pixel(0, 0), c.firstPixel) << int(c.orientation);
    }
}

// A picture scaled for where it is drawn keeps its aspect and its point size, and has the pixels
// that place needs: enough to cover the target (fill) or to fit in it (fit), never more than its own.
TEST(PictureTarget, aScaledPictureHasThePixelsItIsDrawnAt) {
    const auto stored = Picture::draw(Size{800, 600}, 1, [](Painter& p) { p.fillRect({0, 0, 800, 600}, Color::red()); });
    struct Case {
        const char* name;
        Orientation orientation;
        PictureTarget target;
        Size pixels;  // stored
    } cases[] = {
        {"covers a square", Orientation::up, {{240, 240}, true}, {320, 240}},
        {"fits a square", Orientation::up, {{240, 240}, false}, {240, 180}},
        {"fits the screen", Orientation::up, {{750, 1334}, false}, {750, 563}},
        {"covers the screen", Orientation::up, {{750, 1334}, true}, {800, 600}},
        {"turned: covers a tall strip", Orientation::right, {{60, 400}, true}, {400, 300}},
        {"rounded up, at least a pixel", Orientation::up, {{7, 7}, true}, {10, 7}},
        {"no target", Orientation::up, {{0, 0}, true}, {800, 600}},
        {"larger than itself", Orientation::up, {{4000, 4000}, false}, {800, 600}},
    };
    for (const Case& c : cases) {
        const auto picture = stored->withOrientation(c.orientation)->withScale(2);
        const auto scaled = c.target.scaled(picture);
        ASSERT_TRUE(scaled) << c.name;
        EXPECT_EQ(scaled->pixelWidth(), int(c.pixels.width)) << c.name;
        EXPECT_EQ(scaled->pixelHeight(), int(c.pixels.height)) << c.name;
        EXPECT_EQ(scaled->orientation(), c.orientation) << c.name;
        EXPECT_DOUBLE_EQ(scaled->size().width, picture->size().width) << c.name;
        EXPECT_NEAR(scaled->size().height, picture->size().height, 2 * picture->size().height / c.pixels.height) << c.name;
        if (c.pixels == Size{800, 600}) {
            EXPECT_EQ(scaled, picture) << c.name;
        }
    }
}

// Drawn where it was scaled for, the picture looks as the whole picture drawn there does.
TEST(PictureTarget, aScaledPictureLooksAsTheWholePictureDrawnThere) {
    // Bands of colour and a smooth ramp, with edges that a poor filter would alias.
    const auto picture = Picture::draw(Size{1000, 750}, 1, [](Painter& p) {
        for (int x = 0; x < 1000; x += 13) p.fillRect({double(x), 0, 13, 375}, Color::rgb(x / 4, 255 - x / 4, (x / 13) % 2 ? 255 : 0));
        for (int y = 375; y < 750; y += 3) p.fillRect({0, double(y), 1000, 3}, Color::rgb((y - 375) * 2 / 3, 80, 200));
    });
    for (const auto mode : {ContentMode::aspectFill, ContentMode::aspectFit}) {
        const Rect frame{0, 0, 120, 120};
        const PictureTarget target{{240, 240}, mode == ContentMode::aspectFill};
        const auto scaled = target.scaled(picture);
        ASSERT_LT(scaled->pixelWidth(), 400);
        Canvas whole(frame.size, 2), fromScaled(frame.size, 2);
        {
            Painter p(whole);
            p.drawPicture(*picture, frame, mode);
        }
        {
            Painter p(fromScaled);
            p.drawPicture(*scaled, frame, mode);
        }
        int worst = 0;
        for (int y = 0; y < whole.pixelHeight(); ++y) {
            for (int x = 0; x < whole.pixelWidth(); ++x) {
                const std::uint32_t a = whole.rawPixel(x, y), b = fromScaled.rawPixel(x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        }
        EXPECT_LE(worst, 8) << "mode " << int(mode);
    }
}
