/*
 * Drives the bank-card pay screen. viewDidLoad builds the PayView, wires its buttons and a
 * background tap through weak calls, listens for keyboard notifications and sets the picture path.
 * Each appearance shows the stored bank picture, then asks the gateway for the supported banks
 * and, when logged in, for the last card. The bank-list reply fills bankMuArray and bankBtnNames,
 * which selectTheBank turns into radio buttons in a pop-up. Picking a bank fills bankName and
 * imageData, and the pay button writes imageData to imagePath. The pay and order-query calls are
 * built here, but their replies are dropped.
 */
#include "support/older/PayViewController.h"

#include "app/ScreenLayout.h"
#include "app/Session.h"
#include "common/KQActionManager.h"
#include "common/popView.h"
#include "net/URLDeal.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "support/older/PayView.h"
#include "support/older/PhonePayRules.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace zt {

namespace {

// What the pay button stores of a picked bank's picture: its PNG form, else its JPEG form at full
// quality; nothing without a picture.
std::vector<std::uint8_t> encodedPicture(const gfx::PictureRef& picture) {
    // Without a picture nothing is encoded, and imageData ends empty.
    if (!picture) return {};
    auto png = picture->encodePNG();
    // An empty PNG encoding counts as failure and falls back to JPEG at full quality.
    return png.empty() ? picture->encodeJPEG(1.0) : png;
}

}  // namespace

PayViewController::PayViewController() = default;

PayViewController::~PayViewController() = default;

std::vector<std::shared_ptr<QRadioButton>> PayViewController::bankButtons() const {
    // bankButtons_ keeps weak references only, so a button freed elsewhere is left out of the
    // returned list.
    std::vector<std::shared_ptr<QRadioButton>> buttons;
    for (const auto& weak : bankButtons_) {
        if (auto button = weak.lock()) buttons.push_back(button);
    }
    return buttons;
}

void PayViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
    auto self = sharedAs<PayViewController>();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Showing and hiding the keyboard moves the whole view; see keyBoardWillShow.
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr, &PayViewController::keyBoardWillShow);
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr, &PayViewController::keyBoardWillHide);
    // The documents folder exists once asked for; the picture's folder is the owner's alone.
    const auto folder = fnd::Paths::documents() / "BankImageFile";
    // EEXIST means an earlier visit made the folder, so only other errors are logged; imagePath is
    // set either way.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        fnd::log("pay: cannot create the bank picture folder: {}", std::strerror(errno));
    }
    imagePath = folder / "bankImage.png";
}

void PayViewController::initView() {
    setTitle("支付");
    view()->setBackgroundColor(gfx::Color::white());
    payView_ = PayView::initWithFun();
    const auto s = screenlayout::scale();
    // Places the form below the navigation bar, replacing the frame at the origin that initWithFun
    // gave it.
    payView_->setFrame(gfx::Rect{0, ui::Screen::navigationBarHeight * s.y, 320 * s.x,
                                 (568 - ui::Screen::navigationBarHeight) * s.y});
    // The actions hold only a weak pointer, so the buttons do not keep the controller alive.
    std::weak_ptr<PayViewController> weak = sharedAs<PayViewController>();
    payView_->payBtn->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &PayViewController::payMoneyWithBank));
    payView_->selectImage->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &PayViewController::selectTheBank));
    view()->addSubview(payView_);
    auto tap = std::make_shared<ui::TapGestureRecognizer>(fnd::weakCall(weak, &PayViewController::hideKeyBoard));
    // Touches still reach the fields and buttons under the tap, so a tap just ends any editing.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
}

void PayViewController::hideKeyBoard() { view()->endEditing(true); }

void PayViewController::keyBoardWillShow(const fnd::Notification& note) {
    const auto screen = screenlayout::screen();
    // With a 568-high screen and a 253 keyboard, the lift is 126, so the centre moves from 284 to
    // 158.
    view()->setCenter({screen.width / 2, screen.height / 2 - phonepay::keyboardLift(ui::Keyboard::endHeight(note))});
}

