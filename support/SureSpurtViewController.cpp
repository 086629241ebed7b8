/*
 * Holds the project record and puts a SureSpurtView over the whole view with that record. On
 * gotoPay it turns the view's share count into the payment screen's amount and count.
 */
#include "support/SureSpurtViewController.h"

#include "common/KQActionManager.h"
#include "platform/ui/NavigationController.h"
#include "support/GoPayViewController.h"
#include "support/spurt/SureSpurtView.h"

namespace zt {

SureSpurtViewController::SureSpurtViewController(CrowdDetailInfoModel model) : projectInfoModel(std::move(model)) {}

void SureSpurtViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void SureSpurtViewController::initView() {
    setTitle("支持确认");
    // The view is made only once. A second initView reuses it but hands it the record and adds it
    // again.
    if (!sureView_) sureView_ = ui::View::create<SureSpurtView>(view()->bounds());
    sureView_->sureSpportCtr = sharedAs<SureSpurtViewController>();
    sureView_->setModel(projectInfoModel);
    view()->addSubview(sureView_);
}

void SureSpurtViewController::gotoPay() {
    auto navigation = navigationController();
    // A second tap while the payment screen slides in would push a second one.
    if (!navigation || navigation->topViewController().get() != this || !sureView_) return;
    // Editing ends before the count is read, so a correction made on ending reaches the payment
    // screen.
    sureView_->finishEditing();
    const auto& shares = sureView_->shares();
    if (!shares || !shares->canGoOn()) {
        KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(ShareCount::refusalText,
                                                                                 std::nullopt, view());
        return;
    }
    // The amount goes as formatted text and the count as the text shown. The payment screen parses
    // both again and checks them against the project.
    auto pay = std::make_shared<GoPayViewController>(projectInfoModel, shares->amount()->format(), shares->text());
    pay->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(pay, true);
}

}  // namespace zt
