// The older product page's small pieces: scores read from text, review titles, review row heights,
// the review row and the "查看更多" footer, the reply's description, dates and prices, and the
// records filled by key.
#include "program/fixture/ScreenFixture.h"

#include "net/PriceModel.h"
#include "net/ToolOperationUi.h"
#include "net/chipModel.h"
#include "platform/ui/Screen.h"
#include "projects/olderproduct/DiscriptFootView.h"
#include "projects/olderproduct/OlderProductReply.h"
#include "projects/olderproduct/OlderProductRules.h"
#include "projects/olderproduct/beganCell.h"
#include "projects/olderproduct/viewWIthHight.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using zt::OlderProductRules;

// Checks the older product page's rules and small views with the gateway off: scores read from
// text, titled counts, review row heights, the review cell and footer layouts, reply parsing, and
// the asset record filled by key. Each test builds its inputs inline and checks the result
// directly. The view tests first create a ScreenFixture, so ui::Screen::main() has a width to lay
// out against.
TEST(OlderProductRulesTest, ScoresAreWholeNumbersWithoutOverflow) {
    // Each pair is the input text and its expected score. Absent and empty give 0, a leading space
    // is accepted, "4.8" stops at the dot and gives 4, and letters give 0. The eleven-digit values
    // clamp to INT_MAX and INT_MIN instead of wrapping.
    const std::pair<zt::Text, std::int32_t> cases[] = {
        {std::nullopt, 0}, {"", 0},         {"5", 5},         {" 3", 3},           {"4.8", 4},
        {"abc", 0},        {"-2", -2},      {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const auto& [text, expected] : cases) {
        // The streamed text names the failing case; value_or keeps an absent input printable.
        EXPECT_EQ(OlderProductRules::score(text), expected) << text.value_or("(absent)");
    }
}

TEST(OlderProductRulesTest, ReviewAndPeopleTitlesShowZeroForAnAbsentCount) {
    EXPECT_EQ(OlderProductRules::reviewTitle("好评", std::nullopt), "好评(0)");
    EXPECT_EQ(OlderProductRules::reviewTitle("中评", "12"), "中评(12)");
    // Only an absent count turns into 0: an empty string is kept as it is, so the parentheses stay
    // empty.
    EXPECT_EQ(OlderProductRules::reviewTitle("差评", ""), "差评()");
    EXPECT_EQ(OlderProductRules::peopleTitle("88"), "88人赞");
    EXPECT_EQ(OlderProductRules::peopleTitle(std::nullopt), "0人赞");
}

// reviewRowHeight looks the row up in the measured heights and never returns less than 160; any
// row outside the vector, negative included, takes the 160.
TEST(OlderProductRulesTest, ReviewRowsAreAtLeast160AndRowsPastTheListTakeIt) {
    fixture::ScreenFixture f({.gateway = false});
    zt::viewWIthHight empty, tall;
    empty.setContentString("");
    // An empty text measures no height, so hight() is only its fixed 70.
    EXPECT_EQ(empty.hight(), 70);
    tall.setContentString(std::string(60, 'x') + " " + std::string(60, 'y') + "。这是一条很长很长的评价，" +
                          std::string(300, 'z'));
    // The measuring width is the screen width minus 114, the same width the review cell gives its
    // content label below.
    const double width = ui::Screen::main().size().width - 114;
    // hight() is the text's height, measured at font 15, plus 70.
    EXPECT_EQ(tall.hight(), zt::ToolOperationUi::getSizeWithStrWidthFont(tall.contentString(), width, 15).height + 70);
    // Tall must pass 160, or row 1 could not tell a lookup apart from the floor.
    ASSERT_GT(tall.hight(), 160);

    const std::vector<zt::viewWIthHight> heights{empty, tall};
    // Row 0 holds 70, which is below the floor, so it gives 160; row 1 gives tall's own height;
    // rows 2 and -1 are out of range.
    const std::pair<int, double> rows[] = {{0, 160}, {1, tall.hight()}, {2, 160}, {-1, 160}};
    for (const auto& [row, expected] : rows) {
        EXPECT_EQ(OlderProductRules::reviewRowHeight(heights, row), expected) << row;
    }
    // An empty vector has no rows, so every lookup takes the floor.
    EXPECT_EQ(OlderProductRules::reviewRowHeight({}, 0), 160);
}

TEST(OlderProductRulesTest, ReviewRowPlacesItsSeparator) {
    fixture::ScreenFixture f({.gateway = false});
    const double W = ui::Screen::main().size().width;
    zt::beganCell cell;
    EXPECT_EQ(cell.photoImageView()->frame(), (gfx::Rect{0, 20, 100, 100}));
    EXPECT_EQ(cell.nameLabel()->frame(), (gfx::Rect{0, 120, 100, 20}));
    EXPECT_EQ(cell.goodImageView()->frame(), (gfx::Rect{114, 18, 25, 25}));
    EXPECT_EQ(cell.timeLabel()->frame(), (gfx::Rect{141, 20.5, 200, 20}));
    // The content label does not exist until a text is set.
    EXPECT_FALSE(cell.ContentLabel());

    cell.setContentString("不错。");
    ASSERT_TRUE(cell.ContentLabel());
    EXPECT_EQ(cell.ContentLabel()->frame().minY(), 53);
    EXPECT_EQ(cell.ContentLabel()->frame().width(), W - 114);
    // The short text ends well above 160, so the separator keeps its fixed y of 160, below the
    // name label's bottom at 140 (120 + 20).
    EXPECT_EQ(cell.lineView()->frame(), (gfx::Rect{0, 160, W, 1})) << "a short text: under the name";

    const auto label = cell.ContentLabel();
    cell.setContentString(std::string(2000, 'x'));
    // A second text reuses the same label object instead of making another.
    EXPECT_EQ(cell.ContentLabel(), label);
    ASSERT_GT(cell.ContentLabel()->frame().height(), 115);
    // The label starts at 53, so a height over 115 puts its bottom past 168, and the separator
    // follows it at maxY + 10 instead of staying at 160.
    EXPECT_EQ(cell.lineView()->frame().minY(), cell.ContentLabel()->frame().maxY() + 10);
}

TEST(OlderProductRulesTest, FooterLabelLineAndSquareButton) {
    fixture::ScreenFixture f({.gateway = false});
    const double W = ui::Screen::main().size().width;
    zt::DiscriptFootView footer({0, 0, W, 100});
    EXPECT_EQ(footer.seeMoreLabel()->text(), "查看更多");
    EXPECT_EQ(footer.seeMoreLabel()->frame(), (gfx::Rect{0, 0, W, 30}));
    EXPECT_EQ(footer.lineView()->frame(), (gfx::Rect{0, 35, W, 1}));
    // For a frame W wide and 100 high: a 30-high label at the top, a 1-high line at 35, and a
    // 50-square button at y 41, centred by W / 2 - 25.
    EXPECT_EQ(footer.seeMoreBtn()->frame(), (gfx::Rect{W / 2 - 25, 41, 50, 50}));
}

TEST(OlderProductRulesTest, ReplyGivesDescriptionDatesAndPricesInOrder) {
    using nlohmann::json;
    // Unknown keys such as "unknown" and "extra" are ignored, and numbers become their decimal
    // text, so goodCount 7 reads "7" and price 1000 reads "1000".
    const auto full = zt::OlderProductReply::of(json::parse(R"({"status":"success","result":{
        "sku":{"name":"甲","goodCount":7,"unknown":"x"},
        "dates":["2026-11-01","2026-12-01"],
        "price":[{"date":"2026-11-01","price":"980","extra":1},{"date":"2026-12-01","price":1000},"odd"]}})"));
    ASSERT_TRUE(full.content);
    EXPECT_EQ(full.content->description.name, std::optional<std::string>("甲"));
    EXPECT_EQ(full.content->description.goodCount, std::optional<std::string>("7"));
    EXPECT_EQ(full.content->dates, json::parse(R"(["2026-11-01","2026-12-01"])"));
    ASSERT_EQ(full.content->prices.size(), 3u);
    EXPECT_EQ(full.content->prices[0].price, std::optional<std::string>("980"));
    EXPECT_EQ(full.content->prices[1].date, std::optional<std::string>("2026-12-01"));
    EXPECT_EQ(full.content->prices[1].price, std::optional<std::string>("1000"));
    // The string "odd" still counts as the third price, with its date left absent.
    EXPECT_FALSE(full.content->prices[2].date) << "an element that is no object fills nothing";

    // A null result gives no content at all, while the cases below give content that is empty.
    EXPECT_FALSE(zt::OlderProductReply::of(json::parse(R"({"status":"success","result":null})")).content);
    // A missing result, or a result whose dates is not an array, still gives content: no name, an
    // empty dates array and no prices.
    for (const char* reply : {R"({"status":"success"})", R"({"status":"success","result":{"dates":"x"}})"}) {
        const auto empty = zt::OlderProductReply::of(json::parse(reply));
        ASSERT_TRUE(empty.content) << reply;
        EXPECT_FALSE(empty.content->description.name);
        EXPECT_EQ(empty.content->dates, json::array());
        EXPECT_TRUE(empty.content->prices.empty());
    }
}

TEST(OlderProductRulesTest, AssetRecordTakesItsKeysOnly) {
    zt::chipModel asset;
    // fillByKey sets only fields the record declares. A number becomes its text, a null leaves the
    // field absent, and the unknown key is dropped.
    zt::fillByKey(asset, nlohmann::json::parse(
                             R"({"assetName":"甲","assetItemNum":100,"assetStatus":null,"notAnAssetKey":"x"})"));
    EXPECT_EQ(asset.assetName, std::optional<std::string>("甲"));
    EXPECT_EQ(asset.assetItemNum, std::optional<std::string>("100"));
    EXPECT_FALSE(asset.assetStatus);
    // The declared list has 15 fields, from assetBaseCode to businessid.
    EXPECT_EQ(zt::chipModel::fields().size(), 15u);
    EXPECT_EQ(zt::chipModel::fields().front().name, "assetBaseCode");
    EXPECT_EQ(zt::chipModel::fields().back().name, "businessid");
}

}  // namespace
