#pragma once
// Short text hints and a progress box for any screen. Each screen holds one progress box (the one
// of its last showHudInViewHint); a new box hides the one it replaces, so no box is left spinning
// on screen with nothing to hide it. Main thread.

#include <memory>
#include <string>

namespace ui {
class ProgressHud;
class View;
class ViewController;
}  // namespace ui

namespace zt {

class ViewControllerHUD {
public:
    static constexpr double kHintDuration = 2;
    static constexpr double kHintMargin = 10;

    // A spinner box with the hint over the view, shown animated and held by the screen.
    static void showHudInViewHint(ui::ViewController& screen, const std::shared_ptr<ui::View>& view,
                                  const std::string& hint);
    // Hides the held box (it stays held); nothing without one.
    static void hideHud(ui::ViewController& screen);
    // A text box on the application's window that lets touches through and goes after 2 s.
    static void showHint(const std::string& hint);
    static void showHintYOffset(const std::string& hint, double yOffset);

    static std::shared_ptr<ui::ProgressHud> HUD(const ui::ViewController& screen);
    static void setHUD(ui::ViewController& screen, std::shared_ptr<ui::ProgressHud> hud);
};

}  // namespace zt
