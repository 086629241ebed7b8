/*
 * Tests how Assets::named turns a name into a picture from a folder set for each test. It checks
 * which scaled file wins, that found pictures stay cached until clearCache, that names reaching
 * outside the folder (or empty ones) give null, and how misses are logged. The fixture points
 * Assets at a fresh folder and collects log lines, then undoes both afterwards. write() puts real
 * encoded pictures into that folder, and linesMentioning() counts the collected lines. The last
 * test has no fixture and reads the default folder.
 */
#include "platform/gfx/Assets.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace gfx;

namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs in separate processes apart; tests of one run reuse the same
        // path, recreated here after TearDown removed it.
        dir_ = std::filesystem::temp_directory_path() / ("gfx-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Assets::setDirectory(dir_.string());
        // Every line Assets logs lands in lines_; the sink captures this, so TearDown clears it
        // before the fixture goes.
        fnd::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        fnd::setLogSink({});
        Assets::setDirectory("");
        std::filesystem::remove_all(dir_);
    }

    void write(const std::string& file, Size points, double scale, Color color) {
        // The picture is `points` in size at `scale`, so an @2x file of 10 x 10 points holds 20 x
        // 20 pixels; a .jpg name picks JPEG, any other PNG.
        auto picture = Picture::draw(points, scale, [&](Painter& p) { p.fillRect(Rect{0, 0, points.width, points.height}, color); });
        auto bytes = file.ends_with(".jpg") ? picture->encodeJPEG(0.9) : picture->encodePNG();
        // u8path reads the name as UTF-8, so Chinese file names reach the disk as written.
        std::ofstream out(dir_ / std::filesystem::u8path(file), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    int linesMentioning(const std::string& text) const {
        // Matches the text anywhere in a line, so a prefix such as bank- counts every line naming
        // any bank-N.
        return int(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    std::filesystem::path dir_;
    std::vector<std::string> lines_;
};

}  // namespace

TEST_F(AssetsTest, missingPictureIsNullAndLoggedOnce) {
    EXPECT_EQ(Assets::named("nowhere"), nullptr);
    EXPECT_EQ(Assets::named("nowhere"), nullptr);
    // Two lookups of the same missing name give a single line: the miss is remembered.
    EXPECT_EQ(linesMentioning("nowhere"), 1);

    // Drawing nothing is the caller's part: a missing picture simply is not drawn.
    Canvas canvas(Size{4, 4}, 1);
    Painter painter(canvas);
    if (auto picture = Assets::named("nowhere")) painter.drawPicture(*picture, Rect{0, 0, 4, 4});
    // Nothing was drawn, so the pixel keeps the canvas's cleared value of zero.
    EXPECT_EQ(canvas.rawPixel(1, 1), 0u);
}

TEST_F(AssetsTest, lookupOrderPrefersDoubleScale) {
    write("icon.png", {10, 10}, 1, Color::red());
    write("icon@2x.png", {10, 10}, 2, Color::blue());
    write("icon@3x.png", {10, 10}, 3, Color::green());
    // With 1x, 2x and 3x files all present the 2x one wins; size() is in points, 20 x 20 pixels at
    // scale 2 giving 10 x 10.
    auto icon = Assets::named("icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), (Size{10, 10}));
    EXPECT_EQ(icon->pixel(0, 0), Color::blue());

    write("triple@3x.png", {4, 2}, 3, Color::green());
    // Only the @3x file exists, so it is used: 12 x 6 pixels at scale 3 read as 4 x 2 points.
    auto triple = Assets::named("triple");
    ASSERT_TRUE(triple);
    EXPECT_EQ(triple->scale(), 3);
    EXPECT_EQ(triple->size(), (Size{4, 2}));

    write("photo.jpg", {8, 8}, 1, Color::white());
    // A .jpg without a scale suffix is found too and read at scale 1.
    auto photo = Assets::named("photo");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->scale(), 1);
}

TEST_F(AssetsTest, foundPicturesAreCachedUntilCleared) {
    write("cached.png", {2, 2}, 1, Color::red());
    auto first = Assets::named("cached");
    ASSERT_TRUE(first);
    std::filesystem::remove(dir_ / "cached.png");
    // With the file deleted the same pointer still comes back, so the lookup is served from the
    // cache, not the disk.
    EXPECT_EQ(Assets::named("cached"), first);
    Assets::clearCache();
    // Once cleared, the lookup goes to the folder again and finds nothing.
    EXPECT_EQ(Assets::named("cached"), nullptr);
}

TEST_F(AssetsTest, chineseNamesAreFound) {
    write("登录背景@2x.png", {3, 3}, 2, Color::red());
    auto picture = Assets::named("登录背景");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (Size{3, 3}));
}

TEST_F(AssetsTest, namesNeverLeaveTheFolder) {
    auto outside = dir_.parent_path() / ("gfx-outside-" + std::to_string(::getpid()) + ".png");
    {
        auto bytes = Picture::draw({1, 1}, 1, [](Painter& p) { p.fillRect({0, 0, 1, 1}, Color::red()); })->encodePNG();
        std::ofstream out(outside, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The file lies in the folder's parent, so "../" plus its stem would reach it if such a name
    // were followed.
    EXPECT_EQ(Assets::named("../" + outside.stem().string()), nullptr);
    EXPECT_EQ(Assets::named(""), nullptr);
    std::filesystem::remove(outside);
}

// Names may come from the gateway. Each log line is one line with the name escaped, whatever the
// name holds; a refused name is logged at every lookup because nothing remembers it, while a
// missing name that could be a picture is remembered and logged once.
TEST_F(AssetsTest, aNameFromOutsideIsLoggedEscapedAndARefusedOneIsNotRemembered) {
    struct Case {
        std::string name;
        std::string logged;  // as it stands in the line
        int lines;           // after two lookups
    };
    // A count of 1 means the second lookup was silent because the miss was remembered; 2 means the
    // name is refused and logged at both lookups. Newline, carriage return, tab and NUL show as
    // \n, \r, \t and \x00, while Chinese text passes unchanged.
    const std::vector<Case> cases = {
        {"bank\ngfx: forged line", R"("bank\ngfx: forged line")", 1},
        {"../bank\r\nforged", R"("../bank\r\nforged")", 2},
        {std::string("nul\0/x", 6), R"("nul\x00/x")", 2},
        {".hidden\tname", R"(".hidden\tname")", 2},
        {"招商银行", "\"招商银行\"", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        lines_.clear();
        EXPECT_EQ(Assets::named(c.name), nullptr);
        EXPECT_EQ(Assets::named(c.name), nullptr);
        ASSERT_EQ(int(lines_.size()), c.lines);
        for (const auto& line : lines_) {
            // Each line is only the fixed prefix and the quoted, escaped name, with no raw CR or
            // LF left to split it.
            EXPECT_EQ(line, "gfx: no picture named " + c.logged);
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        }
    }
}

// Every bank code the gateway sends could be a missing name: what is remembered of them is bounded,
// and past the bound a missing name is logged at each lookup. Pictures that exist stay cached.
TEST_F(AssetsTest, missingNamesRememberedAreBounded) {
    // With the bound written N and past = 100, the first N names log once each and the next 100
    // twice each: N + 200 lines.
    const int remembered = int(Assets::kMissingNamesRemembered);
    const int past = 100;
    for (int i = 0; i < remembered + past; ++i) {
        const std::string name = "bank-" + std::to_string(i);
        EXPECT_EQ(Assets::named(name), nullptr);
        EXPECT_EQ(Assets::named(name), nullptr);
    }
    EXPECT_EQ(linesMentioning("bank-"), remembered + 2 * past);

    lines_.clear();
    EXPECT_EQ(Assets::named("bank-0"), nullptr);
    // The earliest name is still remembered, so later names past the bound did not take its place.
    EXPECT_TRUE(lines_.empty());  // still remembered

    write("late.png", {2, 2}, 1, Color::red());
    auto late = Assets::named("late");
    ASSERT_TRUE(late);
    std::filesystem::remove(dir_ / "late.png");
    // A found picture is still cached while the missing-name store is full.
    EXPECT_EQ(Assets::named("late"), late);
}

// The default folder is the source tree's assets folder.
TEST(ShippedAssets, tabAndNavigationPicturesExist) {
    // Each of these must be 25 x 25 points, whatever scale of file the default folder holds.
    for (const char* name : {"首页a", "首页", "我的众筹", "我的众筹点击", "朋友担保", "朋友担保点击", "寄售平台", "寄售平台点击"}) {
        auto picture = Assets::named(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->size(), (Size{25, 25})) << name;
    }
    EXPECT_TRUE(Assets::named("back"));
    EXPECT_TRUE(Assets::named("状态栏"));
}
