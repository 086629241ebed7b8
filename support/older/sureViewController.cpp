/*
 * Builds the order confirmation screen once its view has loaded. A summary view is laid out below
 * the navigation bar and shows the share count from numberString. Its pay button pushes a new
 * PayViewController.
 */
#include "support/older/sureViewController.h"

#include "app/ScreenLayout.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "support/older/PayViewController.h"
#include "support/older/sureView.h"

namespace zt {

sureViewController::sureViewController() = default;

sureViewController::~sureViewController() = default;

void sureViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

// numberString is read only here, so it must be set before the view loads. Later changes do not
// reach the label.
void sureViewController::initView() {
    setTitle("订单确认");
    view()->setBackgroundColor(gfx::Color::white());
    controller = 32;
    sureView_ = sureView::initWithFun();
    const auto s = screenlayout::scale();
    // The frame is the 320 x 568 design scaled, starting under the navigation bar and taking the
    // rest of the height.
    sureView_->setFrame(gfx::Rect{0, ui::Screen::navigationBarHeight * s.y, 320 * s.x,
                                  (568 - ui::Screen::navigationBarHeight) * s.y});
    sureView_->numberLabel->setText(numberString + "份");
    view()->addSubview(sureView_);
    // The button holds the controller only weakly, so the view the controller owns does not keep
    // it alive.
    std::weak_ptr<sureViewController> weak = sharedAs<sureViewController>();
    sureView_->sureAndPayBtn->addAction(ui::ControlEvent::touchUpInside,
                                        fnd::weakCall(weak, &sureViewController::sureAndPayBtn));
}

void sureViewController::sureAndPayBtn() {
    auto navigation = navigationController();
    // Without a navigation controller the tap does nothing.
    if (!navigation) return;
    auto pay = std::make_shared<PayViewController>();
    pay->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(pay, true);
}

}  // namespace zt
