// The login form's layout: rows stacked from the logo down, shorter gaps on a 480-point screen, and
// the design scaled on larger screens.
#include "signin/LogInView.h"

#include "app/AppDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace {

using zt::LogInView;

// One expected frame per row of the form on one screen profile; the header frame is left out
// because it is the same on every 320-point profile.
struct Frames {
    ui::DeviceProfile profile;
    gfx::Rect userNameIV, userNameTF, userNameHline, passwordIV, passwordHLine, logOnBtn, registerBtn, forgetBtn;
};

// Each run sets the screen profile and then has a fresh app delegate compute its layout scale
// before any view is built, so the frames are computed from the profile under test.
class LogInViewLayout : public ::testing::TestWithParam<Frames> {
protected:
    void SetUp() override {
        ui::Screen::main().setProfile(GetParam().profile);
        ui::Application::shared().setDelegate(app);
        // Must follow setProfile: the scale is computed once here, and a view built before this
        // call would be laid out with the previous screen's scale.
        app->computeLayoutScale();
    }
    void TearDown() override {
        ui::Application::shared().setDelegate(nullptr);
        // Puts back the 375x667 profile so that later tests in the same binary do not inherit a
        // 320-point screen.
        ui::Screen::main().setProfile(ui::DeviceProfile::phone375x667);
    }
    std::shared_ptr<zt::AppDelegate> app = std::make_shared<zt::AppDelegate>();
};

TEST_P(LogInViewLayout, RowsFollowEachOtherDownTheScreen) {
    const auto& f = GetParam();
    auto form = ui::View::create<LogInView>(ui::Screen::main().bounds());
    EXPECT_EQ(form->backIV()->frame(), ui::Screen::main().bounds());
    // Both 320-point profiles leave the design sizes unscaled, so the header keeps its design
    // frame of 65 + 88 = 153 as its bottom edge.
    EXPECT_EQ(form->headerIV()->frame(), (gfx::Rect{120, 65, 76, 88}));
    // The user name row starts 50 points below the header on 480 (153 + 50 = 203) and 102 points
    // below it on 568 (153 + 102 = 255); this is the shorter gap on the small screen.
    EXPECT_EQ(form->userNameIV()->frame(), f.userNameIV);
    EXPECT_EQ(form->userNameTF()->frame(), f.userNameTF);
    EXPECT_EQ(form->userNameHline()->frame(), f.userNameHline);
    EXPECT_EQ(form->passwordIV()->frame(), f.passwordIV);
    // On both profiles the password line sits 24 below its icon (267 + 24 = 291 and 319 + 24 =
    // 343); only the gaps above and below the button differ: 48 against 68, then 40 against 60.
    EXPECT_EQ(form->passwordHLine()->frame(), f.passwordHLine);
    EXPECT_EQ(form->logOnBtn()->frame(), f.logOnBtn);
    EXPECT_EQ(form->registerBtn()->frame(), f.registerBtn);
    EXPECT_EQ(form->forgetBtn()->frame(), f.forgetBtn);

    // Everything but the background lies on the background, which takes touches for them.
    EXPECT_EQ(form->subviews().size(), 1u);
    // The number of views laid out on the background, counted directly; a row added or removed
    // changes it.
    EXPECT_EQ(form->backIV()->subviews().size(), 14u);
    EXPECT_TRUE(form->backIV()->isUserInteractionEnabled());
    EXPECT_TRUE(form->userNameHintLabel()->isHidden());
    EXPECT_TRUE(form->passwordHintLabel()->isHidden());
    EXPECT_EQ(form->userNameTF()->keyboardType(), ui::KeyboardType::numberPad);
    EXPECT_TRUE(form->passwordTF()->isSecureTextEntry());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LogInViewLayout,
    ::testing::Values(Frames{ui::DeviceProfile::phone320x480,
                             {28, 203, 19, 19},
                             {68, 203, 196, 19},
                             {28, 227, 264, 1},
                             {28, 267, 19, 19},
                             {28, 291, 264, 1},
                             {28, 339, 264, 48},
                             {49, 427, 76.5, 15},
                             {202, 427, 76.5, 15}},
                      Frames{ui::DeviceProfile::phone320x568,
                             {28, 255, 19, 19},
                             {68, 255, 196, 19},
                             {28, 279, 264, 1},
                             {28, 319, 19, 19},
                             {28, 343, 264, 1},
                             {28, 411, 264, 48},
                             {49, 519, 76.5, 15},
                             {202, 519, 76.5, 15}}));

// Not parameterised, so it sets the profile and delegate itself and restores them at the end, as
// TearDown does for the table.
TEST(LogInViewScaled, DesignSizesGrowWithTheScreenButTheGapsBetweenRowsDoNot) {
    ui::Screen::main().setProfile(ui::DeviceProfile::phone414x736);
    auto app = std::make_shared<zt::AppDelegate>();
    ui::Application::shared().setDelegate(app);
    app->computeLayoutScale();
    const double sx = app->autoSizeScaleX.load();
    const double sy = app->autoSizeScaleY.load();

    auto form = ui::View::create<LogInView>(ui::Screen::main().bounds());
    // The header is placed and sized entirely in scaled design units.
    EXPECT_EQ(form->headerIV()->frame(), (gfx::Rect{120 * sx, 65 * sy, 76 * sx, 88 * sy}));
    // The 102-point gap below the header is added unscaled, so the row starts at the scaled header
    // bottom plus exactly 102.
    EXPECT_DOUBLE_EQ(form->userNameIV()->y(), 65 * sy + 88 * sy + 102);
    // The text field width mixes scaled margins and the icon width with fixed gaps of 10, 1 and
    // 10; with a scale of one this gives 320 - 56 - 58 - 10 = 196, the width in the table.
    EXPECT_DOUBLE_EQ(form->userNameTF()->width(), 414 - 56 * sx - (28 * sx + 19 * sx + 10 + 1) - 10);
    // Half of the button's design height of 48, scaled vertically, so the button stays fully
    // rounded at any size.
    EXPECT_DOUBLE_EQ(form->logOnBtn()->cornerRadius(), 24 * sy);

    ui::Application::shared().setDelegate(nullptr);
    ui::Screen::main().setProfile(ui::DeviceProfile::phone375x667);
}

}  // namespace