void PayViewController::keyBoardWillHide(const fnd::Notification&) {
    const auto screen = screenlayout::screen();
    // Puts the centre back at the screen's middle, undoing any lift.
    view()->setCenter({screen.width / 2, screen.height / 2});
}

void PayViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // The stored picture shows at once; a last-card reply that arrives later replaces it with its
    // own bank's picture.
    showStoredBankPicture();
    getQueryTheBankSupportListWithNetWorkRequest();
    getTheLatestPayInformation();
}

void PayViewController::showBankPicture(const gfx::PictureRef& picture, bool highlightedToo) {
    const auto& button = payView_->selectImage;
    // Clearing the title colour hides "选择银行" so only the picture shows; the highlighted picture is
    // set only for a fresh pick.
    button->setTitleColor(gfx::Color::clear(), ui::ControlState::normal);
    button->setTitleColor(gfx::Color::clear(), ui::ControlState::highlighted);
    button->setBackgroundImage(picture, ui::ControlState::normal);
    if (highlightedToo) button->setBackgroundImage(picture, ui::ControlState::highlighted);
}

void PayViewController::showStoredBankPicture() {
    // Read at scale 2.0; a missing or unreadable file leaves the title visible over the default
    // picture.
    if (auto stored = gfx::Picture::fromFile(imagePath.string(), 2.0)) {
        showBankPicture(stored, false);
    } else {
        payView_->selectImage->setBackgroundImage(gfx::Assets::named(defaultPicture), ui::ControlState::normal);
    }
}

void PayViewController::getTheLatestPayInformation() {
    // The user's own card only: logged out there is nobody to ask for.
    if (!Session::loggedIn() || Session::userId().empty()) return;
    std::weak_ptr<PayViewController> weak = sharedAs<PayViewController>();
    // Each appearance stores the new call's ticket here in place of the previous one.
    lastPayTicket_ = phonepay::lastPayCall(Session::userId())
                         .send(&URLDeal::getUserNewPayInformationInfo,
                               fnd::weakCall(weak, &PayViewController::newPayinformationNetWorkRequestWithModel));
}

void PayViewController::newPayinformationNetWorkRequestWithModel(const UserLastPayModel& reply) {
    // This older service answers "success" in lower case, and only that counts.
    if (reply.status != lastPaySucceeded) return;
    // A missing card number shows as empty text, and the bank picture is looked up by the reply's
    // short bank name.
    payView_->numberText->setText(reply.last_bank_card.value_or(""));
    const auto& button = payView_->selectImage;
    button->setTitleColor(gfx::Color::clear(), ui::ControlState::normal);
    button->setTitleColor(gfx::Color::clear(), ui::ControlState::highlighted);
    // Only the normal state gets the picture, as with the stored one.
    button->setBackgroundImage(gfx::Assets::named(reply.last_bank_short.value_or("")), ui::ControlState::normal);
}

void PayViewController::getQueryTheBankSupportListWithNetWorkRequest() {
    std::weak_ptr<PayViewController> weak = sharedAs<PayViewController>();
    bankTicket_ = phonepay::bankListCall().send(
        &URLDeal::getBandListInfo, fnd::weakCall(weak, &PayViewController::queryTheBankNetWorkRequestWithModel));
}

void PayViewController::queryTheBankNetWorkRequestWithModel(const BandSportModel& reply) {
    // The old list is cleared first; an empty reply then returns early, leaving bankBtnNames as
    // the previous reply set them.
    bankMuArray.clear();
    auto banks = phonepay::banksOf(reply);
    if (banks.empty()) return;
    bankMuArray = std::move(banks);
    getBankListViewWithArray(bankMuArray);
}

void PayViewController::getBankListViewWithArray(const std::vector<bankObj>& banks) {
    bankBtnNames.clear();
    // Each bank keeps its place, with an empty name if it has no code, so index i still matches
    // bankMuArray[i].
    for (const bankObj& bank : banks) bankBtnNames.push_back(bank.bank_code.value_or(""));
}

