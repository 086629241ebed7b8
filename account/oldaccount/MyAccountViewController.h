#pragma once
// The older account screen ("我的账户"), which no screen of the program opens: the account view with
// its earnings calculator. "计算" shows the monthly income and the total (EarningsCalculator), or
// leaves both empty when they are beyond what an amount of money holds; the withdraw button only
// says "您还不能提现". Its toasts come from a toast object of its own, over the scroll view. The
// keyboard lifts the view by its height; a tap anywhere puts the keyboard away.
//
// myAccountWithNetWorkRequest asks "morve.app.api.phone.myaccount" for the logged-in user (nothing
// goes out while nobody is logged in); nothing on the screen calls it, and its reply, kept in
// `account`, changes nothing on the screen. A transport failure is ignored.

#include "account/oldaccount/MyAccountView.h"
#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "net/GatewayCall.h"
#include "net/MyAccountModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <optional>

namespace zt {

class MyAccountViewController : public ZQViewController {
public:
    static constexpr const char* cannotWithdraw = "您还不能提现";

    MyAccountViewController();
    ~MyAccountViewController() override;

    void viewDidLoad() override;
    void initView();

    void calculateBtnAction();
    void WithdrawalsAction();
    void keyBoardWillShow(const fnd::Notification& note);
    void keyBoardWillHide();

    // False when nothing was sent (nobody logged in).
    bool myAccountWithNetWorkRequest();
    void myAccountWithModel(const MyAccountModel& model);

    const std::shared_ptr<MyAccountView>& accountView() const { return accountView_; }
    const std::shared_ptr<ui::ScrollView>& scrollerView() const { return scrollerView_; }
    gfx::Point restingCentre() const;
    bool requesting() const { return ticket_.pending(); }

    std::optional<MyAccountModel> account;

private:
    void showMessage(const std::string& message);
    void keyboardWillHideNote(const fnd::Notification&) { keyBoardWillHide(); }

    std::shared_ptr<ui::ScrollView> scrollerView_;
    std::shared_ptr<MyAccountView> accountView_;
    std::unique_ptr<KQActionManager> kqManager_;
    GatewayTicket ticket_;
};

}  // namespace zt
