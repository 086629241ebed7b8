/*
 * Runs the real-name screen: it loads the supported banks, offers them as radio buttons in a
 * pop-up menu below the bank button, and keeps the chosen bank's name and code. On submit it
 * checks the form, sends it, and after success writes the sent values into the account or the
 * logged-in user. Leaving happens once, by skip or after success, and the delegate then hears
 * closeRealAuthen or commitRealAuten. The bank request holds the screen weakly, the submit request
 * strongly.
 */
#include "signin/realname/RealAuthenViewController.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "signin/realname/BankChooser.h"

namespace zt {
namespace {

// The bank's picture, when its name names one that exists.
gfx::PictureRef bankPicture(const Text& bankName) {
    // A missing name becomes empty, which pictureName refuses, so there is no picture.
    auto name = BankChooser::pictureName(bankName.value_or(""));
    return name ? gfx::Assets::named(*name) : nullptr;
}

}  // namespace

RealAuthenViewController::RealAuthenViewController() = default;

RealAuthenViewController::~RealAuthenViewController() {
    // A menu still showing is dismissed with the screen.
    if (popView_) popView_->dismiss();
}

void RealAuthenViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    // Both bank lists start empty, so the first appearance fetches them.
    bankBtnNames.clear();
    bankMuArray.clear();
    setTitle("实名认证");
    std::weak_ptr<RealAuthenViewController> weak = sharedAs<RealAuthenViewController>();
    skipItem_ = ui::BarButtonItem::withTitle("跳过", ui::BarButtonItemStyle::plain,
                                             fnd::weakCall(weak, &RealAuthenViewController::jumpClick));
    navigationItem()->setRightBarButtonItem(skipItem_);
    initView();
}

void RealAuthenViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // Runs on every appearance; the guard in the request limits it to when no list is held and
    // none is pending.
    getBankCareListWithNetWorkRequest();
}

const std::shared_ptr<RealAuthenView>& RealAuthenViewController::realView() {
    if (!realView_) {
        const gfx::Size screen = ui::Screen::main().size();
        realView_ = ui::View::create<RealAuthenView>(gfx::Rect{0, 0, screen.width, screen.height - 64});
        realView_->realCtr = sharedAs<RealAuthenViewController>();
        realView_->initView();
    }
    return realView_;
}

void RealAuthenViewController::initView() { view()->addSubview(realView()); }

void RealAuthenViewController::showMessage(const std::string& message) {
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(message, std::nullopt, view());
}

void RealAuthenViewController::getBankCareListWithNetWorkRequest() {
    // A refused or failed request leaves the list empty, so the next appearance or menu opening
    // asks again.
    if (!bankMuArray.empty() || bankTicket_.pending()) return;
    // The reply may come after the screen has gone: it then has nobody to tell.
    std::weak_ptr<RealAuthenViewController> weak = sharedAs<RealAuthenViewController>();
    bankTicket_ = GatewayCall(services::querybanklist)
                      .send(&URLDeal::getSupportBandListInfo,
                            fnd::weakCall(weak, &RealAuthenViewController::queryTheSupportBankRequestWithModel));
}

void RealAuthenViewController::queryTheSupportBankRequestWithModel(const SupportBank& model) {
    if (!statusSucceeded(model.status)) return;
    // Records are appended to the held list, which the guard keeps empty until the first success.
    // They are then copied into bankBtnNames, the list the menu is built from.
    for (auto& bank : recordsFromList<SupportBankDetail>(model.banks)) bankMuArray.push_back(std::move(bank));
    getSupportBankListViewWithArray(bankMuArray);
}

void RealAuthenViewController::getSupportBankListViewWithArray(const std::vector<SupportBankDetail>& banks) {
    bankBtnNames = banks;
}

std::vector<std::shared_ptr<QRadioButton>> RealAuthenViewController::bankButtons() const {
    std::vector<std::shared_ptr<QRadioButton>> buttons;
    // bankButtons_ holds weak references; buttons already released are skipped.
    for (const auto& weak : bankButtons_) {
        if (auto b = weak.lock()) buttons.push_back(b);
    }
    return buttons;
}

