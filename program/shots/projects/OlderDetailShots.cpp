// The interface-file figures view with its sample texts, on a middle and on the smallest phone.
#include "app/Routes.h"
#include "program/fixture/Shot.h"

namespace {

void showFigures(fixture::ScreenFixture& f) {
    f.showTabBar();
    f.push(zt::routes::detailsView.make());
    f.h().advance(1);
}

[[maybe_unused]] const bool figures = fixture::addShot("nib-details-view", showFigures);
[[maybe_unused]] const bool figuresSmall =
    fixture::addShot("nib-details-view-320x480", showFigures, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
