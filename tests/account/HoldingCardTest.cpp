// What a holding card shows of a holding, and the share count of the pop-ups: the rules that need
// no window.
#include "account/holdings/HoldingCard.h"
#include "account/holdings/MyChipsModel.h"
#include "account/holdings/ShareCountStepper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

using zt::HoldingCard;
using zt::MyChipsModel;
using zt::ShareCountStepper;

MyChipsModel holding(const nlohmann::json& element) {
    MyChipsModel model;
    zt::fillByKey(model, element);
    return model;
}

TEST(HoldingCardTest, ShowsTheHoldingsTextsInTheirCaptions) {
    struct Case {
        const char* what;
        nlohmann::json element;
        const char* picture;
        const char* copies;
        const char* principal;
        const char* date;
        const char* yield;
    };
    // The date keeps its first 10 characters, so "2026-03-08 14:22:05" becomes "2026-03-08". The
    // wide date keeps ten characters, ending at "下". The last date is nine ASCII characters plus
    // one more, ten in all, so the limit keeps it whole.
    const Case cases[] = {
        {"a full holding: the first picture, the date cut to 10 characters, the yield as sent",
         {{"picUrl", "http://h/a.png;http://h/b.png"}, {"name", "西溪·第1期"}, {"buyNum", "12"}, {"price", "12000"},
          {"date", "2026-03-08 14:22:05"}, {"rate", "8.50%"}},
         "http://h/a.png", "认筹份数：12份", "认筹本金：12000￥", "认筹日期：2026-03-08", "年化收益：8.50%"},
        {"numbers become their decimal text; a yield without a unit gets none",
         {{"buyNum", 7}, {"price", 7000.5}, {"rate", 9}, {"date", "2026-1-2"}}, "", "认筹份数：7份",
         "认筹本金：7000.5￥", "认筹日期：2026-1-2", "年化收益：9"},
        {"absent fields show as empty, never as a null", nlohmann::json::object(), "", "认筹份数：份", "认筹本金：￥",
         "认筹日期：", "年化收益："},
        {"a date of wide characters is cut between characters", {{"date", "二〇二六年三月八日下午两点"}}, "",
         "认筹份数：份", "认筹本金：￥", "认筹日期：二〇二六年三月八日下", "年化收益："},
        {"a character outside the basic plane is never split",
         {{"date", "2026-03-0\xF0\x9F\x93\x85"}, {"picUrl", ";http://h/b.png"}}, "", "认筹份数：份", "认筹本金：￥",
         "认筹日期：2026-03-0\xF0\x9F\x93\x85", "年化收益："},
    };
    // The case's text goes with every failed check, so a failure names the rule that broke.
    for (const Case& c : cases) {
        const HoldingCard card = HoldingCard::from(holding(c.element));
        EXPECT_EQ(card.pictureURL, c.picture) << c.what;
        EXPECT_EQ(card.copies, c.copies) << c.what;
        EXPECT_EQ(card.principal, c.principal) << c.what;
        EXPECT_EQ(card.date, c.date) << c.what;
        EXPECT_EQ(card.yield, c.yield) << c.what;
    }
}

// sharesHeld skips leading spaces and reads digits until the first non-digit. So " 3份" gives 3 and
// "2.9" gives 2. A minus sign, no digits or a null give 0.
TEST(HoldingCardTest, SharesHeldReadBuyNumsLeadingWholeNumber) {
    const struct {
        nlohmann::json buyNum;
        std::int64_t shares;
    } cases[] = {{"12", 12}, {12, 12}, {" 3份", 3}, {"2.9", 2}, {"-4", 0}, {"许多", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        // dump() prints the input in its JSON form, so a failure shows the string "12" apart from
        // the number 12.
        EXPECT_EQ(HoldingCard::sharesHeld(holding({{"buyNum", c.buyNum}})), c.shares) << c.buyNum.dump();
    }
}

TEST(ShareCountStepperTest, StaysBetweenZeroAndTheSharesHeld) {
    // The count starts at 0 whatever the maximum is.
    ShareCountStepper stepper(2);
    EXPECT_EQ(stepper.count(), 0);
    stepper.decrement();
    EXPECT_EQ(stepper.text(), "0") << "the minus stops at 0";
    stepper.increment();
    stepper.increment();
    stepper.increment();
    EXPECT_EQ(stepper.text(), "2") << "the plus stops at the shares held";
    // setCount clamps into the same range as the buttons, so -5 becomes 0.
    stepper.setCount(-5);
    EXPECT_EQ(stepper.count(), 0);

    // With a negative maximum the plus still cannot rise above 0, so the range never inverts.
    ShareCountStepper nothingHeld(-3);
    nothingHeld.increment();
    EXPECT_EQ(nothingHeld.count(), 0);
}

// readTyped trims spaces and takes a whole number up to the maximum of 10. "50" and a number too
// large for int64 both become 10, so plus stays at 10 and minus gives 9. Text that is empty,
// fractional, negative or not a number is ignored, and the step starts from the count set before.
// For example, "abc" with 3 gives 4 or 2.
TEST(ShareCountStepperTest, StepsFromAWholeNumberTheUserTyped) {
    const struct {
        const char* typed;
        std::int64_t before;  // the count the field showed last
        std::int64_t afterPlus;
        std::int64_t afterMinus;
    } cases[] = {
        {"5", 0, 6, 4},   {" 5 ", 0, 6, 4},  {"50", 0, 10, 9}, {"0", 3, 1, 0}, {"", 3, 4, 2},
        {"2.5", 3, 4, 2}, {"abc", 3, 4, 2}, {"-2", 3, 4, 2},   {"99999999999999999999999", 0, 10, 9},
    };
    for (const auto& c : cases) {
        // Each direction starts from a new stepper, so the plus step cannot change what the minus
        // step begins from.
        for (const bool plus : {true, false}) {
            ShareCountStepper stepper(10);
            // This is the count a rejected typed text falls back to.
            stepper.setCount(c.before);
            stepper.readTyped(c.typed);
            plus ? stepper.increment() : stepper.decrement();
            EXPECT_EQ(stepper.count(), plus ? c.afterPlus : c.afterMinus) << '"' << c.typed << '"' << (plus ? " +" : " -");
        }
    }
}

}  // namespace
