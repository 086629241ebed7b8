/*
 * The account summary's controller: it builds one MyUserAccountView on first read and asks the
 * gateway for the account record each time the screen is about to appear. Each successful reply
 * goes both to the view and to the controller's own model field. getMyIncome pushes the withdrawal
 * screen with that stored record, so the withdrawal checks run against the last reply received, or
 * against none if no reply has yet succeeded.
 */
#include "account/wallet/MyUserAccountViewController.h"

#include "account/mine/MineLayout.h"
#include "account/wallet/WithdrawalViewController.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/ui/NavigationController.h"

namespace zt {

MyUserAccountViewController::MyUserAccountViewController() = default;

MyUserAccountViewController::~MyUserAccountViewController() = default;

const std::shared_ptr<MyUserAccountView>& MyUserAccountViewController::myaccoutnView() {
    if (!myaccoutnView_) {
        const auto screen = minelayout::screen();
        // The view starts 2 points down and is 66 points shorter than the screen; on a 568-high
        // screen it is 502 high.
        myaccoutnView_ = ui::View::create<MyUserAccountView>(gfx::Rect{0, 2, screen.width, screen.height - 64 - 2});
        // The view holds the controller only weakly, and the link is in place before initView
        // builds the children.
        myaccoutnView_->myUserAccountCtr = sharedAs<MyUserAccountViewController>();
        myaccoutnView_->initView();
    }
    return myaccoutnView_;
}

void MyUserAccountViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("我的账户");
    // Adding the view reads myaccoutnView(), which creates it on first use.
    initView();
}

void MyUserAccountViewController::initView() {
    view()->setBackgroundColor(gfx::Color::white());
    view()->addSubview(myaccoutnView());
}

void MyUserAccountViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    initData();
}

void MyUserAccountViewController::initData() {
    auto self = sharedAs<MyUserAccountViewController>();
    // The ticket kept here is what loading() reports, and a new request replaces the previous one.
    // Each callback captures a strong pointer, so the controller lives as long as the callback
    // does.
    ticket_ = sendShowingProgress(
        loadingText,
        GatewayCall(services::myaccount)
            .value("userid", Session::user().user_id)
            .refusal(Refusal::messageThenDesc),
        &URLDeal::getMyAccountInfo, [self](const MyAccountModel& reply) { self->initDataWithModel(reply); },
        [self](const MyAccountModel&, const std::string& message) { self->toast(message); },
        [self](const GatewayError&) { self->toast(networkText); });
}

void MyUserAccountViewController::initDataWithModel(const MyAccountModel& reply) {
    // The model is stored before the view is updated, and getMyIncome hands this copy on.
    model = reply;
    myaccoutnView()->updateWithModel(reply);
}

void MyUserAccountViewController::getMyIncome() {
    auto navigation = navigationController();
    // With no navigation controller, nothing is pushed.
    if (!navigation) return;
    auto withdrawal = std::make_shared<WithdrawalViewController>();
    // The optional is copied and may be empty if no reply has succeeded yet.
    withdrawal->model = model;
    withdrawal->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(withdrawal, true);
}

}  // namespace zt