void PayViewController::selectTheBank() {
    const auto s = screenlayout::scale();
    const auto screen = screenlayout::screen();
    // The scroll view is made once and reused at every opening.
    if (!scrollView_) scrollView_ = ui::View::create<ui::ScrollView>(gfx::Rect{10 * s.x, 0, 300 * s.x, 240 * s.y});
    // The buttons of an earlier opening go first: stacked under the new ones they would stay in
    // the radio group, and a bank no longer listed would stay on show.
    for (const auto& button : bankButtons()) button->removeFromSuperview();
    bankButtons_.clear();
    scrollView_->setContentSize({0, screen.width});

    // Each opening makes a new pop-up; menu_ only watches it weakly, and a pick dismisses it
    // through menu_.
    auto menu = popView::popMenuWithContentView(scrollView_);
    menu->setDimBackground(true);
    menu->setArrowPosition(0);
    menu_ = menu;
    fnd::log("{}", bankBtnNames.size());
    // The pop-up shows even with no banks, and the message then appears over the screen.
    menu->showInRect(phonepay::popupRect(screen));

    if (bankBtnNames.empty()) {
        KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(noBanksText, std::nullopt, view());
        return;
    }
    // The controller is each button's delegate, so picks arrive at didSelectedRadioButtonGroupId.
    auto self = std::static_pointer_cast<QRadioButtonDelegate>(sharedAs<PayViewController>());
    for (std::size_t i = 0; i < bankBtnNames.size(); ++i) {
        const std::string& code = bankBtnNames[i];
        auto radio = std::make_shared<QRadioButton>(self, bankGroup);
        // Index 3 lands in column 1, row 1: 160 by 40 design points from the scroll view's origin
        // before scaling.
        radio->setFrame(phonepay::bankButtonFrame(i, s));
        radio->setBackgroundImage(gfx::Assets::named(code), ui::ControlState::normal);
        // btnId counts from 1, one more than the index.
        radio->btnId = static_cast<std::int32_t>(i + 1);
        radio->bankName = code;
        scrollView_->addSubview(radio);
        bankButtons_.push_back(radio);
    }
}

void PayViewController::didSelectedRadioButtonGroupId(QRadioButton& radio, const std::string&) {
    // A button without a name gives an empty bankName.
    bankName = radio.bankName.value_or("");
    // The code comes from the gateway: only the assets' lookup, which refuses a name that would
    // leave their folder, turns it into a picture.
    const auto picture = gfx::Assets::named(bankName);
    showBankPicture(picture, true);
    // Encoded now and kept in memory; nothing is written until the pay button.
    imageData = encodedPicture(picture);
    // The pop-up is dismissed only if it still exists.
    if (auto shown = menu_.lock()) shown->dismiss();
}

void PayViewController::payMoneyWithBank() {
    // Whole or not at all, and for the owner only: a failed write keeps the picture stored before.
    const std::string_view bytes(reinterpret_cast<const char*>(imageData.data()), imageData.size());
    fnd::writeFileAtomically(imagePath, bytes, {.mode = 0600});
}

void PayViewController::getPayWithNetWorkRequest() {
    std::weak_ptr<PayViewController> weak = sharedAs<PayViewController>();
    // Built with empty fields; the reply handler below drops whatever comes back.
    payTicket_ = phonepay::payCall({}).send(&URLDeal::getPayInfo,
                                            fnd::weakCall(weak, &PayViewController::payNetWorkRequestWithModel));
}

// The reply is accepted and dropped.
void PayViewController::payNetWorkRequestWithModel(const PayModel&) {}

void PayViewController::getOrderQueryInterfaceWithNetWorkRequest() {
    std::weak_ptr<PayViewController> weak = sharedAs<PayViewController>();
    // Built with empty order number and details; the reply is dropped as well.
    queryTicket_ = phonepay::orderQueryCall({}, {}).send(
        &URLDeal::getOrderQueryInfo, fnd::weakCall(weak, &PayViewController::orderQueryInterfaceWithModel));
}

void PayViewController::orderQueryInterfaceWithModel(const OrderQueryModel&) {}

}  // namespace zt
