/*
 * Tests a helper that shows text-only progress boxes in a view or on the key window, most of which
 * hide by themselves one second after the call that made them. The Toasts fixture runs on a manual
 * clock and holds a 320 x 568 view and a reference to the shared helper. `boxes` lists the
 * progress boxes currently in a view. Tests advance the clock to the exact moment a box starts
 * fading, then by ProgressHud::fadeDuration more until it has left its view.
 */
#include "common/KQActionManager.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using gfx::Rect;
using ui::ProgressHud;
using ui::View;
using zt::KQActionManager;

namespace {

using Boxes = std::vector<std::shared_ptr<ProgressHud>>;

class Toasts : public testsupport::ManualClockTest {
protected:
    // Boxes come back in the order they were added, so the newest is last. The stacking test
    // relies on that order.
    static Boxes boxes(const View& v) { return ProgressHud::boxesInView(v); }

    std::shared_ptr<View> view = View::create(Rect{0, 0, 320, 568});
    const KQActionManager& toasts = KQActionManager::sharedInstance();
};

}  // namespace

TEST_F(Toasts, ATextOnlyBoxCentredInTheViewShowsTheTextsThatAreGiven) {
    const struct {
        gfx::Size screen;
        std::optional<std::string> title;
        std::optional<std::string> detail;
        bool titleShown;
        bool detailShown;
    } cases[] = {
        {{320, 568}, "登录成功", "", true, false},
        {{375, 667}, "", "请输入手机号", false, true},
        {{320, 568}, std::nullopt, "请输入手机号", false, true},
        {{375, 667}, "提交失败", "网络连接失败", true, true},
    };
    for (const auto& c : cases) {
        auto screen = View::create(Rect{{0, 0}, c.screen});
        // An empty or absent title hides the title label, and an empty detail hides the details
        // label.
        toasts.showAndHideHUDWithTitleDetailTextInView(c.title, c.detail, screen);
        const Boxes up = boxes(*screen);
        ASSERT_EQ(up.size(), 1u);
        const auto& box = up[0];
        EXPECT_EQ(box->mode(), ui::ProgressHudMode::text);
        EXPECT_EQ(box->indicator()->superviewPtr(), nullptr);
        EXPECT_EQ(box->margin(), 10);
        EXPECT_EQ(box->detailsLabelFont(), gfx::Font::system(13));
        EXPECT_EQ(!box->label()->isHidden(), c.titleShown);
        EXPECT_EQ(!box->detailsLabel()->isHidden(), c.detailShown);

        // The texts sit inside the margin of a box centred in the view.
        const auto& first = c.titleShown ? box->label() : box->detailsLabel();
        const auto& last = c.detailShown ? box->detailsLabel() : box->label();
        EXPECT_DOUBLE_EQ(first->y(), 10);
        EXPECT_DOUBLE_EQ(box->height(), last->frame().maxY() + 10);
        // The box centre matches the view centre, for example {160, 284} on a 320 x 568 view.
        EXPECT_DOUBLE_EQ(box->frame().midX(), c.screen.width / 2);
        EXPECT_DOUBLE_EQ(box->frame().midY(), c.screen.height / 2);
    }
}

