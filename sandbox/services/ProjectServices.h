#pragma once
// The project detail's sample projects: open projects counted from the oldest (the last open rows
// of the home list), each reshaped for one branch of the detail screen.

#include <array>

namespace sandbox {

enum class DetailSample {
    oneRecord,        // one successful support
    twoRecords,       // two
    threeRecords,     // three: the records panel holds still
    fourRecords,      // four: the ticker walks rows 1, 2, 3, 0
    soldOut,          // open, every share sold (two supports)
    unreadableDates,  // start and end that are not "yyyy-MM-dd"
    missingFields,    // the detail leaves out most of its fields
    refusedDetail,    // the detail is refused with kDetailRefusal
};
inline constexpr int kDetailSampleCount = 8;
inline constexpr const char* kDetailRefusal = "项目资料审核中，暂不可查看";
// The fields the missingFields project's detail leaves out.
inline constexpr std::array<const char*, 12> kDetailMissingFields = {
    "name",     "price", "totalAmt",    "saledNum",      "totalNum",    "activeStartDate",
    "activeEndDate", "rate", "remainingDays", "projectDesc", "picurl", "num"};

// Its place among the open projects, the oldest first.
constexpr int oldestOpenRowOf(DetailSample sample) { return static_cast<int>(sample); }

}  // namespace sandbox
