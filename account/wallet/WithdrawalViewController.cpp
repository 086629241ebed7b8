/*
 * Drives the withdrawal screen. It owns one WithdrawalView and hands it the account record set by
 * the summary screen on each appearance. A press of "提现" goes through the verification gate, then
 * WithdrawalCheck::prepare, then the cashpay call. money_ keeps the pressed text, so the call can
 * still be made after real-name verification. Both entry points return early while sending() is
 * true, and each reply path calls finishSending to lift the HUD and enable the button again.
 */
#include "account/wallet/WithdrawalViewController.h"

#include "account/mine/MineLayout.h"
#include "account/wallet/WithdrawalCheck.h"
#include "app/Gates.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/NavigationController.h"

#include <variant>

namespace zt {

WithdrawalViewController::WithdrawalViewController() = default;

WithdrawalViewController::~WithdrawalViewController() = default;

const std::shared_ptr<WithdrawalView>& WithdrawalViewController::drawaView() {
    if (!drawaView_) {
        const auto screen = minelayout::screen();
        // The view spans the width and is 64 shorter than the screen.
        drawaView_ = ui::View::create<WithdrawalView>(gfx::Rect{0, 0, screen.width, screen.height - 64});
        // The view's delegate is a weak pointer, so the view does not own the controller.
        drawaView_->delegate = std::static_pointer_cast<WithDrawalDelegate>(sharedAs<WithdrawalViewController>());
        drawaView_->initView();
    }
    return drawaView_;
}

void WithdrawalViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("提现");
    initView();
}

void WithdrawalViewController::initView() {
    view()->setBackgroundColor(gfx::Color::white());
    view()->addSubview(drawaView());
}

void WithdrawalViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // The record in model is handed to the view again on each appearance.
    initData();
}

void WithdrawalViewController::viewDidAppear(bool animated) {
    ZQViewController::viewDidAppear(animated);
    // The decimal keyboard is up as soon as the screen first shows.
    if (keyboardShown_) return;
    // The flag is set before focusing, so later appearances leave the keyboard alone.
    keyboardShown_ = true;
    drawaView()->moneyInput()->becomeFirstResponder();
}

void WithdrawalViewController::initData() { drawaView()->setModel(model); }

// Taps on the bank row end here and do nothing.
void WithdrawalViewController::chooseBankList() {}

void WithdrawalViewController::drawalMoney(const std::string& money) {
    if (sending()) return;
    // The text is stored before the gate, so a call after verification sends what was pressed.
    money_ = money;
    if (Gates::isVerified()) {
        getCashNetWork();
        return;
    }
    auto alert = std::make_shared<ui::AlertView>(
        gateTitle, gateMessage, std::static_pointer_cast<ui::AlertViewDelegate>(sharedAs<WithdrawalViewController>()),
        std::nullopt, std::vector<std::string>{"确定"});
    alert->show();
}

void WithdrawalViewController::clickedButtonAtIndex(ui::AlertView&, int) {
    // Completing verification calls getCashNetWork with the stored money_; skipping shows a toast
    // and sends nothing.
    Gates::requireRealName(sharedAs<WithdrawalViewController>(), &WithdrawalViewController::commitRealAuten,
                           &WithdrawalViewController::closeRealAuthen);
}

void WithdrawalViewController::commitRealAuten() { getCashNetWork(); }

void WithdrawalViewController::closeRealAuthen() {
    fnd::log("实名认证跳过");
    toast(skippedText);
}

void WithdrawalViewController::getCashNetWork() {
    // This is checked again because commitRealAuten also reaches here.
    if (sending()) return;
    const auto checked = WithdrawalCheck::prepare(money_, Session::user(), model);
    if (const auto* refusal = std::get_if<std::string>(&checked)) {
        // A refusal only shows a toast: no HUD appears and the button state is unchanged.
        toast(*refusal);
        return;
    }
    const auto& request = std::get<WithdrawalCheck::Request>(checked);
    showHUDWithViewTitle(view(), submittingText);
    // The button is disabled before sending, so a second press cannot start another call.
    drawaView()->setSending(true);
    auto self = sharedAs<WithdrawalViewController>();
    ticket_ = GatewayCall(services::cashpay)
                  .value("orderAmt", request.orderAmt)
                  .value("cardNo", request.cardNo)
                  .value("acctName", request.acctName)
                  .value("bankcode", request.bankcode)
                  .value("userId", request.userId)
                  .refusal(Refusal::messageThenDesc)
                  .send(zt::rawReply,
                        [self](const nlohmann::json&) {
                            // Each reply path first calls finishSending, which lifts the HUD and
                            // enables the button.
                            self->finishSending();
                            KQActionManager::sharedInstance().showHUDWithTitleDetailText(successText, successDetail);
                            // Back to the account summary, unless the user has already left: then
                            // the screen on top is another and stays.
                            self->popIfOnTop();
                        },
                        [self](const nlohmann::json&, const std::string& message) {
                            self->finishSending();
                            // The refusal text follows Refusal::messageThenDesc, set on the call
                            // above.
                            self->toast(message);
                        },
                        [self](const GatewayError&) {
                            self->finishSending();
                            self->toast(networkText);
                        });
}

void WithdrawalViewController::finishSending() {
    dismissHUDView();
    // This clears sending_, which lets updateButton enable the button unless the amount is over.
    drawaView()->setSending(false);
}

}  // namespace zt
