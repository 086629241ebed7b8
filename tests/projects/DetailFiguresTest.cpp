// What the detail header shows of a project record and which record row the ticker highlights,
// without a window: the term, the sold fraction and the completed state for every kind of figure
// the gateway sends, absent fields, and the ticker's walk, wrap and restart.
#include "projects/detail/DetailFigures.h"
#include "projects/detail/RecordsTicker.h"
#include "projects/detail/detailsViewController.h"
#include "projects/home/HomeCard.h"

#include "platform/foundation/Dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using zt::DetailFigures;
using zt::Text;

struct FigureCase {
    const char* name;
    Text saled, total;
    double ring;
    bool completed;
};

TEST(DetailFiguresTest, SoldFractionRingAndCompletedState) {
    const FigureCase cases[] = {
        {"sold out", "100", "100", 1.0, true},
        {"one share left", "99", "100", 0.99, false},
        {"oversold is completed, the ring full", "120", "100", 1.0, true},
        {"a target of 0", "5", "0", 0.0, false},
        {"no figures", std::nullopt, std::nullopt, 0.0, false},
        {"a target that is no number", "5", "abc", 0.0, false},
        {"nothing sold", "0", "300", 0.0, false},
        {"decimal texts", "1.5", "3", 0.5, false},
        {"82 of 100", "82", "100", 0.82, false},
        {"a count too large to show", "1e38", "10", 0.0, true},
    };
    for (const auto& c : cases) {
        zt::CrowdDetailInfoModel d;
        d.saledNum = c.saled;
        d.totalNum = c.total;
        const auto f = DetailFigures::from(d);
        EXPECT_NEAR(f.ringProgress, c.ring, 1e-6) << c.name;
        // The ring's whole percent is the card's percentage rounded the same way.
        const auto card = zt::HomeCard::soldRatioOf(c.saled, c.total) * 100.0f;
        EXPECT_EQ(static_cast<int>(std::floor(f.ringProgress * 100 + 1e-9)),
                  static_cast<int>(std::lround(std::clamp(card, 0.0f, 100.0f))))
            << c.name;
        EXPECT_EQ(f.completed, c.completed) << c.name;
        EXPECT_EQ(f.presentTitle, c.completed ? "已完成" : "进行中") << c.name;
        EXPECT_EQ(f.buttonTitle, c.completed ? "已完成" : "我要支持") << c.name;
    }
}

struct TermCase {
    Text start, end;
    const char* term;
};

TEST(DetailFiguresTest, TermCountsWholeDaysAndSaysSoWhenADateDoesNotRead) {
    const TermCase cases[] = {
        {"2016-01-01", "2016-03-01", "期限60天"},
        {"2026-06-09", "2026-06-09", "期限0天"},
        {"2026-06-09", "2026-06-04", "期限-5天"},
        {"2024-02-28", "2024-03-01", "期限2天"},  // leap year
        {"2026/03/01", "待定", "期限--天"},
        {"2026-02-30", "2026-03-01", "期限--天"},
        {std::nullopt, "2026-03-01", "期限--天"},
        {"2026-03-01", "", "期限--天"},
    };
    for (const auto& c : cases) {
        zt::CrowdDetailInfoModel d;
        d.activeStartDate = c.start;
        d.activeEndDate = c.end;
        EXPECT_EQ(DetailFigures::from(d).term, c.term) << c.start.value_or("(none)") << " " << c.end.value_or("(none)");
    }
    // Any time of the two days counts from day start to day start.
    const auto morning = fnd::Dates::parse("2026-06-09 00:30:00", "yyyy-MM-dd HH:mm:ss").value();
    const auto evening = fnd::Dates::parse("2026-06-10 23:30:00", "yyyy-MM-dd HH:mm:ss").value();
    EXPECT_EQ(zt::detailsViewController::getDaysFromTo(morning, evening), 1);
    EXPECT_EQ(zt::detailsViewController::getDaysFromTo(evening, morning), -1);
}

TEST(DetailFiguresTest, TextsInTheirFormatsAndAbsentFieldsEmpty) {
    zt::CrowdDetailInfoModel d;
    d.name = "西溪湿地度假公寓·第1期";
    d.price = "1000";
    d.totalNum = "300";
    d.totalAmt = "300000";
    d.activeEndDate = "2026-07-01";
    d.rate = "8.00%";
    d.remainingDays = "22";
    d.projectDesc = "说明";
    d.picurl = "http://h/a.png;http://h/b.png";
    auto f = DetailFigures::from(d);
    EXPECT_EQ(f.name, "西溪湿地度假公寓·第1期");
    EXPECT_EQ(f.eachMoney, "1000元");
    EXPECT_EQ(f.target, "300份");
    EXPECT_EQ(f.rate, "8.00%");
    EXPECT_EQ(f.remainingDays, "22");
    EXPECT_EQ(f.targetSentence, "此项目必须在2026-07-01前达到￥300000才算是成功的哦");
    EXPECT_EQ(f.projectDesc, "说明");
    EXPECT_EQ(f.coverURL, "http://h/a.png");

    // Nothing reads "(null)": an absent field is empty text.
    f = DetailFigures::from(zt::CrowdDetailInfoModel{});
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.eachMoney, "元");
    EXPECT_EQ(f.target, "份");
    EXPECT_EQ(f.rate, "");
    EXPECT_EQ(f.remainingDays, "");
    EXPECT_EQ(f.targetSentence, "此项目必须在前达到￥才算是成功的哦");
    EXPECT_EQ(f.coverURL, "");
    d.picurl = "";
    EXPECT_EQ(DetailFigures::from(d).coverURL, "");
}

std::vector<std::optional<int>> ticks(zt::RecordsTicker& ticker, std::size_t count, int n) {
    std::vector<std::optional<int>> rows;
    for (int k = 0; k < n; ++k) rows.push_back(ticker.tick(count));
    return rows;
}

TEST(DetailFiguresTest, TickerWalksFromTheSecondRowWrapsAndRestarts) {
    zt::RecordsTicker ticker;
    using R = std::vector<std::optional<int>>;
    EXPECT_EQ(ticks(ticker, 4, 5), (R{1, 2, 3, 0, 1}));

    zt::RecordsTicker few;
    EXPECT_EQ(ticks(few, 3, 3), (R{std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(ticks(few, 0, 1), (R{std::nullopt}));

    // A list that shrank below the row: the next tick wraps to the first row.
    zt::RecordsTicker shrinking;
    ticks(shrinking, 8, 6);
    EXPECT_EQ(shrinking.row(), 6);
    EXPECT_EQ(shrinking.tick(5), 0);

    // Records that come again start over.
    shrinking.tick(5);
    shrinking.restart();
    EXPECT_EQ(shrinking.tick(5), 1);
}

}  // namespace
