// The older friends'-help payment view: the four members it builds, the fixed sample quota, the
// heading and the amount caption overlapping 3 design points apart, and the members it never builds.
#include "program/fixture/ScreenFixture.h"

#include "app/Routes.h"
#include "app/ScreenLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/older/GoPayView.h"
#include "support/older/GoPayViewScreen.h"

#include <gtest/gtest.h>

namespace {

// On each of two phone profiles, a fresh fixture with the gateway off builds the view through its
// route and advances the clock one second so layout runs, then checks texts and frames. Each
// design-point gap is multiplied by the per-axis scale from screenlayout, so the same checks hold
// on both sizes. The near-comparisons allow 1e-9 for rounding of the scaled values, and the last
// check expects the pointers to the members that are never built to be null.
TEST(GoPayViewTest, BuildsTheHeadingTheSampleQuotaAndTheCaptionOnly) {
    for (const auto device : {ui::DeviceProfile::phone320x480, ui::DeviceProfile::phone375x667}) {
        fixture::ScreenFixture f({.device = device, .gateway = false});
        auto screen = std::dynamic_pointer_cast<zt::GoPayViewScreen>(zt::routes::GoPayView.make());
        ASSERT_TRUE(screen);
        f.push(screen);
        f.h().advance(1);
        auto& view = *screen->payView();
        const auto s = zt::screenlayout::scale();
        EXPECT_EQ(view.subviews().size(), 4u);
        EXPECT_EQ(view.helpTitleLabel()->text(), "助力支付");
        EXPECT_EQ(view.moneyLabel()->text(), "账户额度:¥52000");
        EXPECT_EQ(view.helpMoneyLabel()->text(), "助力支付金额");
        EXPECT_DOUBLE_EQ(view.helpTitleLabel()->frame().origin.x, view.helpMoneyLabel()->frame().origin.x);
        // The heading's origin lies 3 scaled points below the caption's, which makes the two
        // overlap.
        EXPECT_NEAR(view.helpTitleLabel()->frame().origin.y - view.helpMoneyLabel()->frame().origin.y, 3 * s.y, 1e-9);
        EXPECT_NEAR(view.moneyLabel()->frame().origin.x, view.helpTitleLabel()->frame().maxX() + 16 * s.x, 1e-9);
        EXPECT_NEAR(view.moneyLabel()->frame().maxY(), view.helpTitleLabel()->frame().maxY(), 1e-9);
        EXPECT_EQ(view.selectBtn()->frame().origin.y, view.moneyLabel()->frame().origin.y);
        EXPECT_FALSE(view.selectBtn()->currentTitle());
        EXPECT_FALSE(view.addBtn || view.copesTextField || view.selectTheRuleBtn || view.oneRuleLabel);
    }
}

}  // namespace
