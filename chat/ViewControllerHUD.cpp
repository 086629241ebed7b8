/*
 * Keeps one progress box per screen in a map keyed by the screen's address, and shows short text
 * hints on the key window that remove themselves after a delay.
 */
#include "chat/ViewControllerHUD.h"

#include "platform/ui/Application.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <limits>
#include <map>

namespace zt {

namespace {

struct Held {
    std::weak_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::ProgressHud> box;
};

// Boxes by screen; an entry goes with its screen.
std::map<const ui::ViewController*, Held>& heldBoxes() {
    static std::map<const ui::ViewController*, Held> boxes;
    // Dropping the entries of gone screens on each access keeps a screen made later at a reused
    // address from finding an old box.
    std::erase_if(boxes, [](const auto& entry) { return entry.second.screen.expired(); });
    return boxes;
}

}  // namespace

std::shared_ptr<ui::ProgressHud> ViewControllerHUD::HUD(const ui::ViewController& screen) {
    auto& boxes = heldBoxes();
    const auto it = boxes.find(&screen);
    return it == boxes.end() ? nullptr : it->second.box;
}

void ViewControllerHUD::setHUD(ui::ViewController& screen, std::shared_ptr<ui::ProgressHud> hud) {
    heldBoxes()[&screen] = {screen.sharedAs<ui::ViewController>(), std::move(hud)};
}

void ViewControllerHUD::showHudInViewHint(ui::ViewController& screen, const std::shared_ptr<ui::View>& view,
                                          const std::string& hint) {
    if (!view) return;
    // The box being replaced is hidden first, since the map will stop holding it.
    if (const auto previous = HUD(screen)) previous->hide(true);
    auto box = std::make_shared<ui::ProgressHud>();
    box->setFrame(view->bounds());
    box->setLabelText(hint);
    view->addSubview(box);
    box->show(true);
    setHUD(screen, std::move(box));
}

void ViewControllerHUD::hideHud(ui::ViewController& screen) {
    if (const auto box = HUD(screen)) box->hide(true);
}

void ViewControllerHUD::showHint(const std::string& hint) { showHintYOffset(hint, 0); }

void ViewControllerHUD::showHintYOffset(const std::string& hint, double yOffset) {
    const auto window = ui::Application::shared().keyWindow();
    // Without a key window no hint is shown.
    if (!window) return;
    auto box = ui::ProgressHud::showOnView(window, true);
    box->setUserInteractionEnabled(false);
    box->setMode(ui::ProgressHudMode::text);
    box->setLabelText(hint);
    box->setMargin(kHintMargin);
    const double height = ui::Screen::main().size().height;
    const bool tall = std::fabs(height - 568) < std::numeric_limits<double>::epsilon();
    // A screen exactly 568 high puts the hint at 200 plus yOffset, and any other height at 150
    // plus it: yOffset 20 gives 220 or 170.
    box->setYOffset((tall ? 200 : 150) + yOffset);
    // Once hidden after the delay, the hint leaves the window rather than staying attached.
    box->setRemovesFromSuperviewOnHide(true);
    box->hideAfterDelay(kHintDuration, true);
}

}  // namespace zt
