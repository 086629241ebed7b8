/*
 * Shows the password form and sends its change. The form's submit reaches
 * getAlterPasswordwithRequestNetWork(), which checks the two new entries, shows a progress view,
 * disables the button, and sends the old and new passwords with the user id. On success, the new
 * password is stored only if the same user is still logged in; the screen then announces success
 * and leaves. A refusal or network failure re-enables the button and shows a message. The pending
 * ticket stops a second submit while one is in flight.
 */
#include "account/password/AlterPasswordViewController.h"

#include "account/mine/MineLayout.h"
#include "account/password/PasswordChange.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"

namespace zt {

AlterPasswordViewController::AlterPasswordViewController() = default;

AlterPasswordViewController::~AlterPasswordViewController() = default;

void AlterPasswordViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("修改密码");
    view()->addSubview(alterView());
}

const std::shared_ptr<AlterPasswordView>& AlterPasswordViewController::alterView() {
    if (!alterView_) {
        const gfx::Size screen = minelayout::screen();
        // Leaves 64 points for the status and navigation bars at the top.
        alterView_ = ui::View::create<AlterPasswordView>(gfx::Rect{0, 0, screen.width, screen.height - 64});
        // Set before initView(), so the submit button can reach the controller. The view keeps it
        // only weakly.
        alterView_->alterCtr = sharedAs<AlterPasswordViewController>();
        alterView_->initView();
    }
    return alterView_;
}

void AlterPasswordViewController::setSending(bool sending) { alterView()->summitBtn()->setEnabled(!sending); }

void AlterPasswordViewController::getAlterPasswordwithRequestNetWork() {
    // Ignores a submit while a request is still waiting, in addition to the disabled button.
    if (ticket_.pending()) return;
    const auto& form = alterView();
    const std::string oldPassword = form->userTextField()->text();
    const std::string newPassword = form->tiTextField()->text();
    // Only the two new entries are checked; the old password is sent as typed, even when empty.
    if (auto problem = PasswordChange::problem(newPassword, form->emailTextField()->text())) {
        toast(*problem);
        return;
    }
    showHUDWithViewTitle(view(), sendingTitle);
    setSending(true);
    auto self = sharedAs<AlterPasswordViewController>();
    // The id is captured now, so the answer can tell whether the same user is still logged in.
    const std::string userId = Session::userId();
    // The handler holds the controller strongly until the answer arrives.
    auto handle = [self, newPassword, userId](const AlterPasswordModel& model) {
        self->alterNetworkRequestResultHandleWithModel(model, newPassword, userId);
    };
    ticket_ = GatewayCall(services::modifypassword)
                  .value("old_password", oldPassword)
                  .value("new_password", newPassword)
                  .value("user_id", userId)
                  .value("type", "1")
                  .refusal(Refusal::messageDesc)
                  .send(
                      &URLDeal::alterModelWithJson, handle,
                      [self](const AlterPasswordModel&, const std::string& message) {
                          self->dismissHUDView();
                          self->setSending(false);
                          self->toast(message);
                      },
                      [self](const GatewayError&) {
                          self->dismissHUDView();
                          self->setSending(false);
                          self->toast(networkFailure);
                      });
}

void AlterPasswordViewController::alterNetworkRequestResultHandleWithModel(const AlterPasswordModel& model,
                                                                          const std::string& newPassword,
                                                                          const std::string& userId) {
    // Clears the progress view and re-enables the button before looking at the status, so a failed
    // status leaves the form ready to send again.
    dismissHUDView();
    setSending(false);
    if (!statusSucceeded(model.status)) return;  // refusals are told where they arrive
    // The stored credentials are those of whoever is logged in now: another user's stay as they are.
    if (Session::user().user_id != std::optional(userId)) {
        fnd::log("password change: answered after the user changed; nothing stored");
    } else if (!PasswordChange::storeNewPassword(newPassword)) {
        fnd::log("password change: the new password was not kept");
    }
    // On the key window: the screen is about to leave.
    toastOnKeyWindow(succeeded);
    // Only this screen leaves: one already popped takes nobody with it.
    popIfOnTop();
}

}  // namespace zt
