/*
 * Builds the screen titled "助力支付" with a white background and a GoPayView added to it.
 */
#include "support/older/GoPayViewScreen.h"

#include "app/ScreenLayout.h"
#include "support/older/GoPayView.h"

namespace zt {

GoPayViewScreen::GoPayViewScreen() = default;

GoPayViewScreen::~GoPayViewScreen() = default;

void GoPayViewScreen::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("助力支付");
    view()->setBackgroundColor(gfx::Color::white());
    const auto screen = screenlayout::screen();
    payView_ = ui::View::create<GoPayView>(gfx::Rect{0, 0, screen.width, 120});
    // The frame is set on creation, 120 tall across the screen's width, and initView then builds
    // the view's members.
    payView_->initView();
    view()->addSubview(payView_);
}

}  // namespace zt
