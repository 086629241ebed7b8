/*
 * Runs the payment screen from quota to result. initData fills the view and credit_ from the quota
 * reply. confirmPay builds and sends the order, sureOrder gives the trader object to the payment
 * kit, and paymentDidFinish turns the kit's result into one query, polling on a paused repeating
 * timer, or a cancel. Every network handler holds the screen strongly through self. The query
 * handlers check state_ first, so replies from a step that has ended are dropped. setState is
 * where state_ changes, and finishAtRoot marks the flow done and pops to the root.
 */
#include "support/GoPayViewController.h"

#include "app/AppDelegate.h"
#include "app/Gates.h"
#include "app/Session.h"
#include "common/KQActionManager.h"
#include "net/URLDeal.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "support/pay/OrderOutcome.h"
#include "support/pay/OrderRequests.h"
#include "support/pay/SurePayView.h"
#include "support/spurt/ShareCount.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zt {

namespace {

namespace outcome = OrderOutcome;

// Text that Money::parseTyped cannot read counts as zero. A malformed chipMoney therefore gives
// the credit a zero amount instead of failing construction.
Money amountOf(const std::string& text) { return Money::parseTyped(text).value_or(Money::zero()); }

// Read at each call, so an order carries the user logged in when it is built, not when the screen
// opened.
std::string userId() { return Session::userId(); }

}  // namespace

// credit_ reads the members chipMoney and chipNum. That only works because they are declared
// before credit_ in the class; declaring credit_ above them would read the strings before they are
// built.
GoPayViewController::GoPayViewController(CrowdDetailInfoModel project, std::string money, std::string num)
    : projectInfoModel(std::move(project)),
      chipMoney(std::move(money)),
      chipNum(std::move(num)),
      credit_(amountOf(chipMoney), ShareCount::readCount(chipNum)) {}

// Invalidating keeps the repeating timer from firing after the screen is gone.
GoPayViewController::~GoPayViewController() {
    if (timer_) timer_->invalidate();
}

// Built on first use, with the screen's width and its height less 64 points, and its children
// built once. Later calls return the same view. loginUserDidChange uses payView_ directly so that
// it never creates the view.
const std::shared_ptr<SurePayView>& GoPayViewController::payView() {
    if (!payView_) {
        const gfx::Size screen = ui::Screen::main().size();
        payView_ = ui::View::create<SurePayView>(gfx::Rect{0, 0, screen.width, screen.height - 64});
        payView_->buildChildren();
    }
    return payView_;
}

// model and count_ are reset at each load. The timer is scheduled here and left paused, so
// startPolling only has to resume it.
void GoPayViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    model = PayModel{};
    count_ = 0;
    // Paused until a polling starts; it holds this screen weakly.
    timer_ = fnd::Timer::schedule(outcome::pollInterval, true, sharedAs<GoPayViewController>(),
                                  &GoPayViewController::pollTimerFired);
    timer_->pause();
    fnd::NotificationCenter::defaultCenter().addObserver(sharedAs<GoPayViewController>(),
                                                         AppDelegate::loginUserDidChangeNotification, nullptr,
                                                         &GoPayViewController::loginUserDidChange);
    initView();
}

void GoPayViewController::initView() {
    setTitle("支付");
    payView()->goPayCtr = sharedAs<GoPayViewController>();
    view()->addSubview(payView());
    view()->setBackgroundColor(gfx::Color::white());
}

void GoPayViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // The quota is asked for again at every appearance; initData itself returns early during a
    // payment or without a login.
    navigationItem()->setRightBarButtonItem(nullptr);
    initData();
}

void GoPayViewController::viewDidDisappear(bool animated) {
    ZQViewController::viewDidDisappear(animated);
    // Polling stops only when the screen is no longer among its navigation controller's screens,
    // or there is no navigation controller. A push over it or the kit's sheet keeps it running.
    auto navigation = navigationController();
    const bool inStack = navigation && std::any_of(navigation->viewControllers().begin(),
                                                   navigation->viewControllers().end(),
                                                   [this](const auto& screen) { return screen.get() == this; });
    if (!inStack) stopPolling();
}

