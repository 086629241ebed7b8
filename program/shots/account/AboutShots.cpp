// The about page on the default and the smallest screen, and the interface-file about view that
// nothing creates, alone on a bare screen.
#include "account/about/AboutViewController.h"
#include "account/about/aboutView.h"
#include "app/Routes.h"
#include "program/fixture/Shot.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <memory>

namespace {

// If the route makes nothing, the shot keeps whatever the fixture already shows; the 0.3 clock
// advance runs timed work such as the push before the picture.
void buildAbout(fixture::ScreenFixture& f) {
    auto screen = zt::routes::AboutViewController.make();
    if (!screen) return;
    f.push(screen);
    f.h().advance(0.3);
}

// Scrolled to the end: the maker's block and the firm's profile.
void buildAboutScrolled(fixture::ScreenFixture& f) {
    // The cast gives access to scrollView(); a route making another type leaves the screen
    // unpushed.
    auto screen = std::dynamic_pointer_cast<zt::AboutViewController>(zt::routes::AboutViewController.make());
    if (!screen) return;
    f.push(screen);
    auto& scroll = *screen->scrollView();
    // Example: content 1200 tall in bounds 667 tall scrolls to 533; content shorter than the
    // bounds stays at 0.
    scroll.setContentOffset({0, std::max(0.0, scroll.contentSize().height - scroll.bounds().height())});
    f.h().advance(0.3);
}

void buildAboutView(fixture::ScreenFixture& f) {
    auto host = std::make_shared<ui::ViewController>();
    f.showAlone(host);
    // The bar is hidden without animation, so the view stands on a bare screen.
    if (auto stack = host->navigationController()) stack->setNavigationBarHidden(true, false);
    auto view = zt::aboutView::initWithFun();
    if (!view) return;
    host->view()->addSubview(view);
    f.h().advance(0.3);
}

// Registration runs at static initialisation; the bool exists only to make that call.
[[maybe_unused]] const bool aboutRegistered =
    fixture::addShot("about-page", buildAbout, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool scrolledRegistered =
    fixture::addShot("about-page-profile", buildAboutScrolled, {.device = ui::DeviceProfile::phone375x667});
// The same builder on the smallest profile.
[[maybe_unused]] const bool smallRegistered =
    fixture::addShot("about-page-320x480", buildAbout, {.device = ui::DeviceProfile::phone320x480});
[[maybe_unused]] const bool viewRegistered =
    fixture::addShot("about-page-about-view", buildAboutView, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool viewSmallRegistered =
    fixture::addShot("about-page-about-view-320x480", buildAboutView, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
