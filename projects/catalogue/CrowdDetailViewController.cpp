/*
 * Runs the product detail screen. When the view loads, an empty BeganChipView goes under the bar.
 * Each viewWillAppear sets the right bar button and sends a description request for model.sku_id;
 * the reply goes to getConpouDiscriptionWithModel, which fills the view. The button and the reply
 * reach the controller only through a weak pointer.
 */
#include "projects/catalogue/CrowdDetailViewController.h"

#include "app/Gates.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "projects/catalogue/BeganChipView.h"
#include "projects/catalogue/ProductDescriptionRequest.h"
#include "projects/launch/StartUpCrowdViewController.h"

namespace zt {

CrowdDetailViewController::CrowdDetailViewController(CrowdBeganListModel product) : model(std::move(product)) {}

CrowdDetailViewController::~CrowdDetailViewController() = default;

const std::shared_ptr<BeganChipView>& CrowdDetailViewController::beganView() {
    if (!beganView_) {
        const gfx::Size screen = ui::Screen::main().size();
        // Sits below a 64-point bar, so the page is the screen height less 64.
        beganView_ = BeganChipView::make(gfx::Rect{0, 0, screen.width, screen.height - 64});
    }
    return beganView_;
}

void CrowdDetailViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("产品详情");
    view()->setBackgroundColor(gfx::Color::white());
    view()->addSubview(beganView());
}

void CrowdDetailViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    std::weak_ptr<CrowdDetailViewController> weak = sharedAs<CrowdDetailViewController>();
    // Set again on every appearance, and it replaces the earlier button.
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        "我要发起", ui::BarButtonItemStyle::plain, fnd::weakCall(weak, &CrowdDetailViewController::beganCrowdClick)));
    getConpouInformationWithNetWorkRequest();
}

void CrowdDetailViewController::getConpouInformationWithNetWorkRequest() {
    std::weak_ptr<CrowdDetailViewController> weak = sharedAs<CrowdDetailViewController>();
    // The ticket of the newest request replaces the one kept from an earlier appearance.
    ticket_ =
        ProductDescriptionRequest::send(sharedAs<ZQViewController>(), model.sku_id,
                                        fnd::weakCall(weak, &CrowdDetailViewController::getConpouDiscriptionWithModel));
}

void CrowdDetailViewController::getConpouDiscriptionWithModel(const discriptionModel& description) {
    beganView()->updataWithModel(description);
}

void CrowdDetailViewController::beganCrowdClick() {
    // A second tap while the form slides in (or while the login screen is up) does nothing.
    if (!isOnTop() || presentedViewController()) return;
    Gates::requireLogin(sharedAs<CrowdDetailViewController>(), &CrowdDetailViewController::pushLaunchForm);
}

void CrowdDetailViewController::pushLaunchForm() {
    // Checked again because this can run after the login screen has gone; if another screen is on
    // top by then, nothing is pushed.
    if (!isOnTop()) return;
    auto form = std::make_shared<StartUpCrowdViewController>();
    // The form gets the catalogue row this screen was made with.
    form->setModel(model);
    form->hidesBottomBarWhenPushed = true;
    pushFromTop(form);
}

}  // namespace zt