void GoPayViewController::initData() {
    // The quota of the user logged in now, and never while a payment is under way: its reply would
    // take the payment's progress box away.
    if (state_ != PayState::ready || !Gates::isLoggedIn()) return;
    showHUDWithViewTitle(view(), loadingText);
    auto self = sharedAs<GoPayViewController>();
    // The ticket is kept so that confirmPay can see that a quota reply is still awaited. On
    // success the quota is stored, passed to the credit and shown.
    quotaTicket_ = OrderRequests::quota(userId(), chipNum)
                       .send(
                           [](const nlohmann::json& reply) { return SurePayModel::fromReply(reply); },
                           [self](const SurePayModel& quota) {
                               self->dismissHUDView();
                               self->payModel = quota;
                               self->credit_.setQuota(quota);
                               self->initDataWithModel(quota);
                           },
                           [self](const SurePayModel&, const std::string& message) {
                               self->dismissHUDView();
                               // An empty refusal message removes the box and shows no toast.
                               if (!message.empty()) self->toast(message);
                           },
                           [self](const GatewayError&) {
                               self->dismissHUDView();
                               self->toast(quotaNetworkText);
                           });
}

void GoPayViewController::initDataWithModel(const SurePayModel& quota) {
    auto& v = *payView();
    // Missing fields show as empty text; a quota without guarantee_amt reads "X ¥".
    v.zhulimoney()->setText("额度：¥" + quota.user_guarantee_amt.value_or(""));
    v.zhulidanwei()->setText("X " + quota.guarantee_amt.value_or("") + "¥");
    v.showCredit(credit_);
    // With credit on, the amount that "确认支付" would pay; else the whole amount as it came.
    if (credit_.isOn()) {
        v.bankMoneyFix(credit_);
    } else {
        v.bankMonedy()->setText("支付金额：" + chipMoney + "¥");
    }
}

void GoPayViewController::loginUserDidChange(const fnd::Notification&) {
    // The quota and the credit chosen were another user's.
    payModel.reset();
    credit_.clear();
    // The figures are reset on the view only if it already exists.
    if (!payView_) return;
    payView_->zhulimoney()->setText("额度：¥0");
    payView_->zhulidanwei()->setText("X 0¥");
    payView_->showCredit(credit_);
    payView_->bankMoneyFix(credit_);
}

// Rebuilds the share count from the project's price and limit with the count text that came in. It
// is accepted only if canGoOn passes, the text equals std::to_string of the count, and the amount
// exists and equals credit_.amount(), which was parsed from chipMoney at construction. So a
// chipMoney that is not the amount of chipNum's shares is refused.
bool GoPayViewController::figuresUsable() const {
    ShareCount shares(projectInfoModel.price, projectInfoModel.num);
    shares.setText(chipNum);
    const auto amount = shares.amount();
    return shares.canGoOn() && shares.text() == std::to_string(shares.count()) && amount && *amount == credit_.amount();
}

void GoPayViewController::payClick() {
    // Editing ends first so that a field in progress commits before anything is checked. Without
    // agreement the toast goes to the key window and nothing is sent.
    payView()->finishEditing();
    if (!ifagreeRule) {
        toastOnKeyWindow(rulesText);
        return;
    }
    confirmPay();
}

void GoPayViewController::confirmPay() {
    // Drops a tap while submitting, in the kit or later, and one made before the quota reply
    // arrives. The order is then not built on a credit whose quota is still coming.
    if (state_ != PayState::ready || quotaTicket_.pending()) return;
    payView()->finishEditing();
    if (!Gates::isLoggedIn()) {
        // Nothing goes out without a user. After a login the quota is asked again (this screen
        // reappears) and the person confirms once more with that user's credit.
        Gates::requireLogin(sharedAs<GoPayViewController>(), {});
        return;
    }
    if (!figuresUsable()) {
        toast(ShareCount::refusalText);
        return;
    }

    // An empty project id is sent as "". The credit fields are filled only with credit on;
    // otherwise the order carries just the shares and credit_.pay().
    PayOrder order;
    order.projectId = projectInfoModel.projectId.value_or("");
    order.userId = userId();
    order.shares = ShareCount::readCount(chipNum);
    order.pay = credit_.pay();
    if (credit_.isOn()) {
        order.credit = credit_.credit();
        order.creditShares = credit_.count();
    }

    // The state changes before the send, which disables the confirm button through setState.
    setState(PayState::submitting);
    showHUDWithViewTitle(view(), outcome::submittingText);
    auto self = sharedAs<GoPayViewController>();
    payTicket_ = OrderRequests::pay(order).send(
        &URLDeal::getPayInfo,
        [self](const PayModel& reply) {
            // Each reply stands alone: nothing of an earlier order may reach the kit.
            self->model = reply;
            // When traderInformation yields nothing, the state returns to ready so the person can
            // try again, and the kit is never touched.
            const auto trader = outcome::traderInformation(reply);
            self->dismissHUDView();
            if (!trader) {
                self->setState(PayState::ready);
                self->toast(outcome::badOrderText);
                return;
            }
            self->sureOrder(*trader);
        },
        [self](const PayModel&, const std::string& message) {
            self->dismissHUDView();
            // A refusal also returns to ready; an empty message shows no toast.
            self->setState(PayState::ready);
            if (!message.empty()) self->toast(message);
        },
        [self](const GatewayError&) {
            self->dismissHUDView();
            self->setState(PayState::ready);
            self->toast(outcome::payNetworkText);
        });
}

