/*
 * Runs the launch form screen. It makes the form view lazily, refills the name and validity line
 * from model_ each time the screen appears, and puts a done item on the bar that runs commitCrowd.
 * commitCrowd checks the typed fields and the login. startUpCrowdNetWork then builds the request
 * values from the model, the user and the business id, and sends them. The pending ticket_ is the
 * only submitting state, and the done item's enabled flag follows it. The date buttons go through
 * chosseTime to a DatePicker made once, whose callback writes the pick into the start or end
 * field.
 */
#include "projects/launch/StartUpCrowdViewController.h"
#include "net/FirmSettings.h"

#include "app/AppDelegate.h"
#include "app/Gates.h"
#include "app/Session.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "projects/launch/LaunchForm.h"
#include "projects/launch/StartUpCrowdView.h"

#include <fmt/format.h>

namespace zt {

StartUpCrowdViewController::StartUpCrowdViewController() = default;

StartUpCrowdViewController::~StartUpCrowdViewController() {
    // The controller owns the date panel but never adds it to its own view, so it takes the panel
    // off explicitly when the controller goes.
    if (datePicker_) datePicker_->removeFromSuperview();
}

const std::shared_ptr<StartUpCrowdView>& StartUpCrowdViewController::startView() {
    // Made once and cached, so initData, commitCrowd and the date callback all read and write the
    // same fields the user typed into.
    if (!startView_) {
        const gfx::Size screen = ui::Screen::main().size();
        // The frame starts at 0,0 and is 64 points shorter than the screen; for example, a screen
        // 568 high gives a form 504 high. The view is also given the controller itself.
        startView_ = StartUpCrowdView::make(gfx::Rect{0, 0, screen.width, screen.height - 64},
                                            sharedAs<StartUpCrowdViewController>());
    }
    return startView_;
}

void StartUpCrowdViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    // The title goes on the navigation bar.
    setTitle("发起众筹");
    view()->addSubview(startView());
}

void StartUpCrowdViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // A weak pointer keeps the bar item from holding the controller alive.
    std::weak_ptr<StartUpCrowdViewController> weak = sharedAs<StartUpCrowdViewController>();
    // A new done item is made on every appearance and replaces the last one. Its enabled flag
    // starts from isSubmitting, so a request still pending from an earlier appearance keeps it
    // disabled.
    doneItem_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::done,
                                                  fnd::weakCall(weak, &StartUpCrowdViewController::commitCrowd));
    doneItem_->setEnabled(!isSubmitting());
    navigationItem()->setRightBarButtonItem(doneItem_);
    // Runs on every appearance, so a setModel between appearances shows the next time.
    initData();
}

void StartUpCrowdViewController::viewWillDisappear(bool animated) {
    ZQViewController::viewWillDisappear(animated);
    // The panel slides away but is kept, and the next chosseTime reuses it.
    if (datePicker_) datePicker_->disappear();
}

void StartUpCrowdViewController::initData() {
    const auto& form = startView();
    // Missing model values show as empty text; for example, a missing expiry date leaves the line
    // ending in "~".
    form->title()->setText(model_.name.value_or(""));
    form->warnLabel()->setText(
        fmt::format("商品有效期：{}~{}", model_.createDate.value_or(""), model_.expiryDate.value_or("")));
}

// Only keeps the done item in step; the real state is ticket_.pending(). Before the first
// viewWillAppear doneItem_ is null and nothing happens.
void StartUpCrowdViewController::setSubmitting(bool submitting) {
    if (doneItem_) doneItem_->setEnabled(!submitting);
}

void StartUpCrowdViewController::commitCrowd() {
    // A second press while a request is pending does nothing.
    if (isSubmitting()) return;
    const auto& form = startView();
    const LaunchForm::Input input{form->inputTitle()->text(), form->startText()->text(), form->endText()->text(),
                                  form->everyText()->text()};
    // The message is the first failing check's; once it is toasted, nothing is sent and the fields
    // stay as typed.
    if (auto message = LaunchForm::emptyFieldMessage(input)) {
        toast(*message);
        return;
    }
    if (!Gates::isLoggedIn()) {
        // The project is launched in the user's name: log in first, then the same press goes on.
        Gates::requireLogin(sharedAs<StartUpCrowdViewController>(), &StartUpCrowdViewController::commitCrowd);
        return;
    }
    startUpCrowdNetWork();
}

void StartUpCrowdViewController::startUpCrowdNetWork() {
    // Checked again because this method is public and is also reached after the login gate.
    if (isSubmitting()) return;
    const auto& form = startView();
    const LaunchForm::Input input{form->inputTitle()->text(), form->startText()->text(), form->endText()->text(),
                                  form->everyText()->text()};
    const Text userId = Session::user().user_id;
    // No value comes back when the product lacks one of the values sent; then the user gets a
    // toast and no request goes out.
    const auto values = LaunchForm::values(model_, userId, zt::FirmSettings::current().businessId, input);
    if (!values) {
        toast(LaunchForm::missingProductMessage);
        return;
    }

    // The progress box goes up before sending, and each of the three reply handlers takes it down.
    showHUDWithViewTitle(view(), submittingTitle);
    GatewayCall call(services::chipadd);
    call.refusal(Refusal::messageThenDesc);
    for (const auto& [name, value] : *values) call.value(name, value);

    // The reply is handled also after the screen has gone: the request keeps the screen.
    auto self = sharedAs<StartUpCrowdViewController>();
    // ticket_ holds the pending request, and isSubmitting reads it to block further presses.
    ticket_ = call.send(
        zt::rawReply,
        [self](const nlohmann::json&) {
            self->dismissHUDView();
            // Re-enables the done item so a further launch can be sent.
            self->setSubmitting(false);
            // Over the window, so that it stays while the screen goes.
            toastOnKeyWindow(successMessage);
            // Back to the product, unless the user has left the form already: a pop then would
            // take the product's screen off as well.
            self->popIfOnTop();
        },
        [self](const nlohmann::json&, const std::string& message) {
            self->dismissHUDView();
            self->setSubmitting(false);
            // A refusal toasts the reply's message and leaves the form as typed, so the user can
            // correct it and press again.
            self->toast(message);
        },
        [self](const GatewayError&) {
            self->dismissHUDView();
            self->setSubmitting(false);
            self->toast(failureMessage);
        });
    // Disables the done item while the ticket is pending, so presses are stopped both by the item
    // and by the isSubmitting checks.
    setSubmitting(ticket_.pending());
}

void StartUpCrowdViewController::chosseTime(ui::Button& button) {
    // The panel is made on the first press only; its delegate is this controller and it picks
    // dates without time.
    if (!datePicker_) {
        datePicker_ = ui::View::create<DatePicker>();
        datePicker_->dateDelegate = sharedAs<StartUpCrowdViewController>();
        datePicker_->datePickerMode = ui::DatePickerMode::date;
    }
    // The button's tag goes along as text and comes back as data in didSelectDateFromData, which
    // uses it to choose the field.
    datePicker_->showFromData(std::to_string(button.tag()));
}

void StartUpCrowdViewController::didSelectDateFromData(double date, const std::string& data) {
    const std::string text = fnd::Dates::format(date, "yyyy-MM-dd");
    const auto& form = startView();
    // Only the start tag writes the start field; any other tag writes the end field.
    if (data == std::to_string(StartUpCrowdView::startTag)) {
        form->startText()->setText(text);
    } else {
        form->endText()->setText(text);
    }
}

// Cancelling leaves both date fields as they were.
void StartUpCrowdViewController::selectDateCancel() {}

}  // namespace zt