void RealAuthenViewController::chooseBank() {
    const LayoutScale s = Session::layoutScale();
    const gfx::Size screen = ui::Screen::main().size();
    // Made once and reused for each opening; its content size and offset are reset below.
    if (!scrollView_) scrollView_ = ui::View::create<ui::ScrollView>(gfx::Rect{10 * s.x, 0, 300 * s.x, 240 * s.y});
    // Each opening shows one set of buttons, none selected: those of the last opening go.
    for (const auto& button : bankButtons()) button->removeFromSuperview();
    bankButtons_.clear();
    // Tall enough for every row of two, so 7 banks make 4 rows, 160 at scale 1; each opening
    // starts at the top.
    scrollView_->setContentSize({0, BankChooser::contentHeight(bankBtnNames.size(), s.y)});
    scrollView_->setContentOffset({0, 0});

    if (popView_) popView_->dismiss();
    popView_ = popView::popMenuWithContentView(scrollView_);
    popView_->setDimBackground(true);
    popView_->setArrowPosition(0);

    auto form = realView();
    const auto& chooser = form->chooseBtn();
    const gfx::Point corner = chooser->convertPointTo({0, 0}, form.get());
    // Below the bank button in the form's coordinates. With the button at y 272 and 30 high at
    // scale 1, y = 272 + 60 + 23 = 355. It is 10 in from each screen edge, with its height from
    // the screen height.
    const gfx::Rect rect{10, corner.y + 2 * chooser->height() + 23 * s.y, screen.width - 20,
                         BankChooser::menuHeight(screen.height)};
    popView_->showInRect(rect);

    // With no banks the menu still opens empty, a message is shown, and the list is asked for
    // again.
    if (bankBtnNames.empty()) {
        showMessage("获取银行列表失败！");
        getBankCareListWithNetWorkRequest();
        return;
    }
    auto self = std::static_pointer_cast<QRadioButtonDelegate>(sharedAs<RealAuthenViewController>());
    for (std::size_t i = 0; i < bankBtnNames.size(); ++i) {
        const SupportBankDetail& bank = bankBtnNames[i];
        // All buttons share bankGroup, and this controller, as their delegate, hears the
        // selection.
        auto radio = std::make_shared<QRadioButton>(self, bankGroup);
        radio->setFrame(BankChooser::buttonFrame(i, s.x, s.y));
        if (auto picture = bankPicture(bank.bank_name)) {
            radio->setBackgroundImage(picture, ui::ControlState::normal);
        } else {
            // No picture for this name: the name itself, as text.
            radio->setTitle(bank.bank_name.value_or(""));
            radio->setTitleColor(gfx::Color::black());
            radio->titleLabel()->setFont(gfx::Font::system(13));
        }
        // Ids start at 1, in list order.
        radio->btnId = static_cast<std::int32_t>(i + 1);
        radio->bankName = fnd::Text::toLower(bank.bank_name.value_or(""));
        radio->bankCode = bank.bank_code;
        scrollView_->addSubview(radio);
        bankButtons_.push_back(radio);
    }
}

void RealAuthenViewController::didSelectedRadioButtonGroupId(QRadioButton& radio, const std::string&) {
    // The choice lives in the controller, not the form; commitUserInfo reads it from here.
    bankName = radio.bankName;
    bankCode = radio.bankCode;
    const auto& chooser = realView()->chooseBtn();
    if (auto picture = bankPicture(bankName)) {
        // With a picture the button shows it alone with its title cleared. Otherwise any earlier
        // picture is removed and the name is shown.
        chooser->setTitle(std::string(), ui::ControlState::normal);
        chooser->setImage(picture, ui::ControlState::normal);
        chooser->imageView()->setContentMode(gfx::ContentMode::aspectFit);
    } else {
        chooser->setImage(nullptr, ui::ControlState::normal);
        chooser->setTitle(bankName.value_or(""), ui::ControlState::normal);
    }
    if (popView_) popView_->dismiss();
}

void RealAuthenViewController::jumpClick() {
    // Skipping is ignored while the submit request is pending, since its reply may leave the
    // screen too.
    if (verifyTicket_.pending()) return;
    leave(false);
}

