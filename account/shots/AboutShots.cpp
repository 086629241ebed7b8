// The about page on the default and the smallest screen.
#include "account/about/AboutViewController.h"
#include "app/Routes.h"
#include "fixture/Shot.h"

#include <algorithm>
#include <memory>

namespace {

// Pushes the about screen and advances the fixture's clock 0.3 before the shot. If the route makes
// no screen, nothing is pushed.
void buildAbout(fixture::ScreenFixture& f) {
    auto screen = zt::routes::AboutViewController.make();
    if (!screen) return;
    f.push(screen);
    f.h().advance(0.3);
}

// Scrolled to the end: the maker's block and the firm's profile.
void buildAboutScrolled(fixture::ScreenFixture& f) {
    auto screen = std::dynamic_pointer_cast<zt::AboutViewController>(zt::routes::AboutViewController.make());
    if (!screen) return;
    f.push(screen);
    auto& scroll = *screen->scrollView();
    // The offset is the content height minus the visible height, clamped at 0 so that content
    // shorter than the view stays at the top. For example, content 900 high in a view 603 high
    // gives an offset of 297.
    scroll.setContentOffset({0, std::max(0.0, scroll.contentSize().height - scroll.bounds().height())});
    f.h().advance(0.3);
}

// Each registration runs addShot during static initialisation. The bool exists only to hold that
// call's result.
[[maybe_unused]] const bool aboutRegistered =
    fixture::addShot("about-page", buildAbout, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool scrolledRegistered =
    fixture::addShot("about-page-profile", buildAboutScrolled, {.device = ui::DeviceProfile::phone375x667});
// The same builder is reused on the 320x480 device.
[[maybe_unused]] const bool smallRegistered =
    fixture::addShot("about-page-320x480", buildAbout, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
