#pragma once
// What a user does on the real-name form (the sign-in tests, and the account and friends flows that
// open it): each text typed key by key into its field with the keyboard put away after, so that
// the form rests where it was for the next tap; the bank chosen from the list, the first; "提交".

#include "platform/ui/TextField.h"
#include "program/fixture/ScreenFixture.h"
#include "signin/realname/RealAuthenViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zt::testing {

struct RealNameEntry {
    std::string name;
    std::string idCard;
    std::string bankCard;
};

// Fatal failures end only this helper: callers wrap it in ASSERT_NO_FATAL_FAILURE.
inline void typeAndPutAway(fixture::ScreenFixture& f, ui::TextField& field, std::string_view text) {
    ASSERT_TRUE(f.h().tap(field)) << "field not on screen";
    f.h().type(text);
    f.window().endEditing(true);
    f.h().runUntilIdle();
}

// Fills the form and presses "提交"; the bank list must have come.
inline void submitRealName(fixture::ScreenFixture& f, RealAuthenViewController& real, const RealNameEntry& entry) {
    auto& form = *real.realView();
    ASSERT_NO_FATAL_FAILURE(typeAndPutAway(f, *form.userTextField(), entry.name));
    ASSERT_NO_FATAL_FAILURE(typeAndPutAway(f, *form.idCardTextField(), entry.idCard));
    ASSERT_NO_FATAL_FAILURE(typeAndPutAway(f, *form.tiTextField(), entry.bankCard));
    ASSERT_TRUE(f.h().tap(*form.chooseBtn()));
    f.h().advance(0.5);
    ASSERT_FALSE(real.bankButtons().empty());
    ASSERT_TRUE(f.h().tap(*real.bankButtons().front()));
    f.h().advance(0.5);
    ASSERT_TRUE(f.h().tap(*form.summitBtn()));
}

}  // namespace zt::testing
