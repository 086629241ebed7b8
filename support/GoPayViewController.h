#pragma once
// "支付": the second step of supporting a project, and the payment itself.
//
// The screen asks for the user's help-credit quota at each appearance while no payment is under
// way ("morve.app.api.prepayguaranteeamt"), lets the person pay part of the amount with credit
// (HelpCredit keeps the figures exact and within the quota), asks him to accept the rules, and on
// "确认支付" runs one payment:
//
//   ready -> submitting (signed "morve.app.api.pay") -> in kit (the payment kit's sheet) ->
//   confirming (one "morve.app.api.queryorder") | polling (a query every 2 s, at most 9) |
//   cancelling (signed "morve.app.api.cancelorder") -> ready again, or done (back to the root of
//   the tab).
//
// One payment at a time: "确认支付" acts only while ready and no quota reply is awaited, and the
// button stays inactive until the payment has ended. Each pay reply is taken as a new record; one
// without both order numbers or a trader object is refused and nothing is presented. A kit result
// that comes twice or while no sheet is out is ignored. A single query that does not answer "paid"
// or "failed" starts polling; a failed order is cancelled. Polling counts its queries from 0 every
// time, keeps one query in flight, drops the replies of a polling that has ended, and stops when it
// ends and when the screen leaves its navigation stack. A user logged out meanwhile meets the login
// gate before anything is sent; a change of user forgets the quota and switches the credit off.

#include "app/ZQViewController.h"
#include "net/CrowdDetailInfoModel.h"
#include "net/GatewayCall.h"
#include "net/PayModel.h"
#include "net/SurePayModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/PaymentKit.h"
#include "support/pay/HelpCredit.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fnd {
class Timer;
}

namespace zt {

class SurePayView;

class GoPayViewController : public ZQViewController, public kits::PaymentKitDelegate {
public:
    enum class PayState { ready, submitting, inKit, confirming, polling, cancelling, done };

    static constexpr const char* rulesText = "请先同意“助力规则”和“交易规则”！";
    static constexpr const char* loadingText = "正在加载";
    static constexpr const char* quotaNetworkText = "网络连接失败！";

    // A trader information of the kit's kind, entries in the order they were written.
    using SampleOrder = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* sampleOrderPrefix = "ZT";
    static constexpr const char* sampleNotifyUrl = "http://example.com/notify";
    static constexpr const char* sampleUserId = "10000001";
    static constexpr const char* sampleIdNumber = "110105199003071239";

    // The project, the amount of the chosen shares ("%.2f") and their count, as the support
    // confirmation passes them.
    GoPayViewController(CrowdDetailInfoModel projectInfoModel, std::string chipMoney, std::string chipNum);
    ~GoPayViewController() override;

    const CrowdDetailInfoModel projectInfoModel;
    const std::string chipMoney;
    const std::string chipNum;
    // The latest successful quota reply.
    std::optional<SurePayModel> payModel;
    bool ifagreeRule = false;
    // The latest pay reply.
    PayModel model;

    bool ifuseHelpMoney() const { return credit_.isOn(); }
    HelpCredit& credit() { return credit_; }
    const std::shared_ptr<SurePayView>& payView();
    PayState payState() const { return state_; }
    // Queries of the present (or last) polling.
    int count() const { return count_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void initView();
    void initData();
    void initDataWithModel(const SurePayModel& quota);

    // "确认支付": the rules check, then the payment.
    void payClick();
    void confirmPay();
    void sureOrder(const kits::PaymentDictionary& traderInfo);
    void paymentDidFinish(int resultCode, const kits::PaymentDictionary& result) override;
    void oneCheckOrderStatus();
    void queryOrderStatus();
    void checkOrderStatus();
    void cancelOrder();
    // A made-up order of one cent, stamped with the present time, for trying the kit by hand;
    // nothing calls it.
    SampleOrder createOrder() const;

private:
    void setState(PayState state);
    void startPolling();
    void pollTimerFired(fnd::Timer& timer);
    void stopPolling();
    void finishAtRoot();
    void loginUserDidChange(const fnd::Notification& note);
    bool figuresUsable() const;

    HelpCredit credit_;
    std::shared_ptr<SurePayView> payView_;
    PayState state_ = PayState::ready;
    int count_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
    GatewayTicket quotaTicket_;
    GatewayTicket payTicket_;
    GatewayTicket queryTicket_;
    GatewayTicket cancelTicket_;
};

}  // namespace zt
