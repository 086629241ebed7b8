#pragma once
// Real-name verification ("实名认证"): name, identity number, withdrawal card with its bank (picked
// in the bank chooser from "morve.app.api.querybanklist") and an optional e-mail address. Always
// presented as the root of a navigation controller of its own (app/Gates.h, or registration).
//
// "提交" checks the form (RealNameForm) and sends the signed "morve.app.api.fillfullinfo"; it takes
// no second press until the reply, and "跳过" is inactive meanwhile. When the gateway accepts,
// the verified account's record is updated (userStatus "1" and what was sent), the screen closes,
// and once it has gone the delegate hears commitRealAuten. "跳过" closes it the same way and then
// sends closeRealAuthen. A refusal or a failure sends nothing and leaves the form as typed.
//
// The account verified is the logged-in user (AppDelegate loginUser, edited in place through
// editLoginUser), unless an account of its own was handed over (a registration that has not
// logged in: its record stays with this screen).

#include "app/RealAuthenDelegate.h"
#include "app/ZQViewController.h"
#include "common/QRadioButton.h"
#include "common/popView.h"
#include "net/GatewayCall.h"
#include "net/LoginModel.h"
#include "net/SupportBank.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ScrollView.h"
#include "signin/realname/RealAuthenView.h"
#include "signin/realname/RealNameForm.h"
#include "signin/realname/SupportBankDetail.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class RealAuthenViewController : public ZQViewController, public QRadioButtonDelegate {
public:
    static constexpr const char* bankGroup = "groupId1";

    RealAuthenViewController();
    ~RealAuthenViewController() override;

    std::shared_ptr<RealAuthenDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RealAuthenDelegate> delegate) { delegate_ = std::move(delegate); }

    // Verifies this account instead of the logged-in user.
    void setAccount(LoginModel account) { account_ = std::move(account); }
    // The account handed over, as it stands (updated after a successful verification).
    const std::optional<LoginModel>& account() const { return account_; }

    // Every bank received, and the banks the chooser shows.
    std::vector<SupportBankDetail> bankMuArray;
    std::vector<SupportBankDetail> bankBtnNames;
    // The chosen bank (its name lower-cased); none until one is chosen.
    Text bankName;
    Text bankCode;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The form, made on first use.
    const std::shared_ptr<RealAuthenView>& realView();
    void initView();

    // Asks for the banks while none has been received and no request is under way.
    void getBankCareListWithNetWorkRequest();
    void queryTheSupportBankRequestWithModel(const SupportBank& model);
    void getSupportBankListViewWithArray(const std::vector<SupportBankDetail>& banks);
    // Opens the bank chooser.
    void chooseBank();
    // A bank's button became selected: takes that bank.
    void didSelectedRadioButtonGroupId(QRadioButton& radio, const std::string& groupId) override;
    // "跳过".
    void jumpClick();
    // "提交": the checks, then the request.
    void commitUserInfo();
    void getImproveUserInformationWithNetWorkRequest();

    // The chooser's parts (after the first opening) and the bar's "跳过".
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<popView>& menu() const { return popView_; }
    std::vector<std::shared_ptr<QRadioButton>> bankButtons() const;
    const std::shared_ptr<ui::BarButtonItem>& skipItem() const { return skipItem_; }

private:
    void showMessage(const std::string& message);
    void setSubmitting(bool submitting);
    void verified(const RealNameForm::Values& sent);
    // Leaves, then tells the delegate (commit or close) once the screen has gone.
    void leave(bool committed);
    Text accountUserId() const;

    std::weak_ptr<RealAuthenDelegate> delegate_;
    std::optional<LoginModel> account_;
    std::shared_ptr<RealAuthenView> realView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<popView> popView_;
    std::vector<std::weak_ptr<QRadioButton>> bankButtons_;
    std::shared_ptr<ui::BarButtonItem> skipItem_;
    GatewayTicket bankTicket_;
    GatewayTicket verifyTicket_;
    bool leaving_ = false;
};

}  // namespace zt
