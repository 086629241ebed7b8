#pragma once
// "提现": moves money from the withdrawable balance to the card on record with the signed
// "morve.app.cashpay" (its signature type under "signType", the business id as "businessId").
//
// The account summary hands over its last account record (none before its first reply: the
// withdrawable amount is then 0). "提现" keeps the amount typed, puts up the real-name gate for a
// user who is not verified (an alert first, then the verification screen; the kept amount goes
// out once he has verified), checks the amount and the card on record (WithdrawalCheck) and sends.
// One press: the button is inactive from the request until its reply. Success tells
// "提现成功！" over the key window and goes back to the account summary; a refusal toasts the
// reply's "message" and keeps the screen and the amount.

#include "account/wallet/WithdrawalView.h"
#include "app/RealAuthenDelegate.h"
#include "app/ZQViewController.h"
#include "net/GatewayCall.h"
#include "net/MyAccountModel.h"
#include "platform/ui/AlertView.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class WithdrawalViewController : public ZQViewController,
                                 public WithDrawalDelegate,
                                 public ui::AlertViewDelegate,
                                 public RealAuthenDelegate {
public:
    static constexpr const char* submittingText = "正在提取";
    static constexpr const char* successText = "提现成功！";
    static constexpr const char* successDetail = "24小时之内到账！";
    static constexpr const char* skippedText = "只有实名认证之后才能亲友助力！";
    static constexpr const char* networkText = "网络连接失败！";
    static constexpr const char* gateTitle = "温馨提示";
    static constexpr const char* gateMessage = "请先实名认证！";

    WithdrawalViewController();
    ~WithdrawalViewController() override;

    // The account summary's record; only withdrow_amt is read.
    std::optional<MyAccountModel> model;
    // The amount as typed at the press, kept across the real-name gate.
    const std::string& money() const { return money_; }
    bool sending() const { return ticket_.pending(); }

    const std::shared_ptr<WithdrawalView>& drawaView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void initView();
    void initData();

    void chooseBankList() override;
    void drawalMoney(const std::string& money) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
    void commitRealAuten() override;
    void closeRealAuthen() override;
    void getCashNetWork();

private:
    void finishSending();

    std::shared_ptr<WithdrawalView> drawaView_;
    std::string money_;
    GatewayTicket ticket_;
    bool keyboardShown_ = false;
};

}  // namespace zt
