// The application delegate's shared state, the layout scale and the frame operations.
#include "app/AppDelegate.h"

#include "platform/gfx/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zt::AppDelegate;

// Installs the delegate on the application so AppDelegate::shared() finds it. TearDown puts the
// screen back to 375x667 because several tests change the profile.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Application::shared().setDelegate(delegate); }
    void TearDown() override {
        ui::Application::shared().setDelegate(nullptr);
        ui::Screen::main().setProfile(ui::DeviceProfile::phone375x667);
    }

    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

// A new delegate is logged out, with a non-null user whose every text field is unset, as checked
// through the pointer-to-member list from fields(). Clearing the application's delegate makes
// shared() return null.
TEST_F(AppDelegateTest, StartsLoggedOutWithAnEmptyUserAndIsReachedThroughTheApplication) {
    EXPECT_EQ(AppDelegate::shared(), delegate);
    EXPECT_FALSE(delegate->loginBool);
    ASSERT_NE(delegate->loginUser, nullptr);
    for (const auto& field : zt::LoginModel::fields()) {
        ASSERT_NE(field.text, nullptr) << field.name;
        EXPECT_FALSE((*delegate->loginUser).*(field.text)) << field.name;
    }
    EXPECT_FALSE(delegate->deviceTokenString);
    EXPECT_EQ(delegate->rootViewController, nullptr);

    // initData gives a new record: a screen that kept the old one sees no change in it.
    auto kept = delegate->loginUser;
    kept->user_id = "42";
    delegate->initData();
    EXPECT_NE(delegate->loginUser, kept);
    EXPECT_FALSE(delegate->loginUser->user_id);
    EXPECT_EQ(kept->user_id, "42");

    ui::Application::shared().setDelegate(nullptr);
    EXPECT_EQ(AppDelegate::shared(), nullptr);
}

// One screen size with the factors expected from it. The design screen is 320 wide and 568 high.
struct ScaleCase {
    double width;
    double height;
    double x;  // the float factors widened to double
    double y;
};

class LayoutScaleTest : public AppDelegateTest, public ::testing::WithParamInterface<ScaleCase> {};

// Each factor is computed as a double quotient and stored as a float, so exact equality with the
// widened value holds. 375 / 320 = 1.171875 fits exactly. 667 / 568 rounds to the float
// 1.1742957830429077. Any height of 480 or less gives 1 on both axes.
TEST_P(LayoutScaleTest, FactorsAreTheDoubleQuotientsKeptAsFloat) {
    const ScaleCase c = GetParam();
    const auto scale = AppDelegate::layoutScaleForScreenSize({c.width, c.height});
    EXPECT_EQ(static_cast<double>(scale.x), c.x);
    EXPECT_EQ(static_cast<double>(scale.y), c.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutScaleTest,
                         ::testing::Values(ScaleCase{320, 480, 1.0, 1.0},  //
                                           ScaleCase{320, 568, 1.0, 1.0},  //
                                           ScaleCase{375, 667, 1.171875, 1.1742957830429077},
                                           ScaleCase{414, 736, 1.2937500476837158, 1.2957746982574463},
                                           ScaleCase{768, 1024, 2.4000000953674316, 1.8028168678283691},
                                           // At most 480 high keeps the design coordinates, whatever the width.
                                           ScaleCase{640, 480, 1.0, 1.0}));

// computeLayoutScale reads the main screen's current profile. The factors are atomics, read here
// with load().
TEST_F(AppDelegateTest, ComputesTheScaleFromTheMainScreen) {
    struct Case {
        ui::DeviceProfile profile;
        float x;
        float y;
    };
    for (const Case c : {Case{ui::DeviceProfile::phone320x480, 1.0f, 1.0f},
                         Case{ui::DeviceProfile::phone320x568, 1.0f, 1.0f},
                         Case{ui::DeviceProfile::phone375x667, 375.0f / 320.0f, static_cast<float>(667.0 / 568.0)},
                         Case{ui::DeviceProfile::phone414x736, static_cast<float>(414.0 / 320.0),
                              static_cast<float>(736.0 / 568.0)}}) {
        ui::Screen::main().setProfile(c.profile);
        delegate->computeLayoutScale();
        EXPECT_EQ(delegate->autoSizeScaleX.load(), c.x);
        EXPECT_EQ(delegate->autoSizeScaleY.load(), c.y);
    }
}

TEST_F(AppDelegateTest, RestFrameScalesADesignFrameToTheScreen) {
    ui::Screen::main().setProfile(ui::DeviceProfile::phone375x667);
    delegate->computeLayoutScale();
    ui::View view(gfx::Rect{10, 20, 300, 40});
    delegate->restFrameWithView(view);
    const double sy = 1.1742957830429077;
    EXPECT_DOUBLE_EQ(view.x(), 11.71875);
    EXPECT_DOUBLE_EQ(view.y(), 20 * sy);
    EXPECT_DOUBLE_EQ(view.width(), 351.5625);
    EXPECT_DOUBLE_EQ(view.height(), 40 * sy);
    EXPECT_NEAR(view.y(), 23.4859, 1e-4);
    EXPECT_NEAR(view.height(), 46.9718, 1e-4);
}

// On the 320x568 design screen both factors are exactly 1, so the frame comes back unchanged with
// no rounding.
TEST_F(AppDelegateTest, RestFrameLeavesADesignFrameAloneOnTheDesignScreen) {
    ui::Screen::main().setProfile(ui::DeviceProfile::phone320x568);
    delegate->computeLayoutScale();
    ui::View view(gfx::Rect{10, 20, 300, 40});
    delegate->restFrameWithView(view);
    EXPECT_EQ(view.frame(), (gfx::Rect{10, 20, 300, 40}));
}

// Each call changes one part and keeps the others. resetCenterCenterY keeps the centre x of 10 +
// 300 / 2 = 160 and keeps the size.
TEST_F(AppDelegateTest, SingleComponentOperationsKeepTheRestOfTheFrame) {
    ui::View view(gfx::Rect{10, 20, 300, 40});
    delegate->resetFrameHeight(view, 55.5);
    EXPECT_EQ(view.frame(), (gfx::Rect{10, 20, 300, 55.5}));
    delegate->resetFrameOrignY(view, -7);
    EXPECT_EQ(view.frame(), (gfx::Rect{10, -7, 300, 55.5}));
    delegate->resetCenterCenterY(view, 100);
    EXPECT_EQ(view.center(), (gfx::Point{160, 100}));
    EXPECT_EQ(view.size(), (gfx::Size{300, 55.5}));
}

// A picture of the given size at scale 1 with nothing drawn, so only its size matters.
gfx::PictureRef blankPicture(gfx::Size size) {
    return gfx::Picture::draw(size, 1, [](gfx::Painter&) {});
}

// Keeps the view's origin and width and sets the height to width times the picture's height over
// its width: 300 * 100 / 200 = 150. A null picture leaves the frame as it was.
TEST_F(AppDelegateTest, ImageViewFrameTakesThePicturesAspectAtItsWidth) {
    ui::View view(gfx::Rect{5, 6, 300, 10});
    delegate->resetImageVIewFrameImage(view, blankPicture({200, 100}));
    EXPECT_EQ(view.frame(), (gfx::Rect{5, 6, 300, 150}));

    // No picture: nothing changes.
    delegate->resetImageVIewFrameImage(view, nullptr);
    EXPECT_EQ(view.frame(), (gfx::Rect{5, 6, 300, 150}));
}

}  // namespace
