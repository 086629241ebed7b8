/*
 * Builds the complete-profile screen and wires it up. The form sits in a scroll view made by
 * formscroll, and each of the five fields reports its edits to this controller. Keyboard
 * notifications move the scroll view between its resting centre and a lifted position. The upload
 * button and a tap on the form both end editing, and the upload only shows a toast saying nothing
 * is sent from here. Button and tap callbacks reach the controller through a weak pointer.
 */
#include "account/perfect/perfectInformationViewController.h"

#include "common/FormScroll.h"
#include "common/KQActionManager.h"
#include "net/GatewayCall.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

// The form's frame is the screen height less this.
constexpr double navigationBarHeight = 44;
// Lifted by half the keyboard, with no pulling down; back to the top with an animation.
constexpr formscroll::Moves keyboardMoves{.liftDivisor = 2, .pullDown = false, .animatedReturn = true};

}  // namespace

perfectInformationViewController::perfectInformationViewController() = default;

perfectInformationViewController::~perfectInformationViewController() = default;

void perfectInformationViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void perfectInformationViewController::initView() {
    // The shared pointer is handed out as text-field delegate and notification observer, and the
    // weak one is what the button and tap callbacks capture.
    auto self = sharedAs<perfectInformationViewController>();
    std::weak_ptr<perfectInformationViewController> weak = self;
    setTitle("完善个人资料");
    controller = 32;
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    const gfx::Size screen = ui::Screen::main().size();

    perFectView_ = perfectView::initWithFun();
    // On a 568-point screen the form is 524 points high.
    perFectView_->setFrame({0, 0, screen.width, screen.height - navigationBarHeight});
    perFectView_->uploadBtn->addAction(ui::ControlEvent::touchUpInside,
                                       fnd::weakCall(weak, &perfectInformationViewController::uploadwithNetWork));
    // buttonpress1 is the tap callback, which ends editing in the root view.
    scrollview_ = formscroll::make(*root, perFectView_, fnd::weakCall(weak, &perfectInformationViewController::buttonpress1),
                                   false);

    // The fields take the delegate base of the same object.
    const auto delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self);
    for (const auto& field : {perFectView_->userName, perFectView_->idCard, perFectView_->phoneNumber,
                              perFectView_->whereId, perFectView_->emalId}) {
        field->setDelegate(delegate);
        // Every field gets the same tag, so no code here tells them apart by tag.
        field->setTag(0);
    }
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr,
                       &perfectInformationViewController::keyBoardWillShow);
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr,
                       &perfectInformationViewController::keyBoardWillHide);
}

// Both keyboard handlers measure from and return to the screen's centre.
gfx::Point perfectInformationViewController::restingCentre() const { return formscroll::screenCentre(); }

bool perfectInformationViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                                              ui::TextRange,
                                                                                              const std::string&) {
    // Showing the clear button from the first edit on; returning true lets every edit through.
    field.setClearButtonMode(ui::TextFieldViewMode::always);
    return true;
}

void perfectInformationViewController::keyBoardWillShow(const fnd::Notification& note) {
    // keyboardMoves lifts the scroll view by half the keyboard's height.
    formscroll::keyboardWillShow(*scrollview_, restingCentre(), note, keyboardMoves);
}

void perfectInformationViewController::keyBoardWillHide(const fnd::Notification&) {
    formscroll::keyboardWillHide(*scrollview_, restingCentre(), keyboardMoves);
}

void perfectInformationViewController::buttonpress1() { view()->endEditing(true); }

void perfectInformationViewController::uploadwithNetWork() {
    view()->endEditing(true);
    // No title, only the notSent text as detail.
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(std::nullopt, notSent, view());
}

void perfectInformationViewController::dealwithPerfectPeopleInformationWithModel(const Text& status) {
    // statusSucceeded picks the success or failure text as the title, with no detail.
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(
        statusSucceeded(status) ? succeeded : failed, std::nullopt, view());
}

}  // namespace zt
