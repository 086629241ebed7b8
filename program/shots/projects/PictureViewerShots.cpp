// The picture viewer as it opens, and on its third page, presented in a navigation controller of
// its own over the home tab.
#include "app/Routes.h"
#include "app/ZQNavigationController.h"
#include "platform/ui/NavigationController.h"
#include "program/fixture/Shot.h"
#include "projects/pictures/PictureInfoViewController.h"

#include <memory>

namespace {

std::shared_ptr<zt::PictureInfoViewController> showViewer(fixture::ScreenFixture& f) {
    f.showTabBar();
    auto viewer = std::dynamic_pointer_cast<zt::PictureInfoViewController>(zt::routes::PictureInfoViewController.make());
    f.selectedStack()->presentViewController(std::make_shared<zt::ZQNavigationController>(viewer), false);
    f.h().advance(1);
    return viewer;
}

[[maybe_unused]] const bool viewer = fixture::addShot("picture-viewer", [](fixture::ScreenFixture& f) { showViewer(f); });

[[maybe_unused]] const bool thirdPage = fixture::addShot("picture-viewer-third", [](fixture::ScreenFixture& f) {
    auto viewer = showViewer(f);
    f.h().swipe({300, 300}, {40, 300});
    f.h().advance(1);
    f.h().swipe({300, 300}, {40, 300});
    f.h().advance(1);
});

}  // namespace