void RealAuthenViewController::leave(bool committed) {
    // Only the first call dismisses; a later skip or success does nothing.
    if (leaving_) return;
    leaving_ = true;
    // The delegate is held weakly; if it is gone when the dismissal finishes, nobody is told.
    std::weak_ptr<RealAuthenDelegate> delegate = delegate_;
    dismissViewController(true, [delegate, committed] {
        auto d = delegate.lock();
        if (!d) return;
        if (committed) {
            d->commitRealAuten();
        } else {
            d->closeRealAuthen();
        }
    });
}

Text RealAuthenViewController::accountUserId() const {
    // The user id of the account given to this screen, otherwise that of the session's user.
    if (account_) return account_->user_id;
    return Session::user().user_id;
}

void RealAuthenViewController::commitUserInfo() {
    // Only one submission at a time, and none once leaving has begun.
    if (verifyTicket_.pending() || leaving_) return;
    const auto& form = realView();
    const RealNameForm::Input input{form->userTextField()->text(), form->idCardTextField()->text(),
                                    form->tiTextField()->text(),   form->emailTextField()->text(),
                                    bankName,                      bankCode,
                                    accountUserId()};
    // The first problem found is shown and nothing is sent.
    if (auto problem = RealNameForm::problem(input)) {
        showMessage(*problem);
        return;
    }
    getImproveUserInformationWithNetWorkRequest();
}

void RealAuthenViewController::setSubmitting(bool submitting) {
    realView()->summitBtn()->setEnabled(!submitting);
    if (skipItem_) skipItem_->setEnabled(!submitting);
}

void RealAuthenViewController::getImproveUserInformationWithNetWorkRequest() {
    const auto& form = realView();
    const RealNameForm::Input input{form->userTextField()->text(), form->idCardTextField()->text(),
                                    form->tiTextField()->text(),   form->emailTextField()->text(),
                                    bankName,                      bankCode,
                                    accountUserId()};
    // The same check again, so this method sends no form with a problem even when called directly;
    // it then returns silently.
    if (RealNameForm::problem(input)) return;
    const RealNameForm::Values sent = RealNameForm::values(input);

    showHUDWithViewTitle(view(), "正在实名认证");
    // Submit and skip stay disabled until a refusal or failure; after success they stay disabled
    // while the screen goes.
    setSubmitting(true);
    GatewayCall call(services::fillfullinfo);
    call
        .value("username", sent.username)
        .value("id_number", sent.id_number)
        .value("card_no", sent.card_no)
        .value("bankcode", sent.bankcode)
        .value("bankname", sent.bankname);
    // E-mail is optional and sent only when not empty.
    if (!sent.email.empty()) call.value("email", sent.email);
    call.value("user_id", sent.user_id);
    call.refusal(Refusal::messageThenDesc, "实名认证失败");

    // The reply is handled also after the screen has gone: the request keeps the screen.
    auto self = sharedAs<RealAuthenViewController>();
    // Each handler closes the HUD first. Success goes on to verified(), and the other two
    // re-enable the form and show a message.
    verifyTicket_ = call.send(
        zt::rawReply,
        [self, sent](const nlohmann::json&) {
            self->dismissHUDView();
            self->verified(sent);
        },
        [self](const nlohmann::json&, const std::string& message) {
            self->dismissHUDView();
            self->setSubmitting(false);
            self->showMessage(message);
        },
        [self](const GatewayError&) {
            self->dismissHUDView();
            self->setSubmitting(false);
            self->showMessage("网络连接失败！");
        });
}

void RealAuthenViewController::verified(const RealNameForm::Values& sent) {
    // Writes the values that were sent, not what the fields hold now, and sets userStatus to "1";
    // an empty e-mail keeps the stored one.
    auto apply = [&sent](LoginModel& user) {
        user.username = sent.username;
        user.userStatus = "1";
        user.idcard = sent.id_number;
        user.card_no = sent.card_no;
        user.bankname = sent.bankname;
        user.bankcode = sent.bankcode;
        if (!sent.email.empty()) user.email = sent.email;
    };
    // A screen given an account edits that account; otherwise the app's login user is edited, and
    // with no app nothing is written.
    if (account_) {
        apply(*account_);
    } else if (auto app = AppDelegate::shared()) {
        app->editLoginUser(apply);
    }
    // Leaves as committed, so the delegate hears commitRealAuten.
    leave(true);
}

}  // namespace zt
