// The older home views: the banner picture cell over the sample rows, on a middle and on the
// smallest phone (whose figures use the smaller font).
#include "app/Routes.h"
#include "program/fixture/Shot.h"

namespace {

void showOlderHome(fixture::ScreenFixture& f) {
    f.showTabBar();
    f.push(zt::routes::HomeCell.make());
    f.h().advance(1);
}

[[maybe_unused]] const bool olderHome = fixture::addShot("older-home-views", showOlderHome);
[[maybe_unused]] const bool olderHomeSmall =
    fixture::addShot("older-home-views-320x480", showOlderHome, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
