// The home tab against the sandbox: the banner and the first cards on the three phone sizes, a card
// whose project has no picture (the placeholder), and the end of the list ("没有更多了").
#include "app/ZQTabBarController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "program/fixture/Shot.h"
#include "program/shots/projects/ShotPictures.h"
#include "projects/HomeViewController.h"

#include <memory>

namespace {

using Pictures = projects_shots::ShotPictures;

std::shared_ptr<zt::HomeViewController> showHome(fixture::ScreenFixture& f, Pictures& pictures) {
    auto home = std::dynamic_pointer_cast<zt::HomeViewController>(f.showTabBar()->homeController);
    f.waitUntil([&] {
        return home->headList().size() > 0 && !home->crowdProjects().empty() &&
               !ui::RefreshHeader::attachedTo(*home->tableView())->isRefreshing();
    });
    pictures.settle();
    f.h().advance(1);  // the pull-down's strip slides away
    return home;
}

void buildHome(fixture::ScreenFixture& f) {
    Pictures pictures(f);
    showHome(f, pictures);
}

void buildPlaceholderRow(fixture::ScreenFixture& f) {
    Pictures pictures(f);
    auto home = showHome(f, pictures);
    // The sample list's fourth row has no pictures.
    home->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(3, 0), ui::TableViewScrollPosition::top, false);
    pictures.settle();
    f.h().advance(0.5);
}

void buildNoMore(fixture::ScreenFixture& f) {
    Pictures pictures(f);
    auto home = showHome(f, pictures);
    auto& table = *home->tableView();
    auto footer = ui::RefreshFooter::attachedTo(table);
    for (int pull = 0; pull < 4; ++pull) {
        footer->beginRefreshing();
        f.waitUntil([&] { return !footer->isRefreshing(); });
    }
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(home->crowdProjects().size()) - 1, 0),
                                 ui::TableViewScrollPosition::bottom, false);
    pictures.settle();
    f.h().advance(0.5);
    // Pulled past the last card, as a finger holds it, so that the footer's strip shows.
    const gfx::Point end = table.maximumContentOffset();
    table.setContentOffset({end.x, end.y + ui::RefreshFooter::defaultHeight});
}

[[maybe_unused]] const bool home320 =
    fixture::addShot("home-320x568", buildHome, {.device = ui::DeviceProfile::phone320x568});
[[maybe_unused]] const bool home375 = fixture::addShot("home-375x667", buildHome);
[[maybe_unused]] const bool home414 =
    fixture::addShot("home-414x736", buildHome, {.device = ui::DeviceProfile::phone414x736});
[[maybe_unused]] const bool placeholderRow = fixture::addShot("home-placeholder-row", buildPlaceholderRow);
[[maybe_unused]] const bool noMore = fixture::addShot("home-no-more", buildNoMore);

}  // namespace
