// The community screens' arithmetic and sample data, without a window: the feed's row heights, the
// strip's sizes, the comment rows' pictures and heights, and the posts, comments and strip items
// the screens fill themselves with.
#include "community/core/YouthLayout.h"
#include "community/core/YouthSampleData.h"
#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zt::YouthCommentModel;
using zt::YouthLayout;
using zt::YouthListModel;
using zt::YouthSampleData;

// Three addresses joined by semicolons, the separator pieces() splits on; feed and comment cases
// using it take their picture branches.
constexpr const char* kPictures = "http://h/a.png;http://h/b.png;http://h/c.png";
// Vertical scale of a 375 x 667 screen against the 568-point base, about 1.174; horizontal sizes
// scale separately, by 375 / 320.
constexpr double kSy375 = 667.0 / 568.0;

// --- Feed rows ---

struct FeedRowCase {
    const char* name;
    std::optional<std::string> imagestr;
    std::int64_t stored;
    double screenWidth;
    double sy;
    double expected;
};

class FeedRowHeight : public ::testing::TestWithParam<FeedRowCase> {};

TEST_P(FeedRowHeight, FollowsTheStoredPictureHeightElseThePlaceholderAtTheScreenWidth) {
    const auto& c = GetParam();
    YouthListModel post;
    post.imagestr = c.imagestr;
    post.height = c.stored;
    // The feed's placeholder is twice as wide as high.
    EXPECT_DOUBLE_EQ(YouthLayout::feedRowHeight(post, {640, 320}, c.screenWidth, c.sy), c.expected);
}

// Worked from the rows: a post without pictures, absent or an empty list, is 306 * sy whatever its
// stored height. With pictures and no stored height, the 640 x 320 placeholder is scaled to the
// screen width, 320 * 320 / 640 = 160 (187.5 at 375), plus a 156 * sy panel. A stored height
// replaces only the picture part, as in 281 + 156, and is not scaled by sy.
INSTANTIATE_TEST_SUITE_P(
    Table, FeedRowHeight,
    ::testing::Values(FeedRowCase{"NoPictures", std::nullopt, 0, 320, 1, 306},
                      FeedRowCase{"EmptyPictureList", "", 0, 320, 1, 306},
                      FeedRowCase{"NoPicturesScaled", "", 0, 375, kSy375, 306 * kSy375},
                      // A stored height wins even for a picture list it no longer matches.
                      FeedRowCase{"NoPicturesIgnoresAStoredHeight", "", 200, 320, 1, 306},
                      FeedRowCase{"PlaceholderAtTheScreenWidth", kPictures, 0, 320, 1, 160 + 156},
                      FeedRowCase{"PlaceholderAtAWiderScreen", kPictures, 0, 375, kSy375, 187.5 + 156 * kSy375},
                      FeedRowCase{"StoredHeight", kPictures, 281, 320, 1, 281 + 156},
                      FeedRowCase{"StoredHeightScaledPanel", kPictures, 160, 375, kSy375, 160 + 156 * kSy375}),
    [](const auto& info) { return std::string(info.param.name); });

// pieces() keeps empty segments, so the empty text is one empty piece, yet the feed rows above
// size an empty list like an absent one.
TEST(Pieces, AbsentGivesNoneAndTheEmptyTextOneEmptyPiece) {
    EXPECT_TRUE(YouthLayout::pieces(std::nullopt).empty());
    EXPECT_EQ(YouthLayout::pieces(""), std::vector<std::string>{""});
    EXPECT_EQ(YouthLayout::pieces("a;;b"), (std::vector<std::string>{"a", "", "b"}));
}

// --- Filter strip ---

