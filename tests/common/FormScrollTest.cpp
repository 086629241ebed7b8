// The form scroll: built at the screen view's size with one and a half screens of content, following
// that view only when asked; each kind of form lifted by its share of the keyboard (whole points),
// pulled down only where it may be, and put back at rest, at the top and fixed, as the keyboard goes.

#include "common/FormScroll.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace formscroll = zt::formscroll;

namespace {

fnd::Notification keyboardNote(double height) {
    return {ui::Keyboard::willShowNotification, nullptr, {{ui::Keyboard::frameEndKey, gfx::Rect{0, 0, 320, height}}}};
}

struct MovesCase {
    std::string name;
    formscroll::Moves moves;
    double keyboard;
    double lift;
};

void PrintTo(const MovesCase& c, std::ostream* os) { *os << c.name; }

class FormScrollMoves : public testsupport::ManualClockTest, public testing::WithParamInterface<MovesCase> {};

TEST_P(FormScrollMoves, LiftsByItsShareAndGoesBackToRestAtTheTop) {
    const MovesCase& c = GetParam();
    auto root = ui::View::create(gfx::Rect{0, 0, 375, 603});
    auto form = ui::View::create(gfx::Rect{0, 0, 375, 500});
    auto scroll = formscroll::make(*root, form, nullptr, false);
    const gfx::Point resting = formscroll::restingCentre(*root);

    formscroll::keyboardWillShow(*scroll, resting, keyboardNote(c.keyboard), c.moves);
    EXPECT_DOUBLE_EQ(scroll->center().y, resting.y - c.lift);
    EXPECT_DOUBLE_EQ(scroll->center().x, resting.x);
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, c.moves.pullDown ? c.lift : 0);

    scroll->setContentOffset({0, -c.lift});  // pulled down, or scrolled, while lifted
    formscroll::keyboardWillHide(*scroll, resting, c.moves);
    loop().advance(1);
    EXPECT_EQ(scroll->center(), resting);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, 0);
    EXPECT_FALSE(scroll->isScrollEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormScrollMoves,
    testing::Values(MovesCase{"SignInHalfWithPullDown", {}, 216, 108},
                    MovesCase{"HalfOfAFractionalHeightInWholePoints", {}, 253.6, 126},
                    MovesCase{"HalfAnimatedBack", {.liftDivisor = 2, .pullDown = false, .animatedReturn = true}, 216, 108},
                    MovesCase{"Whole", {.liftDivisor = 1, .pullDown = false}, 253, 253}),
    [](const testing::TestParamInfo<MovesCase>& info) { return info.param.name; });

TEST(FormScroll, IsBuiltFixedAtRestAndFollowsTheScreensViewOnlyWhenAsked) {
    for (const bool follows : {true, false}) {
        auto root = ui::View::create(ui::Screen::main().bounds());
        auto scroll = formscroll::make(*root, ui::View::create(gfx::Rect{0, 0, 10, 10}), nullptr, follows);
        EXPECT_EQ(scroll->frame(), root->bounds());
        EXPECT_DOUBLE_EQ(scroll->contentSize().height, 1.5 * ui::Screen::main().size().height);
        EXPECT_FALSE(scroll->isScrollEnabled());

        root->setFrame({0, 64, root->width(), root->height() - 64});
        EXPECT_DOUBLE_EQ(scroll->height(), follows ? root->height() : ui::Screen::main().size().height) << follows;
    }
}

}  // namespace