void GoPayViewController::sureOrder(const kits::PaymentDictionary& traderInfo) {
    // inKit is set before the sheet appears, so paymentDidFinish accepts a result only for a sheet
    // this screen put up. The shared kit's delegate is set at each presentation.
    setState(PayState::inKit);
    auto kit = kits::PaymentKit::shared();
    kit->setDelegate(std::static_pointer_cast<kits::PaymentKitDelegate>(sharedAs<GoPayViewController>()));
    kit->presentQuickPay(sharedAs<GoPayViewController>(), traderInfo);
}

void GoPayViewController::paymentDidFinish(int resultCode, const kits::PaymentDictionary& result) {
    if (state_ != PayState::inKit) {
        fnd::log("payment: a kit result {} that no sheet awaits is ignored", resultCode);
        return;
    }
    // decideKitResult picks one of four actions. cancel shows its box text before the cancel
    // request goes out. ignore returns to ready with nothing sent.
    const auto decision = outcome::decideKitResult(resultCode, result);
    switch (decision.action) {
        case outcome::KitAction::confirm: oneCheckOrderStatus(); break;
        case outcome::KitAction::poll: startPolling(); break;
        case outcome::KitAction::cancel:
            showHUDWithViewTitle(view(), decision.boxText);
            cancelOrder();
            break;
        case outcome::KitAction::ignore: setState(PayState::ready); break;
    }
}

void GoPayViewController::oneCheckOrderStatus() {
    setState(PayState::confirming);
    showHUDWithViewTitle(view(), outcome::queryingText);
    auto self = sharedAs<GoPayViewController>();
    // Shared by an unreadable result, a refusal and a network error. It starts polling only while
    // the state is still confirming.
    auto undecided = [self] {
        if (self->state_ == PayState::confirming) self->startPolling();
    };
    // The query uses the serial number of the latest pay reply, so no earlier order's number can
    // be asked about.
    queryTicket_ = OrderRequests::query(model.orderSerialNo.value_or(""))
                       .send(
                           &URLDeal::getOrderQueryInfo,
                           [self, undecided](const OrderQueryModel& reply) {
                               if (self->state_ != PayState::confirming) return;
                               switch (outcome::readQueryReply(true, reply.trade_result)) {
                                   case outcome::OrderState::paid:
                                       self->dismissHUDView();
                                       // The toast goes to the key window because the screen is
                                       // about to pop.
                                       toastOnKeyWindow(outcome::paidText);
                                       self->finishAtRoot();
                                       break;
                                   case outcome::OrderState::failed:
                                       self->showHUDWithViewTitle(self->view(), outcome::failedCancellingText);
                                       self->cancelOrder();
                                       break;
                                   case outcome::OrderState::undecided: undecided(); break;
                               }
                           },
                           [undecided](const OrderQueryModel&, const std::string&) { undecided(); },
                           [undecided](const GatewayError&) { undecided(); });
}

void GoPayViewController::startPolling() {
    setState(PayState::polling);
    // The count restarts at 0 for each polling. Cancelling any query still out lets the first tick
    // send at once instead of waiting on that ticket.
    count_ = 0;
    queryTicket_.cancel();
    // The timer was paused since viewDidLoad; resuming it gives a tick at each poll interval.
    if (timer_) timer_->resume();
}

void GoPayViewController::stopPolling() {
    if (timer_) timer_->pause();
    // The query is cancelled only while polling. A stop from viewDidDisappear during confirming
    // leaves the single query to finish.
    if (state_ == PayState::polling) queryTicket_.cancel();
}

void GoPayViewController::pollTimerFired(fnd::Timer&) { queryOrderStatus(); }