TEST(Strip, TwoLinesOfThreeSquaresAndTheOpenButtonsBand) {
    // The side is the width less 68 * sx of margins, split in three: (320 - 68) / 3 = 84.
    EXPECT_DOUBLE_EQ(YouthLayout::stripItemSide(320, 1), 84);
    EXPECT_DOUBLE_EQ(YouthLayout::stripPageHeight(320, 1, 1), 190);
    // The full strip is the 190-point page plus the 25-point band: 215.
    EXPECT_DOUBLE_EQ(YouthLayout::stripHeight(320, 1, 1), 215);
    // Collapsed, only the 25-point band of the open button shows at the top.
    EXPECT_DOUBLE_EQ(YouthLayout::stripCollapsedY(320, 1, 1), -190);

    // Horizontal scale for a 375-point screen; 68 * sx = 79.6875, so the side is 295.3125 / 3 =
    // 98.4375.
    const double sx = 375.0 / 320.0;
    EXPECT_DOUBLE_EQ(YouthLayout::stripItemSide(375, sx), (375 - 68 * sx) / 3);
    // Collapsed y plus full height is the part left showing, and that band scales with sy rather
    // than with the screen width.
    EXPECT_DOUBLE_EQ(YouthLayout::stripCollapsedY(375, sx, kSy375) + YouthLayout::stripHeight(375, sx, kSy375),
                     25 * kSy375);
}

// --- Comment rows ---

YouthCommentModel comment(std::optional<std::string> urls, std::optional<std::string> sizes) {
    // The text is fixed; the cases vary only the address and size lists, and give the text height
    // directly.
    YouthCommentModel c;
    c.commentContent = "是否顶";
    c.commentPicUrl = std::move(urls);
    c.commentPicWH = std::move(sizes);
    return c;
}

TEST(CommentPictures, TheSampleSizesAtTheStripWidth) {
    // 255.5 is the width that both these pictures and the row-height table below are scaled to.
    const double w = YouthLayout::commentTextWidth(320, 1);
    EXPECT_DOUBLE_EQ(w, 255.5);
    const auto heights = YouthLayout::commentPictureHeights(comment(kPictures, "320*480;480*960;960*480"), w);
    // Each picture keeps its aspect at that width, height = 255.5 * h / w: 383.25, 511 and 127.75.
    EXPECT_EQ(heights, (std::vector<double>{383.25, 511, 127.75}));
}

struct CommentRowCase {
    const char* name;
    std::optional<std::string> urls;
    std::optional<std::string> sizes;
    double textHeight;
    double sy;
    double expected;
};

class CommentRowHeight : public ::testing::TestWithParam<CommentRowCase> {};

TEST_P(CommentRowHeight, TextPicturesWithTheirGapsAndTheFixedParts) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(YouthLayout::commentRowHeight(comment(c.urls, c.sizes), c.textHeight, 255.5, c.sy), c.expected);
}

