// Settings: the size text of the picture cache, and clearing it from the screen.
#include "account/settings/SettingViewController.h"
#include "program/fixture/ScreenFixture.h"
#include "platform/kits/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zt::SettingViewController;

// The switch to megabytes is at 2097152 bytes, which is 2 × 1048576. 2097151 bytes is 2047.999…
// KB, shown to two places as "2048.00K" but still in kilobytes. 1536 / 1024 gives 1.50. Zero bytes
// shows "0.00K".
TEST(SettingsTest, TheCacheSizeIsKilobytesBelowTwoMegabytesAndMegabytesFromThere) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0.00K"},       {1536, "1.50K"},       {2097151, "2048.00K"},
        {2097152, "2.00M"}, {5242880, "5.00M"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingViewController::cacheSizeText(c.bytes), c.text) << c.bytes;
}

TEST(SettingsTest, TheRowShowsThePicturesOnDiskAndNothingAfterClearing) {
    fixture::ScreenFixture f;
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    // Pictures of the home list, downloaded into the cache.
    f.showTabBar();
    auto loader = kits::ImageLoader::shared();
    // Until the downloads have settled, so that none lands after the clearing.
    std::uint64_t last = 0;
    int unchanged = 0;
    // Waits until the cache on disk is non-empty and has kept the same size for more than 60
    // checks in a row.
    ASSERT_TRUE(f.waitUntil(
        [&] {
            const std::uint64_t now = loader->diskSize();
            // Any change in size starts the count of unchanged checks again from 0.
            unchanged = now == last ? unchanged + 1 : 0;
            last = now;
            return now > 0 && unchanged > 60;
        },
        20, true));

    auto screen = std::make_shared<SettingViewController>();
    f.push(screen);
    // Runs the loop so the table has made its rows before a cell is read.
    f.h().runUntilIdle();
    // Reads the label tagged cacheSizeTag in row 0. A missing cell or label gives "(none)", so a
    // failure shows as text in the assertion instead of a null dereference.
    auto sizeLabel = [&] {
        auto cell = screen->tableView()->cellForRowAtIndexPath({0, 0});
        auto label = cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(SettingViewController::cacheSizeTag))
                          : nullptr;
        return label ? label->text() : std::string("(none)");
    };
    const std::string before = sizeLabel();
    EXPECT_NE(before, "0.00K");
    // The row shows the same formatting as the cache's current size on disk.
    EXPECT_EQ(before, SettingViewController::cacheSizeText(loader->diskSize()));
    EXPECT_TRUE(f.showsText("检测版本"));

    ASSERT_TRUE(f.tapText("检测版本"));
    f.h().advance(0.5);
    EXPECT_EQ(sizeLabel(), before) << "checking the version does nothing";

    ASSERT_TRUE(f.tapText("清除缓存"));
    f.h().advance(0.5);
    // Clearing empties both the disk and the memory cache, and the row then reads zero.
    EXPECT_EQ(loader->diskSize(), 0u);
    EXPECT_EQ(loader->memoryBytes(), 0u);
    EXPECT_EQ(sizeLabel(), "0.00K");
}

}  // namespace
