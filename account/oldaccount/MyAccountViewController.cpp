/*
 * Runs the older account screen. On load it puts the MyAccountView from initWithFun into a scroll
 * view with scrolling turned off, wires the calculate and withdraw buttons, adds a background tap
 * that ends editing, and observes keyboard show and hide so formscroll can shift the scroll view
 * around the screen centre and bring it back. Calculate passes the three fields' texts to
 * EarningsCalculator and either shows both results or clears them. The account request sends the
 * logged-in user's id and stores the model from either reply handler in account.
 */
#include "account/oldaccount/MyAccountViewController.h"

#include "account/oldaccount/EarningsCalculator.h"
#include "app/Session.h"
#include "common/FormScroll.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace zt {
namespace {

// Taken off the screen height for the account view's frame: a 480-point screen gives 436.
constexpr double navigationBarHeight = 44;
// Lifted by the whole keyboard, with no pulling down.
constexpr formscroll::Moves keyboardMoves{.liftDivisor = 1, .pullDown = false, .animatedReturn = false};

}  // namespace

MyAccountViewController::MyAccountViewController() = default;

MyAccountViewController::~MyAccountViewController() = default;

void MyAccountViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void MyAccountViewController::initView() {
    // The strong pointer registers the observers; buttons and the tap recogniser get only the weak
    // one, so they do not keep the controller alive.
    auto self = sharedAs<MyAccountViewController>();
    std::weak_ptr<MyAccountViewController> weak = self;
    setTitle("我的账户");
    controller = 8;
    auto root = view();
    const gfx::Size screen = ui::Screen::main().size();
    // Guarded so a second call reuses both views; the button actions, tap recogniser and observers
    // further down are added on each call.
    if (!scrollerView_) {
        scrollerView_ = ui::View::create<ui::ScrollView>(root->bounds());
        root->addSubview(scrollerView_);
    }
    if (!accountView_) {
        accountView_ = MyAccountView::initWithFun();
        accountView_->setFrame({0, 0, screen.width, screen.height - navigationBarHeight});
    }
    accountView_->calculateBtn->addAction(ui::ControlEvent::touchUpInside,
                                          fnd::weakCall(weak, &MyAccountViewController::calculateBtnAction));
    accountView_->getMoneyBtn->addAction(ui::ControlEvent::touchUpInside,
                                         fnd::weakCall(weak, &MyAccountViewController::WithdrawalsAction));
    root->setBackgroundColor(gfx::Color::white());
    scrollerView_->addSubview(accountView_);
    scrollerView_->setScrollEnabled(false);
    // The content is one and a half screens tall (667 gives 1000.5) while user scrolling is off.
    scrollerView_->setContentSize({0, 1.5 * screen.height});

    auto tap = ui::GestureRecognizer::make<ui::TapGestureRecognizer>([weak](ui::TapGestureRecognizer&) {
        if (auto s = weak.lock()) s->keyBoardWillHide();
    });
    // With cancelling off, the background tap does not cancel touches to the buttons and fields
    // beneath it.
    tap->setCancelsTouchesInView(false);
    root->addGestureRecognizer(tap);

    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr, &MyAccountViewController::keyBoardWillShow);
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr, &MyAccountViewController::keyboardWillHideNote);
    // Created once; showMessage uses it to show its message over the scroll view.
    if (!kqManager_) kqManager_ = std::make_unique<KQActionManager>();
}

gfx::Point MyAccountViewController::restingCentre() const { return formscroll::screenCentre(); }

void MyAccountViewController::showMessage(const std::string& message) {
    kqManager_->showAndHideHUDWithTitleDetailTextInView(std::nullopt, message, scrollerView_);
}

void MyAccountViewController::calculateBtnAction() {
    const auto& v = *accountView_;
    // Raw field texts are passed as they are; empty or non-numeric fields count as 0 in the
    // calculator.
    const auto result = EarningsCalculator::calculate(v.moeyText->text(), v.monthText->text(), v.getText->text());
    if (!result) {
        // Beyond what an amount of money holds: no figure rather than a wrong one, and none left
        // beside fields it was not computed from.
        v.monthGetMoney->setText("");
        v.allMoneyGetLabel->setText("");
        return;
    }
    v.monthGetMoney->setText(EarningsCalculator::shown(result->monthly));
    // The six-decimal total, empty when it could not be computed at that precision.
    fnd::log("{}", result->totalLogged);
    v.allMoneyGetLabel->setText(EarningsCalculator::shown(result->total));
}

void MyAccountViewController::WithdrawalsAction() { showMessage(cannotWithdraw); }

void MyAccountViewController::keyBoardWillShow(const fnd::Notification& note) {
    formscroll::keyboardWillShow(*scrollerView_, restingCentre(), note, keyboardMoves);
}

void MyAccountViewController::keyBoardWillHide() {
    // Ends editing on the whole view after moving the scroll view back, so the keyboard goes away
    // however this was reached.
    formscroll::keyboardWillHide(*scrollerView_, restingCentre(), keyboardMoves);
    view()->endEditing(true);
}

bool MyAccountViewController::myAccountWithNetWorkRequest() {
    const auto userId = Session::userId();
    // Sends nothing and returns false when not logged in or the stored id is empty.
    if (!Session::loggedIn() || userId.empty()) return false;
    auto self = sharedAs<MyAccountViewController>();
    // The reply handlers hold a strong reference to the controller, and ticket_ holds the call;
    // errors are ignored and leave account unchanged.
    ticket_ = GatewayCall(services::phoneMyaccount)
                  .value("user_id", userId)
                  .send(
                      &URLDeal::getMyAccountInfo, [self](const MyAccountModel& reply) { self->myAccountWithModel(reply); },
                      [self](const MyAccountModel& reply, const std::string&) { self->myAccountWithModel(reply); },
                      [](const GatewayError&) {});
    return true;
}

// Both reply paths end here, so account holds the most recent model received.
void MyAccountViewController::myAccountWithModel(const MyAccountModel& model) { account = model; }

}  // namespace zt
