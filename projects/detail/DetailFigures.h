#pragma once
// What the detail header shows of a project record, worked out apart from the views so that its
// rules are tested without a window.
//
// - Term: "期限%d天" with the whole days from activeStartDate to activeEndDate ("yyyy-MM-dd" in the
//   device's zone, start of day to start of day); "期限--天" when either date does not read.
// - Sold fraction: saledNum / totalNum, each read as its leading number (HomeCard's rule), 0 when
//   the total is 0, absent or not a number. The ring shows it within 0 ... 1.
// - Completed ("已完成", the support button grey and off): a positive total and at least as many
//   shares sold, so an oversold project is completed too; otherwise "进行中" and "我要支持".
// - Every other text is the record's text in its format ("%@元", "%@份", the target sentence); an
//   absent field shows as empty text. The cover is the first address of picurl, none when empty.

#include "net/CrowdDetailInfoModel.h"

#include <optional>
#include <string>

namespace zt {

struct DetailFigures {
    static constexpr const char* completedTitle = "已完成";
    static constexpr const char* openTitle = "进行中";
    static constexpr const char* supportTitle = "我要支持";
    static constexpr const char* unknownTerm = "期限--天";
    static constexpr const char* datePattern = "yyyy-MM-dd";

    std::string term;
    double ringProgress = 0;  // 0 ... 1
    bool completed = false;
    std::string presentTitle;
    std::string buttonTitle;
    std::string rate;
    std::string name;
    std::string remainingDays;
    std::string eachMoney;  // price per share
    std::string target;     // target number of shares
    std::string targetSentence;
    std::string projectDesc;
    std::string coverURL;  // empty: the placeholder picture

    static DetailFigures from(const CrowdDetailInfoModel& record);

    // Whole days from the start of `from`'s day to the start of `to`'s day (negative backwards).
    static int daysFromTo(double from, double to);
    // The term's day count, none when a date is absent or does not read as "yyyy-MM-dd".
    static std::optional<int> termDays(const Text& start, const Text& end);
    static bool completedOf(const Text& saledNum, const Text& totalNum);
};

}  // namespace zt
