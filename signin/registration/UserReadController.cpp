/*
 * Shows the agreement page in a web view as wide as the screen and 64 points shorter than it,
 * reloading the page at each appearance and covering each load with the progress box.
 */
#include "signin/registration/UserReadController.h"
#include "net/FirmSettings.h"

#include "common/KQActionManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Screen.h"

namespace zt {

UserReadController::UserReadController() : ruleUrl(zt::FirmSettings::current().userAgreementAddress) {}

void UserReadController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("墨岚众筹协议");
    const gfx::Size screen = ui::Screen::main().size();
    // The height is the screen's less 64: a 667-point screen gives a web view 603 high.
    webView_ = ui::View::create<ui::WebView>(gfx::Rect{0, 0, screen.width, screen.height - 64});
    // The controller is the web view's delegate, so each load's start, finish and failure come
    // back to the three methods below.
    webView_->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(sharedAs<UserReadController>()));
    view()->addSubview(webView_);
    view()->setBackgroundColor(gfx::Color::white());
}

void UserReadController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // Loading here rather than in viewDidLoad reloads the page each time the screen comes back
    // into view.
    webView_->loadURL(ruleUrl);
}

void UserReadController::didStartLoad(ui::WebView&) { showHUDWithViewTitle(view(), "正在加载"); }

void UserReadController::didFinishLoad(ui::WebView&) { dismissHUDView(); }

void UserReadController::didFailLoadWithError(ui::WebView&, const std::string& error) {
    // The error text goes only to the log; the user sees the fixed failedMessage.
    dismissHUDView();
    fnd::log("agreement page: {}", error);
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(failedMessage, std::nullopt, view());
}

}  // namespace zt
