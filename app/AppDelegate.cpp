#include "app/AppDelegate.h"

#include "app/ZQTabBarController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace zt {

AppDelegate::AppDelegate() : loginUser(std::make_shared<LoginModel>()) {}

AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

void AppDelegate::initData() { loginUser = std::make_shared<LoginModel>(); }

AppDelegate::LayoutScale AppDelegate::layoutScaleForScreenSize(gfx::Size size) {
    if (size.height > unscaledMaximumHeight) {
        return {static_cast<float>(size.width / designWidth), static_cast<float>(size.height / designHeight)};
    }
    return {1.0f, 1.0f};
}

void AppDelegate::computeLayoutScale() { setLayoutScale(layoutScaleForScreenSize(ui::Screen::main().size())); }

void AppDelegate::setLayoutScale(LayoutScale scale) {
    autoSizeScaleX = scale.x;
    autoSizeScaleY = scale.y;
}

void AppDelegate::restFrameWithView(ui::View& view) const {
    const double sx = autoSizeScaleX.load();
    const double sy = autoSizeScaleY.load();
    const gfx::Rect f = view.frame();
    view.setFrame({f.origin.x * sx, f.origin.y * sy, f.size.width * sx, f.size.height * sy});
}

void AppDelegate::resetFrameHeight(ui::View& view, double height) const {
    gfx::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

void AppDelegate::resetImageVIewFrameImage(ui::View& view, const gfx::PictureRef& image) const {
    if (!image) return;
    const gfx::Size picture = image->size();
    if (picture.width == 0) return;
    gfx::Rect f = view.frame();
    f.size.height = f.size.width * picture.height / picture.width;
    view.setFrame(f);
}

void AppDelegate::resetFrameOrignY(ui::View& view, double y) const {
    gfx::Rect f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}

void AppDelegate::resetCenterCenterY(ui::View& view, double centerY) const {
    view.setCenter({view.center().x, centerY});
}

}  // namespace zt
