// Downloaded pictures on disk: names by hash, the caps, the order of eviction and what a new start
// finds.
#include "platform/kits/ImageDiskCache.h"

#include "platform/foundation/support/TempFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kits::ImageDiskCache;

TEST(ImageDiskCache, NamesFilesByTheSha256OfTheAddress) {
    EXPECT_EQ(ImageDiskCache::keyFor("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ImageDiskCache::keyFor(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// The second value caps the total, as traced here: a and b make 200, and adding c's 100 would make
// 300, over 250. The first value refuses any single entry above 100.
TEST(ImageDiskCache, KeepsWithinItsCapsDroppingTheLeastRecentlyUsed) {
    testsupport::TempDir dir;
    ImageDiskCache cache(dir.path / "images", {100, 250});
    EXPECT_EQ(cache.size(), 0u);
    // The folder is created when the cache is built, readable only by its owner.
    EXPECT_EQ(testsupport::modeOf(dir.path / "images"), 0700u);

    // 101 bytes is one over the per-entry cap of 100, so the write is refused and nothing is kept.
    EXPECT_FALSE(cache.write("http://x/huge", std::string(101, 'h')));
    EXPECT_FALSE(cache.read("http://x/huge"));

    ASSERT_TRUE(cache.write("http://x/a", std::string(100, 'a')));
    ASSERT_TRUE(cache.write("http://x/b", std::string(100, 'b')));
    EXPECT_EQ(cache.size(), 200u);
    EXPECT_EQ(cache.read("http://x/a"), std::string(100, 'a'));  // a is used again: b is the oldest now
    // 200 + 100 would exceed 250, so the least recently used entry (b) is dropped and the total
    // stays at 200.
    ASSERT_TRUE(cache.write("http://x/c", std::string(100, 'c')));
    EXPECT_EQ(cache.size(), 200u);
    EXPECT_TRUE(cache.read("http://x/a"));
    EXPECT_FALSE(cache.read("http://x/b"));
    // Eviction deletes the file as well as the count.
    EXPECT_FALSE(std::filesystem::exists(cache.pathFor("http://x/b")));

    // Writing an address again replaces its bytes.
    ASSERT_TRUE(cache.write("http://x/c", std::string(10, 'C')));
    // The old 100 bytes of c are taken off before the new 10 are added: a 100 + c 10 = 110.
    EXPECT_EQ(cache.size(), 110u);
    EXPECT_EQ(cache.read("http://x/c"), std::string(10, 'C'));
}

TEST(ImageDiskCache, ANewStartCountsWhatIsThereAndClearingEmptiesIt) {
    testsupport::TempDir dir;
    {
        // The caps are large enough that nothing is evicted here.
        ImageDiskCache first(dir.path, {1000, 10000});
        ASSERT_TRUE(first.write("http://x/a", std::string(30, 'a')));
        ASSERT_TRUE(first.write("http://x/b", std::string(40, 'b')));
    }
    // This is a leftover temporary named after a key, as an interrupted write would leave it.
    testsupport::spill(dir.path / ("." + ImageDiskCache::keyFor("http://x/c") + ".tmp-AbC123"), "half a picture");
    testsupport::spill(dir.path / "README", "not ours");

    // Building the cache scans the folder. It counts the two keyed files (30 + 40 = 70), deletes
    // the temporary and leaves README uncounted.
    ImageDiskCache again(dir.path, {1000, 10000});
    EXPECT_EQ(again.size(), 70u);
    EXPECT_EQ(again.read("http://x/b"), std::string(40, 'b'));
    EXPECT_FALSE(std::filesystem::exists(dir.path / ("." + ImageDiskCache::keyFor("http://x/c") + ".tmp-AbC123")));

    // A file that vanished behind the cache's back is forgotten.
    std::filesystem::remove(again.pathFor("http://x/a"));
    // A read that finds no file also drops the entry, so the total falls from 70 to 40.
    EXPECT_FALSE(again.read("http://x/a"));
    EXPECT_EQ(again.size(), 40u);

    again.clear();
    EXPECT_EQ(again.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(again.pathFor("http://x/b")));
    // Clearing removes only the cache's own files.
    EXPECT_TRUE(std::filesystem::exists(dir.path / "README"));
}

}  // namespace
