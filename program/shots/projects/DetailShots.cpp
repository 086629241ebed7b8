// The project detail against the sandbox: the top of the header (cover, yield, ring, days), its
// lower part with a record highlighted by the ticker, a sold-out project with the grey "已完成"
// button, and the screen before the first reply.
#include "app/Routes.h"
#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/kits/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "program/fixture/Shot.h"
#include "projects/detail/detailsViewController.h"
#include "projects/detail/ditileView.h"
#include "sandbox/services/ProjectServices.h"

#include <memory>
#include <vector>

namespace {

// The open projects of the home list, newest first.
std::vector<zt::CrowdInfoModel> openProjects(fixture::ScreenFixture& f) {
    std::vector<zt::CrowdInfoModel> open;
    bool done = false;
    auto ticket = zt::GatewayCall(zt::services::chiphome)
                      .value("pageSize", "100")
                      .send(&zt::URLDeal::getCrowdListWithJsonInfo, [&](const zt::CrowdListModel& list) {
                          for (auto& row : zt::recordsFromList<zt::CrowdInfoModel>(list.result)) {
                              if (row.status == std::optional<std::string>("3")) open.push_back(row);
                          }
                          done = true;
                      });
    f.waitUntil([&] { return done; });
    return open;
}

zt::CrowdInfoModel sample(fixture::ScreenFixture& f, sandbox::DetailSample which) {
    auto open = openProjects(f);
    return open.at(open.size() - 1 - static_cast<std::size_t>(sandbox::oldestOpenRowOf(which)));
}

// Shows the detail pushed on the home tab, its cover fetched from the sandbox.
std::shared_ptr<zt::detailsViewController> showDetail(fixture::ScreenFixture& f, const zt::CrowdInfoModel& row,
                                                      bool wait = true) {
    kits::ImageLoader::Options options;
    options.folder = f.folder / "images";
    auto loader = kits::ImageLoader::create(options);
    auto pending = std::make_shared<int>(0);
    ui::ImageView::setDefaultImageLoader(
        [loader, pending](const std::string& url, std::function<void(gfx::PictureRef)> done) {
            ++*pending;
            loader->load(url, [pending, done = std::move(done)](gfx::PictureRef picture) {
                --*pending;
                done(std::move(picture));
            });
        });
    f.showTabBar();
    auto detail = std::dynamic_pointer_cast<zt::detailsViewController>(zt::routes::detailsViewController.make(row));
    f.push(detail);
    if (wait) {
        f.waitUntil([&] { return !detail->loading(); });
        f.waitUntil([&] { return *pending == 0; });
        f.h().advance(1);  // the ring's count and the progress box's fade
    }
    ui::ImageView::setDefaultImageLoader({});
    return detail;
}

void scrollToRecords(zt::detailsViewController& detail) {
    auto& scroller = *detail.scrollView();
    const auto panel = detail.recordsPanel()->convertRectTo(detail.recordsPanel()->bounds(), &scroller);
    scroller.setContentOffset({0, panel.minY() - 120});
}

[[maybe_unused]] const bool top = fixture::addShot("detail-top", [](fixture::ScreenFixture& f) {
    showDetail(f, sample(f, sandbox::DetailSample::fourRecords));
});

[[maybe_unused]] const bool records = fixture::addShot("detail-records", [](fixture::ScreenFixture& f) {
    auto detail = showDetail(f, sample(f, sandbox::DetailSample::fourRecords));
    scrollToRecords(*detail);
    f.h().advance(2);  // two ticks: the third record is highlighted
});

[[maybe_unused]] const bool completed = fixture::addShot("detail-completed", [](fixture::ScreenFixture& f) {
    auto detail = showDetail(f, sample(f, sandbox::DetailSample::soldOut));
    scrollToRecords(*detail);
    f.h().advance(0.5);
});

[[maybe_unused]] const bool loading = fixture::addShot("detail-loading", [](fixture::ScreenFixture& f) {
    f.gateway().setSwitch(zt::services::chipdetail, sandbox::TestSwitch::delay(60000));
    f.gateway().setSwitch(zt::services::chiprecords, sandbox::TestSwitch::delay(60000));
    showDetail(f, sample(f, sandbox::DetailSample::fourRecords), false);
    f.h().advance(0.5);
});

}  // namespace
