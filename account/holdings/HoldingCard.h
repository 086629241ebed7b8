#pragma once
// What a card of the "我的众筹" list shows of a holding, worked out apart from the views so that the
// rules are tested without a window.
//
// - The picture is the first address of picUrl (the text before the first ";"); none when picUrl is
//   empty or absent.
// - The figures are the holding's texts, exactly as the gateway sent them, in their captions; an
//   absent text shows as empty.
// - The date is the first 10 characters of `date` (all of it when shorter), cut between
//   characters, never inside one.

#include "account/holdings/MyChipsModel.h"

#include <cstdint>
#include <string>

namespace zt {

struct HoldingCard {
    static constexpr std::size_t dateLength = 10;

    std::string pictureURL;
    std::string title;
    std::string copies;     // "认筹份数：%@份"
    std::string principal;  // "认筹本金：%@￥"
    std::string date;       // "认筹日期：%@"
    std::string yield;      // "年化收益：%@"

    static HoldingCard from(const MyChipsModel& model);
    // The shares the holding holds: buyNum's leading whole number, 0 when it has none or is negative.
    static std::int64_t sharesHeld(const MyChipsModel& model);
};

}  // namespace zt
