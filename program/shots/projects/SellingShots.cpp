// The consignment list with its sample cards, on a middle and on the smallest phone.
#include "app/Routes.h"
#include "program/fixture/Shot.h"

namespace {

void showSelling(fixture::ScreenFixture& f) {
    f.showTabBar();
    f.push(zt::routes::SellingViewController.make());
    f.waitUntil([] { return false; }, 0.5);
    f.h().advance(1);
}

[[maybe_unused]] const bool selling = fixture::addShot("selling-list", showSelling);
[[maybe_unused]] const bool sellingSmall =
    fixture::addShot("selling-list-320x480", showSelling, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
