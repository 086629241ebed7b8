// The about page on the default and the smallest screen.
#include "account/about/AboutViewController.h"
#include "app/Routes.h"
#include "fixture/Shot.h"

#include <memory>

namespace {

void buildAbout(fixture::ScreenFixture& f) {
    auto screen = zt::routes::AboutViewController.make();
    if (!screen) return;
    f.push(screen);
    f.h().advance(0.3);
}

[[maybe_unused]] const bool aboutRegistered =
    fixture::addShot("about-page", buildAbout, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool smallRegistered =
    fixture::addShot("about-page-320x480", buildAbout, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
