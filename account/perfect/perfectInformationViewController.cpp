#include "account/perfect/perfectInformationViewController.h"

#include "common/KQActionManager.h"
#include "net/GatewayCall.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace zt {
namespace {

constexpr double navigationBarHeight = 44;

}  // namespace

perfectInformationViewController::perfectInformationViewController() = default;

perfectInformationViewController::~perfectInformationViewController() = default;

void perfectInformationViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void perfectInformationViewController::initView() {
    auto self = sharedAs<perfectInformationViewController>();
    std::weak_ptr<perfectInformationViewController> weak = self;
    setTitle("完善个人资料");
    controller = 32;
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    const gfx::Size screen = ui::Screen::main().size();

    scrollview_ = ui::View::create<ui::ScrollView>(root->bounds());
    scrollview_->setContentSize({0, 1.5 * screen.height});
    root->addSubview(scrollview_);

    perFectView_ = perfectView::initWithFun();
    perFectView_->setFrame({0, 0, screen.width, screen.height - navigationBarHeight});
    perFectView_->uploadBtn->addAction(ui::ControlEvent::touchUpInside,
                                       fnd::weakCall(weak, &perfectInformationViewController::uploadwithNetWork));
    scrollview_->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        [weak](ui::TapGestureRecognizer&) {
            if (auto s = weak.lock()) s->buttonpress1();
        }));
    scrollview_->addSubview(perFectView_);
    scrollview_->setShowsVerticalScrollIndicator(false);
    scrollview_->setScrollEnabled(false);

    const auto delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self);
    for (const auto& field : {perFectView_->userName, perFectView_->idCard, perFectView_->phoneNumber,
                              perFectView_->whereId, perFectView_->emalId}) {
        field->setDelegate(delegate);
        field->setTag(0);
    }
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr,
                       &perfectInformationViewController::keyBoardWillShow);
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr,
                       &perfectInformationViewController::keyBoardWillHide);
}

gfx::Point perfectInformationViewController::restingCentre() const {
    const gfx::Size screen = ui::Screen::main().size();
    return {screen.width / 2, screen.height / 2};
}

bool perfectInformationViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                                              ui::TextRange,
                                                                                              const std::string&) {
    field.setClearButtonMode(ui::TextFieldViewMode::always);
    return true;
}

void perfectInformationViewController::keyBoardWillShow(const fnd::Notification& note) {
    scrollview_->setScrollEnabled(true);
    const int half = static_cast<int>(ui::Keyboard::endHeight(note)) / 2;
    const gfx::Point centre = restingCentre();
    scrollview_->setCenter({centre.x, centre.y - half});
}

void perfectInformationViewController::keyBoardWillHide(const fnd::Notification&) {
    scrollview_->setContentOffset({0, 0}, true);
    scrollview_->setCenter(restingCentre());
    scrollview_->setScrollEnabled(false);
}

void perfectInformationViewController::buttonpress1() { view()->endEditing(true); }

void perfectInformationViewController::uploadwithNetWork() {
    view()->endEditing(true);
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(std::nullopt, notSent, view());
}

void perfectInformationViewController::dealwithPerfectPeopleInformationWithModel(const Text& status) {
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(
        statusSucceeded(status) ? succeeded : failed, std::nullopt, view());
}

}  // namespace zt
