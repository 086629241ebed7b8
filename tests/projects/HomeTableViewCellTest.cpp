// The project card of the home list: what it shows of a row (texts and the bar) for rows that
// matter, the leading-number reading of the figures, its layout on the narrowest screen, and which
// picture it asks for.
#include "net/CrowdInfoModel.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "projects/home/HomeCard.h"
#include "projects/home/HomeTableViewCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using zt::CrowdInfoModel;
using zt::HomeCard;
using zt::HomeTableViewCell;
using zt::Text;

// Builds a row with a fixed name. Only the sold and total figures are required; price, rate and
// days default to 1000, 8.50% and 12, so each case changes only the figures it is about. Passing
// std::nullopt for a field leaves it absent.
CrowdInfoModel row(Text saled, Text total, Text price = "1000", Text rate = "8.50%", Text days = "12") {
    CrowdInfoModel m;
    m.name = "滨江花园·第1期";
    m.saledNum = std::move(saled);
    m.totalNum = std::move(total);
    m.price = std::move(price);
    m.rate = std::move(rate);
    m.remainingDays = std::move(days);
    return m;
}

// Each test runs on the 320-wide profile that the layout numbers below assume. Each test also gets
// an image loader that records every requested URL in `asked` and ignores the callback, so a
// request is recorded but never answered.
class HomeTableViewCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::main().setProfile(ui::DeviceProfile::phone320x568);
        ui::ImageView::setDefaultImageLoader([this](const std::string& url, std::function<void(gfx::PictureRef)>) {
            asked.push_back(url);
        });
    }
    void TearDown() override {
        // Clearing the loader matters because the lambda captures this, which no longer exists
        // once the fixture is gone; the 375-wide profile is put back for later tests.
        ui::ImageView::setDefaultImageLoader({});
        ui::Screen::main().setProfile(ui::DeviceProfile::phone375x667);
    }

    // Each call makes a fresh cell with the "homeCell" identifier. setModel runs while the
    // fixture's loader is installed, so any cover request it makes lands in `asked`.
    static std::shared_ptr<HomeTableViewCell> cellFor(const CrowdInfoModel& model) {
        auto cell = std::make_shared<HomeTableViewCell>(ui::TableViewCellStyle::defaultStyle, "homeCell");
        cell->setModel(model);
        return cell;
    }

    std::vector<std::string> asked;
};

// The share text is sold/total as a percentage with two decimals (1/3 → 33.33%), while the bar is
// the same share held to 0..1 (300/200 → 150.00% but a full bar). A total that is zero, negative
// or not a number gives 0.00% and an empty bar.
TEST_F(HomeTableViewCellTest, ShowsTheFiguresAndTheShareSold) {
    struct Case {
        const char* what;
        CrowdInfoModel model;
        const char* everyMoney;
        const char* target;
        const char* earnings;
        const char* had;
        const char* copies;
        const char* days;
        double bar;
    };
    // Labels show the raw text followed by their suffix, so "40份" appears as "40份份". The share is
    // still 40/80 = 50.00% because only the leading numbers 40 and 80.0 are read.
    const Case cases[] = {
        {"nothing sold", row("0", "200"), "￥1000", "200份", "8.50%", "0.00%", "0份", "12天", 0},
        {"a quarter", row("50", "200"), "￥1000", "200份", "8.50%", "25.00%", "50份", "12天", 0.25},
        {"a third", row("1", "3"), "￥1000", "3份", "8.50%", "33.33%", "1份", "12天", 1.0 / 3},
        {"all sold", row("500", "500"), "￥1000", "500份", "8.50%", "100.00%", "500份", "12天", 1},
        {"oversold: the text passes 100, the bar stays full", row("300", "200"), "￥1000", "200份", "8.50%",
         "150.00%", "300份", "12天", 1},
        {"target 0", row("30", "0"), "￥1000", "0份", "8.50%", "0.00%", "30份", "12天", 0},
        {"target not a number", row("30", "很多"), "￥1000", "很多份", "8.50%", "0.00%", "30份", "12天", 0},
        {"negative target", row("30", "-10"), "￥1000", "-10份", "8.50%", "0.00%", "30份", "12天", 0},
        {"figures with trailing text", row("40份", " 80.0 份"), "￥1000", " 80.0 份份", "8.50%", "50.00%", "40份份",
         "12天", 0.5},
        {"absent fields show empty, never (null)",
         row(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt), "￥", "份", "", "0.00%", "份",
         "天", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = cellFor(c.model);
        // The title is compared with the model's own name, or with empty text when the name is
        // absent.
        EXPECT_EQ(cell->titleLabel()->text(), c.model.name.value_or(""));
        EXPECT_EQ(cell->everyMoneyLabel()->text(), c.everyMoney);
        EXPECT_EQ(cell->targetLabel()->text(), c.target);
        EXPECT_EQ(cell->earningsLabel()->text(), c.earnings);
        EXPECT_EQ(cell->hadLabel()->text(), c.had);
        EXPECT_EQ(cell->copiesLabel()->text(), c.copies);
        EXPECT_EQ(cell->dayLabel()->text(), c.days);
        // A tolerance is needed because a third cannot be held exactly by the bar's value.
        EXPECT_NEAR(cell->progressSlider()->progress(), c.bar, 1e-6);
    }
}

// Expected reading: optional leading whitespace (a tab included), a sign, digits, a decimal point
// and an exponent, stopping at the first other character. Text with no digits gives 0, and so do
// the words inf and nan.
TEST_F(HomeTableViewCellTest, ReadsTheLeadingNumberOfAText) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"200", 200},   {" 12.5abc", 12.5f}, {"+5", 5},  {"-3", -3}, {".5", 0.5f}, {"1e2", 100},
        {"", 0},        {"abc", 0},          {"-", 0},   {"inf", 0}, {"nan", 0},   {"NaN5", 0},
        {"\t7份", 7},
    };
    // The input is quoted in the failure message so that an empty or whitespace-only text is
    // visible.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(HomeCard::leadingNumber(c.text), c.value) << '"' << c.text << '"';
    // Too large for a float: no division gives a share that is not finite.
    EXPECT_EQ(HomeCard::soldRatioOf("1", "1e60"), 0.0f);
    EXPECT_EQ(HomeCard::soldRatioOf("1e60", "10"), 0.0f);
    EXPECT_EQ(HomeCard::from(row("1e60", "10")).hadText, "0.00%");
    // A share that fits a float but not as a percentage.
    EXPECT_EQ(HomeCard::soldRatioOf("1e38", "10"), 0.0f);
    EXPECT_EQ(HomeCard::from(row("1e38", "10")).hadText, "0.00%");
}