void GoPayViewController::queryOrderStatus() {
    // A tick after the polling has ended pauses the timer and sends nothing.
    if (state_ != PayState::polling) {
        if (timer_) timer_->pause();
        return;
    }
    // One query at a time: a tick while one is out waits for it.
    if (queryTicket_.pending()) return;
    // The give-up check comes before the increment. After maxPolls queries have gone out, the next
    // tick that finds none pending ends the polling, tells the person on the key window and pops
    // to the root.
    if (count_ >= outcome::maxPolls) {
        stopPolling();
        toastOnKeyWindow(outcome::pollGaveUpText);
        finishAtRoot();
        return;
    }
    ++count_;
    showHUDWithViewTitle(view(), outcome::pollingText);
    checkOrderStatus();
}

// Only a reply handler is passed. An undecided result leaves the timer running, so the next tick
// asks again.
void GoPayViewController::checkOrderStatus() {
    auto self = sharedAs<GoPayViewController>();
    queryTicket_ = OrderRequests::query(model.orderSerialNo.value_or(""))
                       .send(&URLDeal::getOrderQueryInfo, [self](const OrderQueryModel& reply) {
                           if (self->state_ != PayState::polling) return;
                           switch (outcome::readQueryReply(true, reply.trade_result)) {
                               case outcome::OrderState::paid:
                                   self->stopPolling();
                                   self->dismissHUDView();
                                   // Paid shows the server's own message, if there is one, instead
                                   // of a fixed text.
                                   if (reply.message && !reply.message->empty()) toastOnKeyWindow(*reply.message);
                                   self->finishAtRoot();
                                   break;
                               case outcome::OrderState::failed:
                                   self->stopPolling();
                                   self->showHUDWithViewTitle(self->view(), outcome::failedCancellingText);
                                   self->cancelOrder();
                                   break;
                               case outcome::OrderState::undecided: break;
                           }
                       });
}

void GoPayViewController::cancelOrder() {
    setState(PayState::cancelling);
    auto self = sharedAs<GoPayViewController>();
    // The cancel uses orderNo, while the queries use orderSerialNo. A network error returns to
    // ready with the order left as it was; a refusal ends at the root.
    cancelTicket_ = OrderRequests::cancel(model.orderNo.value_or(""))
                        .send(
                            &URLDeal::getOrderQueryInfo,
                            [self](const OrderQueryModel&) {
                                fnd::log("取消订单成功！");
                                self->dismissHUDView();
                                self->setState(PayState::ready);
                                self->toast(outcome::cancelledText);
                            },
                            [self](const OrderQueryModel&, const std::string&) {
                                fnd::log("取消订单失败");
                                self->dismissHUDView();
                                // The screen leaves at once: the toast goes where it stays seen.
                                toastOnKeyWindow(outcome::cancelRefusedText);
                                self->finishAtRoot();
                            },
                            [self](const GatewayError&) {
                                self->dismissHUDView();
                                self->setState(PayState::ready);
                                self->toast(outcome::cancelNetworkText);
                            });
}

void GoPayViewController::setState(PayState state) {
    state_ = state;
    // The confirm button is enabled in ready alone, and only once the view exists.
    if (payView_) payView_->surePayBtn()->setEnabled(state == PayState::ready);
}

void GoPayViewController::finishAtRoot() {
    // done is set before the pop. Query replies still out then find neither confirming nor polling
    // and are dropped, and the button stays off.
    setState(PayState::done);
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

GoPayViewController::SampleOrder GoPayViewController::createOrder() const {
    // dt_order is the present time as yyyyMMddHHmmss. It is reused as info_order and, after
    // sampleOrderPrefix, as no_order, so two calls in the same second give the same order number.
    // risk_item goes as JSON text.
    const std::string dtOrder = fnd::Dates::format(fnd::now(), "yyyyMMddHHmmss");
    const nlohmann::json riskItem = {{"user_info_dt_register", "20131030122130"}};
    return {
        {"sign_type", "MD5"},
        {"busi_partner", "101001"},
        {"dt_order", dtOrder},
        {"money_order", "0.01"},
        {"no_order", sampleOrderPrefix + dtOrder},
        {"name_goods", "订单名"},
        {"info_order", dtOrder},
        {"valid_order", "10080"},
        {"notify_url", sampleNotifyUrl},
        {"risk_item", riskItem.dump()},
        {"user_id", sampleUserId},
        {"id_no", sampleIdNumber},
        {"acct_name", "测试号"},
    };
}

}  // namespace zt
