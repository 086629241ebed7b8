/*
 * Shows transient progress HUDs as toasts: either text only, with a title and a detail, or with a
 * custom view from the caller. Every HUD is removed from its superview when hidden. All of them
 * hide themselves after hideDelay, except the one returned by showHUDWithTitleDetailTextInView.
 */
#include "common/KQActionManager.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Window.h"

namespace zt {

KQActionManager& KQActionManager::sharedInstance() {
    static KQActionManager instance;  // C++ guarantees a once-only, thread-safe initialisation
    return instance;
}

void KQActionManager::showAndHideHUDWithTitleDetailTextInView(const std::optional<std::string>& title,
                                                              const std::optional<std::string>& detailText,
                                                              const std::shared_ptr<ui::View>& view) const {
    // When showOnView made no HUD, nothing is shown or hidden.
    if (auto hud = showHUDWithTitleDetailTextInView(title, detailText, view)) hud->hideAfterDelay(hideDelay, true);
}

void KQActionManager::showHUDWithTitleDetailText(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& detailText) const {
    auto window = ui::Window::keyWindow();
    // Without a key window there is nowhere to show the toast, so it is logged and dropped.
    if (!window) {
        fnd::log("toast: no key window to show it on");
        return;
    }
    showAndHideHUDWithTitleDetailTextInView(title, detailText, window);
}

std::shared_ptr<ui::ProgressHud> KQActionManager::showHUDWithTitleDetailTextInView(
    const std::optional<std::string>& title, const std::optional<std::string>& detailText,
    const std::shared_ptr<ui::View>& view) const {
    auto hud = ui::ProgressHud::showOnView(view, true);
    // The caller must hide this HUD itself, which is why it is returned.
    if (!hud) return nullptr;
    hud->setDetailsLabelFont(gfx::Font::system(detailFontSize));
    hud->setMode(ui::ProgressHudMode::text);
    // Missing texts become empty strings, so the HUD shows only what was given.
    hud->setLabelText(title.value_or(""));
    hud->setDetailsLabelText(detailText.value_or(""));
    hud->setMargin(margin);
    // Lets the hidden HUD leave the view tree instead of staying there.
    hud->setRemovesFromSuperviewOnHide(true);
    return hud;
}

void KQActionManager::showHUDWithLabelTextImageViewInView(const std::optional<std::string>& labelText,
                                                          std::shared_ptr<ui::View> imageView,
                                                          const std::shared_ptr<ui::View>& view) const {
    auto hud = ui::ProgressHud::showOnView(view, true);
    if (!hud) return;
    hud->setMode(ui::ProgressHudMode::customView);
    hud->setCustomView(std::move(imageView));
    hud->setLabelText(labelText.value_or(""));
    hud->setRemovesFromSuperviewOnHide(true);
    hud->hideAfterDelay(hideDelay, true);
}

}  // namespace zt
