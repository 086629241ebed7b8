#pragma once
// "支付": the older bank-card phone pay, opened only by the older order confirmation. At every
// appearance it shows the stored picture of the bank picked last, asks for the supported banks
// ("morve.app.api.querybanklist", GET) and, once, for the logged-in user's last card
// ("morve.app.api.beforepay"; logged out, nothing is asked: it is nobody's card). "选择银行" opens
// a pop-up of the banks' pictures, each named by its bank code through the assets' lookup only (a
// code without a picture, or one that names a file outside the assets, gives a button without
// one); picking one shows it on the form and the pay button stores it, readable by the user alone,
// for the next visit, and does nothing else: the phone pay itself ("morve.app.api.phone.pay" and
// "morve.app.api.phone.queryorder") is never sent. Transport failures are ignored, as the rest of
// the screen's replies that are not successes.

#include "app/ZQViewController.h"
#include "common/QRadioButton.h"
#include "net/BandSportModel.h"
#include "net/GatewayCall.h"
#include "net/OrderQueryModel.h"
#include "net/PayModel.h"
#include "net/UserLastPayModel.h"
#include "support/older/bankObj.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fnd {
struct Notification;
}
namespace ui {
class ScrollView;
}

namespace zt {

class PayView;
class popView;

class PayViewController : public ZQViewController, public QRadioButtonDelegate {
public:
    static constexpr const char* noBanksText = "网络异常，请检查网络";
    // The last-card reply's one status that shows the card.
    static constexpr const char* lastPaySucceeded = "success";
    static constexpr const char* defaultPicture = "user_photo";
    static constexpr const char* bankGroup = "groupId1";

    PayViewController();
    ~PayViewController() override;

    const std::shared_ptr<PayView>& payView() const { return payView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<popView> menu() const { return menu_.lock(); }
    std::vector<std::shared_ptr<QRadioButton>> bankButtons() const;

    // "<documents>/BankImageFile/bankImage.png"
    std::filesystem::path imagePath;
    // The picked bank's picture, waiting for the pay button.
    std::vector<std::uint8_t> imageData;
    std::vector<bankObj> bankMuArray;
    std::vector<std::string> bankBtnNames;
    std::string bankName;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    void hideKeyBoard();
    void keyBoardWillShow(const fnd::Notification& note);
    void keyBoardWillHide(const fnd::Notification& note);

    void showStoredBankPicture();
    void selectTheBank();
    void didSelectedRadioButtonGroupId(QRadioButton& radio, const std::string& groupId) override;
    void payMoneyWithBank();

    void getTheLatestPayInformation();
    void newPayinformationNetWorkRequestWithModel(const UserLastPayModel& reply);
    void getQueryTheBankSupportListWithNetWorkRequest();
    void queryTheBankNetWorkRequestWithModel(const BandSportModel& reply);
    void getBankListViewWithArray(const std::vector<bankObj>& banks);
    // Nothing in the program sends these two: the phone pay is not open.
    void getPayWithNetWorkRequest();
    void payNetWorkRequestWithModel(const PayModel& reply);
    void getOrderQueryInterfaceWithNetWorkRequest();
    void orderQueryInterfaceWithModel(const OrderQueryModel& reply);

private:
    void showBankPicture(const gfx::PictureRef& picture, bool highlightedToo);

    std::shared_ptr<PayView> payView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::weak_ptr<popView> menu_;
    std::vector<std::weak_ptr<QRadioButton>> bankButtons_;
    GatewayTicket lastPayTicket_;
    GatewayTicket bankTicket_;
    GatewayTicket payTicket_;
    GatewayTicket queryTicket_;
};

}  // namespace zt