// picurl is a ';'-separated list; only its first entry is expected to be loaded as the cover.
TEST_F(HomeTableViewCellTest, CoverIsTheFirstPictureOfTheListOrThePlaceholder) {
    auto m = row("1", "2");
    m.picurl = "http://127.0.0.1:9/a.png;http://127.0.0.1:9/b.png;http://127.0.0.1:9/c.png";
    auto cell = cellFor(m);
    EXPECT_EQ(cell->headerImageView()->imageURL(), "http://127.0.0.1:9/a.png");
    EXPECT_EQ(asked, std::vector<std::string>{"http://127.0.0.1:9/a.png"});

    // Cleared so the placeholder cases start with no recorded requests.
    asked.clear();
    const auto placeholder = gfx::Assets::named(HomeTableViewCell::placeholderPicture);
    ASSERT_NE(placeholder, nullptr) << "the placeholder picture is an asset";
    // Three kinds of missing cover: absent, empty, and a list whose first entry is empty even
    // though a later one is not. Each must show the placeholder asset.
    for (const Text& none : {Text{}, Text{""}, Text{";http://127.0.0.1:9/b.png"}}) {
        m.picurl = none;
        cell = cellFor(m);
        EXPECT_EQ(cell->headerImageView()->picture(), placeholder);
    }
    EXPECT_TRUE(asked.empty()) << "nothing is downloaded without a cover address";
}

TEST_F(HomeTableViewCellTest, LaysTheCardOutForTheScreenWidth) {
    auto cell = cellFor(row("1", "2"));
    // Both heights are static and are computed from the width given, not from the current screen.
    EXPECT_EQ(HomeTableViewCell::rowHeightForScreenWidth(320), 390);
    EXPECT_NEAR(HomeTableViewCell::rowHeightForScreenWidth(375), 418.6, 0.05);
    // The card is inset 8 on each side (320 − 16 = 304) and 12 from the top, and 12 + 378 = 390
    // matches the row height.
    EXPECT_EQ(cell->bakeView()->frame(), (gfx::Rect{8, 12, 304, 378}));
    EXPECT_EQ(cell->headerImageView()->frame(), (gfx::Rect{0, 0, 304, 158}));
    // Rows by their middles: a label whose font is taller than its row grows about its middle.
    EXPECT_EQ(cell->titleLabel()->centerY(), 173 + 15);
    EXPECT_EQ(cell->everyMoneyLabel()->centerY(), 213 + 12.5);
    EXPECT_EQ(cell->everyTitleLabel()->centerY(), 243 + 12.5);
    EXPECT_EQ(cell->earningsLabel()->centerY(), 213 + 12.5);
    EXPECT_EQ(cell->hadLabel()->centerY(), 298 + 12.5);
    EXPECT_EQ(cell->hadTitleLabel()->centerY(), 328 + 10);
    // The label is at least one line of its font tall, so a font taller than the row is not
    // clipped.
    EXPECT_GE(cell->earningsLabel()->height(), cell->earningsLabel()->font().lineHeight());
    EXPECT_EQ(cell->lineViewOne()->y(), 293);
    EXPECT_EQ(cell->lineViewTwo()->frame().maxY(), 353);
    // The bar stands at 278, stretched about its own centre.
    EXPECT_NEAR(cell->progressSlider()->centerY(), 278 + ui::ProgressView::barHeight / 2, 1e-9);
    // Three columns of a third of the card each.
    EXPECT_NEAR(cell->targetLabel()->x(), 304.0 / 3, 1e-9);
    EXPECT_NEAR(cell->earningsLabel()->x(), 2 * 304.0 / 3, 1e-9);
    // Tapping a row is expected to show no highlight.
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
}

}  // namespace