// Sample: the three heights above sum to 1022, plus 5 under each picture and the 71-point fixed
// part, giving 1108. Absent or empty addresses, or absent sizes, leave only the text and 71 * sy.
// Sizes 511 x 511 and 511 x 1022 give 255.5 + 511 + 10 though only one address exists. A zero,
// unparsable or one-number size becomes a 255.5 square.
INSTANTIATE_TEST_SUITE_P(
    Table, CommentRowHeight,
    ::testing::Values(
        CommentRowCase{"Sample", kPictures, "320*480;480*960;960*480", 51, 1, 51 + 1108},
        CommentRowCase{"NoAddresses", std::nullopt, "320*480", 51, 1, 51 + 71},
        CommentRowCase{"EmptyAddresses", "", "320*480;480*960", 51, 1, 51 + 71},
        CommentRowCase{"AddressesWithoutSizes", kPictures, std::nullopt, 51, 1, 51 + 71},
        CommentRowCase{"NoTextNoPictures", std::nullopt, std::nullopt, 0, kSy375, 71 * kSy375},
        // The sizes count, not the addresses.
        CommentRowCase{"MoreSizesThanAddresses", "http://h/a.png", "511*511;511*1022", 0, 1, 255.5 + 511 + 10 + 71},
        // A size that gives no aspect shows a square instead of dividing by nothing.
        CommentRowCase{"UnusableSizes", kPictures, "0*480;abc;320", 0, 1, 3 * 255.5 + 15 + 71},
        CommentRowCase{"HeightOnlyEntryIsSquare", "http://h/a.png", "*480", 0, 1, 255.5 + 5 + 71}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Sample data ---

TEST(SampleData, TenPostsWithTheLongTextOnTheOddOnesAndThreePicturesOnTheHost) {
    const auto posts = YouthSampleData::posts("http://storage.test:7771");
    ASSERT_EQ(posts.size(), 10u);
    const std::string pictures =
        "http://storage.test:7771/test/logo/logo3.png;http://storage.test:7771/test/logo/logo2.png;"
        "http://storage.test:7771/test/logo/logo1.png";
    for (std::size_t i = 0; i < posts.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto& p = *posts[i];
        EXPECT_EQ(p.type, "推荐");
        EXPECT_EQ(p.title, "星球大战");
        // Lengths count UTF-16 units: 92 at even indexes (the 1st, 3rd and so on) and 4 at odd
        // ones; an absent content counts as 0.
        EXPECT_EQ(fnd::Text::utf16Length(p.content.value_or("")), i % 2 == 0 ? 92u : 4u);
        // The three pictures are the host followed by /test/logo/logo3, logo2 and logo1, in that
        // order.
        EXPECT_EQ(p.imagestr, pictures);
        EXPECT_EQ(p.headPic, "xiangmu-1");
        EXPECT_EQ(p.commentNum, "10");
        EXPECT_EQ(p.height, 0);
    }
    EXPECT_EQ(posts[0]->content, YouthSampleData::longContent());
    // Each batch is new records: a stored height never carries over.
    EXPECT_NE(YouthSampleData::posts("h")[0], YouthSampleData::posts("h")[0]);
}

TEST(SampleData, TenEqualCommentsWithThreeSizedPictures) {
    const auto comments = YouthSampleData::comments("http://h");
    ASSERT_EQ(comments.size(), 10u);
    for (const auto& c : comments) {
        EXPECT_EQ(c.userPic, "people");
        EXPECT_EQ(c.commentTime, "2015-12-30");
        EXPECT_EQ(c.commentPicWH, "320*480;480*960;960*480");
        EXPECT_EQ(c.commentPicUrl, "http://h/test/logo/logo3.png;http://h/test/logo/logo2.png;http://h/test/logo/logo1.png");
        EXPECT_EQ(fnd::Text::utf16Length(c.commentContent.value_or("")), 57u);
        EXPECT_TRUE(fnd::Text::hasPrefix(c.commentContent.value_or(""), "是否顶顶"));
    }
}

TEST(SampleData, StripPagesOwnersWithTheFirstSelectedAndTheAddItem) {
    // The first page holds two owner items at rows 0 and 1 of section 0, with only row 0 selected.
    const auto first = YouthSampleData::firstPageItems();
    ASSERT_EQ(first.size(), 2u);
    for (int row = 0; row < 2; ++row) {
        const auto& item = *first[static_cast<std::size_t>(row)];
        EXPECT_EQ(item.imgstr, "xiangmu-1");
        EXPECT_EQ(item.title, "业主");
        EXPECT_EQ(item.indexPath, ui::IndexPath::forItem(row, 0));
        EXPECT_EQ(item.isSelected, row == 0);
        EXPECT_FALSE(item.ifaddBtn);
    }
    const auto second = YouthSampleData::secondPageItems();
    // The second page is the add button alone, with no title and not selected.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->imgstr, "添加图片");
    EXPECT_TRUE(second[0]->ifaddBtn);
    EXPECT_FALSE(second[0]->isSelected);
    EXPECT_EQ(second[0]->title, std::nullopt);
}

}  // namespace
