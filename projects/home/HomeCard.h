#pragma once
// What a card of the home list shows of a project row, worked out apart from the views so that the
// rules are tested without a window.
//
// - The cover is the first address of picurl (the text before the first ";"); none when picurl is
//   empty or absent.
// - The figures are the row's texts in their formats ("￥%@", "%@份", "%@天"); an absent text
//   shows as empty.
// - The share sold is saledNum / totalNum, each read as its leading decimal number (0 when it has
//   none), in single precision. A target that is zero, negative or not a number gives 0, never a
//   division by zero, so the text reads "0.00%" and never "nan%". Above the target the text goes
//   past 100% while the bar stays full.

#include "net/CrowdInfoModel.h"

#include <string>
#include <string_view>

namespace zt {

struct HomeCard {
    std::string coverURL;
    std::string title;
    std::string everyMoney;  // price per share
    std::string target;      // target number of shares
    std::string earnings;    // yield, as the gateway words it
    float soldRatio = 0;     // may exceed 1
    std::string hadText;     // the share sold, "%0.2f%%"
    std::string copies;      // shares sold
    std::string days;        // days left

    // The bar's fill: the share sold within 0 ... 1.
    float barProgress() const;

    static HomeCard from(const CrowdInfoModel& model);
    // The text's leading decimal number (blanks before it, a sign, a fraction, an exponent), 0 when
    // it has none.
    static float leadingNumber(std::string_view text);
    // saled / total, or 0 when the target is not a positive number or the share is not finite.
    static float soldRatioOf(const Text& saledNum, const Text& totalNum);
};

}  // namespace zt
