#pragma once
// The application delegate: the one holder of the program's shared state (the window, the layout
// scale, the push device token, the login state and the logged-in user, the tab bar container).
// Every screen reaches it through the application's delegate (AppDelegate::shared()).
//
// Layout scale: screens are laid out for a 320 x 568 design and stretched by autoSizeScaleX (x and
// widths) and autoSizeScaleY (y and heights). computeLayoutScale() sets both once at launch, before
// any screen of the tab bar builds its views.

#include "net/LoginModel.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/ApplicationDelegate.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
class Window;
}  // namespace ui

namespace zt {

class ZQTabBarController;

class AppDelegate : public ui::ApplicationDelegate {
public:
    // The design screen the layouts are written for.
    static constexpr double designWidth = 320;
    static constexpr double designHeight = 568;
    // Screens this high or lower keep the design coordinates unscaled.
    static constexpr double unscaledMaximumHeight = 480;

    struct LayoutScale {
        float x = 1.0f;
        float y = 1.0f;
    };

    // loginBool NO and an empty loginUser from the start.
    AppDelegate();
    ~AppDelegate() override;

    // The application's delegate as an AppDelegate; none while another delegate (or none) is set.
    static std::shared_ptr<AppDelegate> shared();

    // --- Shared state ---
    std::shared_ptr<ui::Window> window;
    // Written once at launch, read by screens afterwards. 1 until the launch computes them.
    std::atomic<float> autoSizeScaleX{1.0f};
    std::atomic<float> autoSizeScaleY{1.0f};
    std::optional<std::string> deviceTokenString;
    bool loginBool = false;
    std::shared_ptr<LoginModel> loginUser;
    std::shared_ptr<ZQTabBarController> rootViewController;

    // loginUser becomes a new, empty record.
    void initData();

    // The factors for a screen of that size: width / 320 and height / 568, each divided in double
    // and kept as float, for a screen taller than 480 points; 1 and 1 otherwise.
    static LayoutScale layoutScaleForScreenSize(gfx::Size size);
    // Sets both factors from the main screen's size.
    void computeLayoutScale();
    void setLayoutScale(LayoutScale scale);

    // --- Frame operations for screens laid out in design coordinates ---
    // The frame becomes (x * sx, y * sy, width * sx, height * sy).
    void restFrameWithView(ui::View& view) const;
    // Only the frame's height changes.
    void resetFrameHeight(ui::View& view, double height) const;
    // The height follows the picture's aspect at the view's present width; without a picture, or
    // with one of no width, nothing changes.
    void resetImageVIewFrameImage(ui::View& view, const gfx::PictureRef& image) const;
    // Only the frame's y changes.
    void resetFrameOrignY(ui::View& view, double y) const;
    // The centre moves to (its present x, centerY).
    void resetCenterCenterY(ui::View& view, double centerY) const;
};

}  // namespace zt