TEST_F(Toasts, TwoToastsStackAndEachHidesOneSecondAfterItsOwnCall) {
    toasts.showAndHideHUDWithTitleDetailTextInView("第一条", "", view);
    const auto first = boxes(*view).at(0);
    loop().advance(0.5);
    toasts.showAndHideHUDWithTitleDetailTextInView("第二条", "", view);
    const auto second = boxes(*view).at(1);
    EXPECT_EQ(view->subviews().back(), second);  // the newer on top

    // The clock now stands at 0.99 s after the first call, 0.5 + 0.49, so the first box is still
    // up. The next 0.01 s brings it to exactly 1 s.
    loop().advance(0.49);
    EXPECT_TRUE(first->isShowing());
    loop().advance(0.01);
    EXPECT_FALSE(first->isShowing());  // 1 s after its call: fading
    EXPECT_TRUE(second->isShowing());
    loop().advance(ProgressHud::fadeDuration);
    EXPECT_EQ(boxes(*view), Boxes{second});

    // This brings the clock to 1.5 s, which is 1 s after the second call, so the second box starts
    // fading.
    loop().advance(0.5 - ProgressHud::fadeDuration);
    EXPECT_FALSE(second->isShowing());
    loop().advance(ProgressHud::fadeDuration);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(Toasts, OwnInstancesBehaveAsTheSharedOne) {
    // A separately built instance shows the same 13-point detail font and hides after the same one
    // second.
    const KQActionManager own;
    own.showAndHideHUDWithTitleDetailTextInView("", "两次输入的密码不一致", view);
    ASSERT_EQ(boxes(*view).size(), 1u);
    EXPECT_EQ(boxes(*view)[0]->detailsLabelFont(), gfx::Font::system(13));
    loop().advance(1 + ProgressHud::fadeDuration);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(Toasts, TheSharedInstanceIsCreatedOnceAcrossThreads) {
    std::vector<const KQActionManager*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Eight threads ask for the shared instance at once. Every address must equal the one the
        // fixture received, so the instance is built only once.
        threads.emplace_back([&seen, i] { seen[i] = &KQActionManager::sharedInstance(); });
    }
    for (auto& t : threads) t.join();
    for (const auto* instance : seen) EXPECT_EQ(instance, &toasts);
}

TEST_F(Toasts, AToastOnTheKeyWindowOutlivesTheScreenThatAskedForIt) {
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    ui::setRootViewController(*window, nav);
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);

    // With no view given, the box goes on the key window. Popping the screen that asked for it
    // therefore does not take the box away.
    toasts.showHUDWithTitleDetailText("提交成功", "");
    nav->popViewController(true);
    loop().advance(ui::NavigationController::transitionDuration);
    ASSERT_EQ(boxes(*window).size(), 1u);
    EXPECT_EQ(window->subviews().back(), boxes(*window)[0]);
    EXPECT_TRUE(boxes(*window)[0]->isShowing());

    // The time already spent on the pop transition is subtracted, so the total since the call is 1
    // s plus the fade.
    loop().advance(1 + ProgressHud::fadeDuration - ui::NavigationController::transitionDuration);
    EXPECT_TRUE(boxes(*window).empty());
}

TEST_F(Toasts, WithoutAKeyWindowOrAViewNothingIsShown) {
    ASSERT_EQ(ui::Window::keyWindow(), nullptr);
    // With no key window, and with a null view for each form, nothing is shown. The form that
    // returns its box returns null.
    toasts.showHUDWithTitleDetailText("提交成功", "");
    toasts.showAndHideHUDWithTitleDetailTextInView("提交成功", "", nullptr);
    toasts.showHUDWithLabelTextImageViewInView("完成", View::create(Rect{0, 0, 20, 20}), nullptr);
    EXPECT_EQ(toasts.showHUDWithTitleDetailTextInView("提交成功", "", nullptr), nullptr);
}

TEST_F(Toasts, AToastWithoutAutomaticHidingStaysUntilTheCallerHidesIt) {
    // This form does not hide by itself. It returns the box so that the caller can hide it later.
    auto box = toasts.showHUDWithTitleDetailTextInView("正在加载", "", view);
    ASSERT_NE(box, nullptr);
    loop().advance(10);
    EXPECT_EQ(boxes(*view), Boxes{box});
    box->hide(true);
    loop().advance(ProgressHud::fadeDuration);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(Toasts, ABoxWithTheCallersViewHidesItselfToo) {
    auto picture = View::create(Rect{0, 0, 37, 37});
    toasts.showHUDWithLabelTextImageViewInView("已保存", picture, view);
    const Boxes up = boxes(*view);
    ASSERT_EQ(up.size(), 1u);
    // The caller's view becomes a subview of the box and sits above the label. The box still hides
    // after one second.
    EXPECT_EQ(picture->superviewPtr(), up[0].get());
    EXPECT_EQ(up[0]->labelText(), "已保存");
    EXPECT_LT(picture->y(), up[0]->label()->y());
    loop().advance(1 + ProgressHud::fadeDuration);
    EXPECT_TRUE(view->subviews().empty());
}
