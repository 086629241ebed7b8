/*
 * Drives the older password form. viewDidLoad builds the form inside a form scroll view and
 * subscribes to the keyboard's show and hide notifications. The controller is the delegate of all
 * three fields: it judges each keystroke with OldPasswordCheck and toasts any warning over the
 * scroll view. Submit runs only the final checks. initView must run before any keyboard or toast
 * handler, since those use the scroll view and toast object it creates.
 */
#include "account/oldpassword/changePwdViewController.h"

#include "account/oldpassword/OldPasswordCheck.h"
#include "common/FormScroll.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

// Taken off the screen height for the form's frame. The form also starts 10 above the scroll
// view's top.
constexpr double navigationBarHeight = 44;
// Lifted by half the keyboard, with no pulling down; back to the top with an animation.
constexpr formscroll::Moves keyboardMoves{.liftDivisor = 2, .pullDown = false, .animatedReturn = true};

}  // namespace

changePwdViewController::changePwdViewController() = default;

changePwdViewController::~changePwdViewController() = default;

void changePwdViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
    auto self = sharedAs<changePwdViewController>();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr, &changePwdViewController::keyBoardWillShow);
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr, &changePwdViewController::keyBoardWillHide);
}

void changePwdViewController::initView() {
    auto self = sharedAs<changePwdViewController>();
    std::weak_ptr<changePwdViewController> weak = self;
    setTitle("修改密码");
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());

    // The form is built only on the first call; later calls reuse it and only reset its frame.
    if (!pwdView_) pwdView_ = changPwdView::initWithFun();
    const gfx::Size screen = ui::Screen::main().size();
    pwdView_->setFrame({0, -10, screen.width, screen.height - navigationBarHeight});
    // The callback ends editing. It reaches the controller through a weak pointer, so the scroll
    // view does not keep the controller alive.
    scrollView_ = formscroll::make(*root, pwdView_, fnd::weakCall(weak, &changePwdViewController::buttonpress1), false);

    const auto delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self);
    const std::shared_ptr<ui::TextField> fields[] = {pwdView_->beforePwd, pwdView_->afterPwd, pwdView_->afterAgeanPwd};
    // Fields and tags are paired by position. The tag alone tells OldPasswordCheck::edit which
    // rule to apply, so both arrays must keep the same order.
    const int tags[] = {OldPasswordCheck::oldTag, OldPasswordCheck::newTag, OldPasswordCheck::repeatTag};
    for (int i = 0; i < 3; ++i) {
        fields[i]->setDelegate(delegate);
        fields[i]->setTag(tags[i]);
    }
    pwdView_->uploadBtn->addAction(ui::ControlEvent::touchUpInside,
                                   fnd::weakCall(weak, &changePwdViewController::modifyThePasswordWithBtn));
    if (!kqManager_) kqManager_ = std::make_unique<KQActionManager>();
}

gfx::Point changePwdViewController::restingCentre() const { return formscroll::screenCentre(); }

void changePwdViewController::showMessage(const std::string& message) {
    kqManager_->showAndHideHUDWithTitleDetailTextInView(std::nullopt, message, scrollView_);
}

bool changePwdViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                                     ui::TextRange range,
                                                                                     const std::string& replacement) {
    // The proposed text is built first because the range is given in UTF-16 units, as the checks
    // count.
    const std::string next = fnd::Text::replaceUtf16(field.text(), range.location, range.length, replacement);
    // The repeat is compared with the new field's present text only while the repeat is edited.
    // Changing the new password afterwards does not re-check a repeat already typed.
    const OldPasswordCheck::Edit edit = OldPasswordCheck::edit(field.tag(), next, pwdView_->afterPwd->text());
    if (!edit.accepted) return false;
    // The clear button appears only for an accepted keystroke.
    field.setClearButtonMode(ui::TextFieldViewMode::always);
    if (edit.warning) showMessage(*edit.warning);
    // A matching repeat is only logged; nothing shows on screen.
    if (edit.matches) fnd::log("正确");
    return true;
}

// Reads the three fields' present text and toasts only the first failing check.
void changePwdViewController::modifyThePasswordWithBtn() {
    if (auto problem = OldPasswordCheck::submit(pwdView_->beforePwd->text(), pwdView_->afterPwd->text(),
                                                pwdView_->afterAgeanPwd->text())) {
        showMessage(*problem);
    }
}

void changePwdViewController::buttonpress1() { view()->endEditing(true); }

void changePwdViewController::keyBoardWillShow(const fnd::Notification& note) {
    // Both handlers work from the same resting centre, the screen centre. Per keyboardMoves,
    // showing lifts by half the keyboard and hiding animates back.
    formscroll::keyboardWillShow(*scrollView_, restingCentre(), note, keyboardMoves);
}

void changePwdViewController::keyBoardWillHide(const fnd::Notification&) {
    formscroll::keyboardWillHide(*scrollView_, restingCentre(), keyboardMoves);
}

}  // namespace zt
