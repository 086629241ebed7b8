#pragma once
// The older product page's texts and figures, apart from drawing.

#include "net/KeyRule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

class viewWIthHight;

struct OlderProductRules {
    static constexpr double minimumReviewRowHeight = 160;

    // A rating's score text as a whole number: its leading integer, saturating at the limits of
    // 32 bits; 0 when absent or without a number.
    static std::int32_t score(const Text& text);
    // "好评(%@)" and its kin, with "0" for an absent count.
    static std::string reviewTitle(const char* kind, const Text& count);
    // "%@人赞", with "0" for an absent count.
    static std::string peopleTitle(const Text& count);
    // A review row's height: its record's height, at least 160; 160 for a row without a record.
    static double reviewRowHeight(const std::vector<viewWIthHight>& heights, int row);
};

}  // namespace zt
