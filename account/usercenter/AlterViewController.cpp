/*
 * Runs the profile field editor. viewDidLoad adds a "保存" button, weakly bound to saveClick, and
 * the lazily built text view. Every appearance resets the title and text from altitle and content.
 * saveClick is reached from the button or the return key. It ignores presses while ticket_ is
 * pending, toasts AlterField's problem if there is one, and otherwise sends the request. The reply
 * callbacks hold the controller strongly, and each one re-enables saving before it leaves or
 * toasts.
 */
#include "account/usercenter/AlterViewController.h"

#include "account/mine/MineLayout.h"
#include "account/usercenter/AlterField.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace zt {

AlterViewController::AlterViewController() = default;

AlterViewController::~AlterViewController() = default;

void AlterViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    // The button holds the controller weakly, so the navigation item does not keep the editor
    // alive.
    std::weak_ptr<AlterViewController> weak = sharedAs<AlterViewController>();
    saveItem_ = ui::BarButtonItem::withTitle("保存", ui::BarButtonItemStyle::plain,
                                             fnd::weakCall(weak, &AlterViewController::saveClick));
    navigationItem()->setRightBarButtonItem(saveItem_);
    view()->addSubview(inputTextView());
}

void AlterViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // Reloading content on every appearance discards text that was typed before the editor went
    // out of view.
    initData();
}

void AlterViewController::initData() {
    setTitle(altitle);
    inputTextView()->setText(content);
}

// Built on first use with this controller as its delegate, then returned unchanged on every later
// call.
const std::shared_ptr<ui::TextView>& AlterViewController::inputTextView() {
    if (!inputTextView_) {
        const auto s = minelayout::scale();
        inputTextView_ =
            ui::View::create<ui::TextView>(gfx::Rect{20, 20, minelayout::screen().width - 40, 200 * s.y});
        inputTextView_->setCornerRadius(10);
        inputTextView_->setBorderWidth(1);
        inputTextView_->setBorderColor(gfx::Color::lightGray());
        inputTextView_->setReturnKeyType(ui::ReturnKeyType::done);
        inputTextView_->setTextViewDelegate(
            std::static_pointer_cast<ui::TextViewDelegate>(sharedAs<AlterViewController>()));
    }
    return inputTextView_;
}

bool AlterViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange,
                                                                         const std::string& text) {
    // Only a replacement that is exactly "\n" is caught. Pasted text that contains a line break
    // goes in as typed.
    if (text != "\n") return true;
    // The return key saves; no line break enters the value.
    textView.resignFirstResponder();
    saveClick();
    return false;
}

void AlterViewController::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    // Touching outside the box ends editing and hides the keyboard.
    inputTextView()->resignFirstResponder();
    ZQViewController::touchesBegan(touches, event);
}

void AlterViewController::setSaving(bool saving) {
    // Before viewDidLoad there is no button, so there is nothing to disable.
    if (saveItem_) saveItem_->setEnabled(!saving);
}

void AlterViewController::saveClick() {
    // A press while a request is pending does nothing.
    if (ticket_.pending()) return;
    if (auto problem = AlterField::problem(altitle, inputTextView()->text())) {
        toast(*problem);
        return;
    }
    getImproveUserInformationWithNetWorkRequest();
}

void AlterViewController::getImproveUserInformationWithNetWorkRequest() {
    const auto field = AlterField::fieldName(altitle);
    // A title with no field name is logged and sends nothing. A pending request returns silently,
    // which covers a direct call that skips saveClick.
    if (!field || ticket_.pending()) {
        if (!field) fnd::log("field editor: nothing is sent for the title \"{}\"", altitle);
        return;
    }
    // The user id is read at send time, not when the editor opened.
    const std::string userId = Session::userId();
    setSaving(true);
    // The callbacks hold the controller strongly, so it stays alive until the reply even after the
    // user backs out.
    auto self = sharedAs<AlterViewController>();
    ticket_ = GatewayCall(services::fillfullinfo)
                  .value(*field, AlterField::value(inputTextView()->text()))
                  .value("user_id", userId)
                  .refusal(Refusal::messageThenDesc)
                  .send(
                      &URLDeal::alterModelWithJson,
                      [self](const AlterPasswordModel&) {
                          self->setSaving(false);
                          // Only the editor leaves: one already popped takes nobody with it.
                          self->popIfOnTop();
                          // The editor is leaving, so the toast goes to the key window and shows
                          // over the screen beneath.
                          toastOnKeyWindow(succeeded);
                      },
                      [self](const AlterPasswordModel&, const std::string& message) {
                          self->setSaving(false);
                          // A refusal shows the reply's message and keeps the editor open with the
                          // text as typed.
                          self->toast(message);
                      },
                      [self](const GatewayError&) {
                          self->setSaving(false);
                          self->toast(networkFailure);
                      });
}

}  // namespace zt
