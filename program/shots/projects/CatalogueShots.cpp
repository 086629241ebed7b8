// The product catalogue against the sandbox: the list, a product's top with its pager and arrows,
// its map with the pin's callout, and a product with a single picture (no arrows).
#include "app/Routes.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "program/fixture/Shot.h"
#include "program/shots/projects/ShotPictures.h"
#include "projects/catalogue/BeganChipView.h"
#include "projects/catalogue/CrowdDetailViewController.h"
#include "projects/catalogue/CrowdListViewController.h"

#include <memory>

namespace {

// The sandbox's pictures, and the map kit, which the program starts at launch: geocoding needs it.
struct CataloguePictures : projects_shots::ShotPictures {
    explicit CataloguePictures(fixture::ScreenFixture& f) : ShotPictures(f) { f.map->start("shot-map-key", {}); }
};

std::shared_ptr<zt::CrowdListViewController> showList(fixture::ScreenFixture& f, CataloguePictures& pictures) {
    auto list = std::dynamic_pointer_cast<zt::CrowdListViewController>(zt::routes::CrowdListViewController.make());
    f.push(list);
    f.waitUntil([&] {
        return !list->dataList().empty() && !ui::RefreshHeader::attachedTo(*list->tableView())->isRefreshing();
    });
    pictures.settle();
    f.h().advance(1);
    return list;
}

std::shared_ptr<zt::CrowdDetailViewController> showProduct(fixture::ScreenFixture& f, CataloguePictures& pictures,
                                                          std::size_t row) {
    auto list = showList(f, pictures);
    list->openProduct(list->dataList().at(row));
    f.h().advance(1);
    auto detail = std::dynamic_pointer_cast<zt::CrowdDetailViewController>(f.selectedStack()->topViewController());
    f.waitUntil([&] { return !detail->beganView()->nameLabel()->text().empty(); }, 20, true);
    f.waitUntil([&] { return !detail->beganView()->mapView()->annotations().empty(); }, 5, true);
    pictures.settle();
    f.h().advance(1);
    return detail;
}

[[maybe_unused]] const bool listShot = fixture::addShot("catalogue-list", [](fixture::ScreenFixture& f) {
    CataloguePictures pictures(f);
    showList(f, pictures);
});

[[maybe_unused]] const bool detailShot = fixture::addShot("catalogue-detail", [](fixture::ScreenFixture& f) {
    CataloguePictures pictures(f);
    showProduct(f, pictures, 0);
});

[[maybe_unused]] const bool mapShot = fixture::addShot("catalogue-map", [](fixture::ScreenFixture& f) {
    CataloguePictures pictures(f);
    auto detail = showProduct(f, pictures, 0);
    auto& view = *detail->beganView();
    view.scrollview()->setContentOffset({0, view.mapView()->frame().minY() - 120});
    view.mapView()->selectAnnotation(view.mapView()->annotations().front());
    f.h().advance(1);
});

[[maybe_unused]] const bool singleShot = fixture::addShot("catalogue-single-picture", [](fixture::ScreenFixture& f) {
    CataloguePictures pictures(f);
    // The sample catalogue's tenth product has one picture.
    showProduct(f, pictures, 9);
});

}  // namespace
