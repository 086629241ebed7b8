// The older investment-records screen on each tab, and on the smallest screen.
#include "account/records/GKZSlideSwitchDemoViewController.h"
#include "app/Routes.h"
#include "program/fixture/Shot.h"

#include <memory>

namespace {

// Logs in the verified user, pushes the records screen and switches its slide view to the given
// tab; the registrations below pass 0 for the in-progress shots and 1 for the settled one.
void buildRecords(fixture::ScreenFixture& f, int tab) {
    if (!f.logIn(fixture::verifiedUser())) return;
    auto screen = std::dynamic_pointer_cast<zt::GKZSlideSwitchDemoViewController>(
        zt::routes::GKZSlideSwitchDemoViewController.make());
    if (!screen) return;
    f.push(screen);
    // The screen first gets 0.3 seconds, then the tab is selected with false as the second
    // argument, then half a second more passes before the capture.
    f.h().advance(0.3);
    screen->slideSwitchView()->selectTab(tab, false);
    f.h().advance(0.5);
}

[[maybe_unused]] const bool progressRegistered = fixture::addShot(
    "records-in-progress", [](fixture::ScreenFixture& f) { buildRecords(f, 0); },
    {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool settledRegistered = fixture::addShot(
    "records-settled", [](fixture::ScreenFixture& f) { buildRecords(f, 1); },
    {.device = ui::DeviceProfile::phone375x667});
// Only the in-progress tab also has a shot on the small screen.
[[maybe_unused]] const bool smallRegistered = fixture::addShot(
    "records-in-progress-320x480", [](fixture::ScreenFixture& f) { buildRecords(f, 0); },
    {.device = ui::DeviceProfile::phone320x480});

}  // namespace
