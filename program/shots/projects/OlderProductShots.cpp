// The older product page against the sandbox: the top with its pager, name and first sections; the
// map with its pin further down; and the top on the smallest phone.
#include "app/Routes.h"
#include "program/fixture/Shot.h"
#include "program/shots/projects/ShotPictures.h"
#include "projects/olderproduct/beganCroController.h"
#include "projects/olderproduct/beganView.h"

#include <memory>

namespace {

// The sandbox's pictures, and the map kit, which the program starts at launch.
struct OlderProductPictures : projects_shots::ShotPictures {
    explicit OlderProductPictures(fixture::ScreenFixture& f) : ShotPictures(f) { f.map->start("shot-map-key", {}); }
};

std::shared_ptr<zt::beganCroController> showPage(fixture::ScreenFixture& f, OlderProductPictures& pictures) {
    f.showTabBar();
    zt::CrowdInfoModel row;
    row.sku_id = "SKU0009";
    auto page = std::dynamic_pointer_cast<zt::beganCroController>(zt::routes::beganCroController.make(row));
    f.push(page);
    f.waitUntil([&] { return page->productView() && !page->productView()->nameLabel()->text().empty(); }, 20, true);
    f.waitUntil([&] { return !page->productView()->mapView()->annotations().empty(); }, 5, true);
    pictures.settle();
    f.h().advance(1);
    return page;
}

void showTop(fixture::ScreenFixture& f) {
    OlderProductPictures pictures(f);
    showPage(f, pictures);
}

[[maybe_unused]] const bool topShot = fixture::addShot("older-product", showTop);
[[maybe_unused]] const bool topSmall =
    fixture::addShot("older-product-320x480", showTop, {.device = ui::DeviceProfile::phone320x480});

[[maybe_unused]] const bool mapShot = fixture::addShot("older-product-map", [](fixture::ScreenFixture& f) {
    OlderProductPictures pictures(f);
    auto page = showPage(f, pictures);
    auto& view = *page->productView();
    page->scrollView()->setContentOffset({0, view.mapView()->frame().minY() - 150});
    view.mapView()->selectAnnotation(view.mapView()->annotations().front());
    f.h().advance(1);
});

}  // namespace
