/*
 * Serves project rows fetched from the home list's service and shows a project detail inside the
 * screen fixture. homeRows fetches page 1 of up to 100 rows once and caches them in rows_, and
 * openRow, sample and firstWithStatus pick rows out of that cache. show builds the detail through
 * its route and stores it in `detail`. settle, tap and toasts all read `detail`, so they either do
 * nothing or fail their wait until show has set it.
 */
#include "tests/projects/support/DetailHarness.h"
#include "net/FirmSettings.h"

#include "app/Routes.h"
#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/ui/ProgressHud.h"

#include <algorithm>
#include <stdexcept>

namespace projects_test {

DetailHarness::DetailHarness(fixture::Options options) : f(options) {}

// The cache is tested with empty(), so a reply with no rows is fetched again on the next call. The
// reply callback fills rows_ and sets done. If the wait times out, runtime_error is thrown.
std::vector<zt::CrowdInfoModel> DetailHarness::homeRows() {
    if (!rows_.empty()) return rows_;
    bool done = false;
    auto ticket = zt::GatewayCall(zt::services::chiphome)
                      .value("businessId", zt::FirmSettings::current().businessId)
                      .value("pageStart", "1")
                      .value("pageSize", "100")
                      .send(&zt::URLDeal::getCrowdListWithJsonInfo, [&](const zt::CrowdListModel& list) {
                          rows_ = zt::recordsFromList<zt::CrowdInfoModel>(list.result);
                          done = true;
                      });
    if (!f.waitUntil([&] { return done; })) throw std::runtime_error("the home list did not come");
    return rows_;
}

zt::CrowdInfoModel DetailHarness::openRow(int row) {
    int seen = 0;
    for (const auto& r : homeRows()) {
        // Only rows whose status is "3" advance `seen`, and the post-increment makes `row`
        // zero-based: row 0 returns the first such row. A row index past the last open row throws.
        if (r.status == std::optional<std::string>("3") && seen++ == row) return r;
    }
    throw std::runtime_error("no such open project");
}

// The open rows are in newest-first order, so the index is counted back from the end. With 5 open
// rows and fromOldest 0 the result is open[4]; fromOldest 5 or more throws.
zt::CrowdInfoModel DetailHarness::sample(sandbox::DetailSample which) {
    std::vector<zt::CrowdInfoModel> open;
    for (const auto& r : homeRows()) {
        if (r.status == std::optional<std::string>("3")) open.push_back(r);
    }
    // The home list has the newest first; the samples count from the oldest.
    const int fromOldest = sandbox::oldestOpenRowOf(which);
    if (fromOldest >= static_cast<int>(open.size())) throw std::runtime_error("no such sample");
    return open[open.size() - 1 - static_cast<std::size_t>(fromOldest)];
}

zt::CrowdInfoModel DetailHarness::firstWithStatus(const std::string& status) {
    for (const auto& r : homeRows()) {
        if (r.status == std::optional<std::string>(status)) return r;
    }
    throw std::runtime_error("no project in status " + status);
}

// Null when the route yields some other controller. Otherwise the detail is shown alone and settle
// waits for its requests before it is returned.
std::shared_ptr<zt::detailsViewController> DetailHarness::show(const zt::CrowdInfoModel& row) {
    detail = std::dynamic_pointer_cast<zt::detailsViewController>(zt::routes::detailsViewController.make(row));
    if (!detail) return nullptr;
    f.showAlone(detail);
    settle();
    return detail;
}

// Because the predicate requires `detail`, this returns false after the timeout when nothing has
// been shown.
bool DetailHarness::settle(double seconds, bool moveClock) {
    return f.waitUntil([&] { return detail && !detail->loading(); }, seconds, moveClock);
}

// The view's bounds are converted into the scroller's coordinates so the scroller can bring them
// into sight. runUntilIdle lets the scroll land before the tap is made, and again lets the tap's
// effects run before the result is returned.
bool DetailHarness::tap(ui::View& view) {
    // The header is long: scroll the view into sight first, as a finger would.
    if (detail) {
        auto& scroller = *detail->scrollView();
        scroller.scrollRectToVisible(view.convertRectTo(view.bounds(), &scroller), false);
        f.h().runUntilIdle();
    }
    const bool tapped = f.h().tap(view);
    f.h().runUntilIdle();
    return tapped;
}

// Empty without a detail; otherwise one text per progress box found in the detail's view.
std::vector<std::string> DetailHarness::toasts() {
    std::vector<std::string> texts;
    if (!detail) return texts;
    for (const auto& box : ui::ProgressHud::boxesInView(*detail->view())) texts.push_back(box->labelText());
    return texts;
}

// The wait lets the clock move, so toasts shown on a timer can appear while it runs.
bool DetailHarness::waitForToast(const std::string& text, double seconds) {
    return f.waitUntil(
        [&] {
            const auto shown = toasts();
            return std::find(shown.begin(), shown.end(), text) != shown.end();
        },
        seconds, true);
}

}  // namespace projects_test
