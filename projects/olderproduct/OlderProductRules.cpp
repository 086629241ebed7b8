/*
 * Stateless helpers for the product page's texts and row heights.
 */
#include "projects/olderproduct/OlderProductRules.h"

#include "platform/foundation/Text.h"
#include "projects/olderproduct/viewWIthHight.h"

#include <algorithm>

namespace zt {

std::int32_t OlderProductRules::score(const Text& text) { return fnd::Text::leadingInt32(text.value_or("")); }

std::string OlderProductRules::reviewTitle(const char* kind, const Text& count) {
    // For example, kind "好评" with count "12" gives "好评(12)", and with no count "好评(0)".
    return std::string(kind) + "(" + count.value_or("0") + ")";
}

std::string OlderProductRules::peopleTitle(const Text& count) { return count.value_or("0") + "人赞"; }

double OlderProductRules::reviewRowHeight(const std::vector<viewWIthHight>& heights, int row) {
    // A negative or past-the-end row gets the minimum; a record of height 120 also gives 160, and
    // one of 200 gives 200.
    if (row < 0 || static_cast<std::size_t>(row) >= heights.size()) return minimumReviewRowHeight;
    return std::max(minimumReviewRowHeight, heights[static_cast<std::size_t>(row)].hight());
}

}  // namespace zt
