#pragma once
// Toasts: a small box over a view with a title and an optional detail line, which hides itself
// after a second and then leaves the view. Screens use the shared instance or one of their own; an
// instance carries nothing, so every instance behaves the same.
//
// A toast is a text-only progress box: the title in the box's title font, the detail in the system
// font of 13 points, a margin of 10, animated showing and hiding. An absent or empty text is not
// shown. A second toast on a view that still shows one is a second box on top of the first.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ProgressHud;
class View;
}  // namespace ui

namespace zt {

class KQActionManager {
public:
    static constexpr double hideDelay = 1;
    static constexpr double detailFontSize = 13;
    static constexpr double margin = 10;

    // Created on the first call, exactly once also when threads race for it.
    static KQActionManager& sharedInstance();

    // A toast over the view, hiding itself after hideDelay. A missing view shows nothing.
    void showAndHideHUDWithTitleDetailTextInView(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& detailText,
                                                 const std::shared_ptr<ui::View>& view) const;
    // The same over the key window, so that it stays up while screens change below it; nothing
    // without a key window.
    void showHUDWithTitleDetailText(const std::optional<std::string>& title,
                                    const std::optional<std::string>& detailText) const;
    // The same toast without the automatic hiding: it stays until the caller hides it (it then
    // leaves the view) or the view goes away. None for a missing view.
    std::shared_ptr<ui::ProgressHud> showHUDWithTitleDetailTextInView(const std::optional<std::string>& title,
                                                                      const std::optional<std::string>& detailText,
                                                                      const std::shared_ptr<ui::View>& view) const;
    // A box showing the given view as its content above the label text, hiding itself after
    // hideDelay and then leaving the view.
    void showHUDWithLabelTextImageViewInView(const std::optional<std::string>& labelText,
                                             std::shared_ptr<ui::View> imageView,
                                             const std::shared_ptr<ui::View>& view) const;
};

}  // namespace zt
