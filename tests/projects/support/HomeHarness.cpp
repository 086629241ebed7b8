/*
 * Sets up the home tab inside a screen fixture. The constructor replaces three tabs' routes with
 * plain screens and keeps the scoped replacements for the harness's lifetime. It also installs a
 * process-wide default image loader that counts requests in flight through a counter shared with
 * picturesSettled. showHome sets home_, which settle, pullDown, pullUp and bannerShown all
 * dereference, so it has to be called first. The destructor removes the default loader again.
 */
#include "tests/projects/support/HomeHarness.h"

#include "app/ZQTabBarController.h"
#include "app/ZQViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace projects_test {

// The lambda holds only a weak pointer to the loader, so it keeps nothing alive. It shares the
// pending counter through a shared_ptr, so the count stays valid as long as the lambda exists.
HomeHarness::HomeHarness(fixture::Options options) : f(options) {
    for (auto* route :
         {&zt::routes::MyCroTableController, &zt::routes::FriendViewController, &zt::routes::MyViewController}) {
        plainTabs_.push_back(route->replaceForScope([] { return std::make_shared<zt::ZQViewController>(); }));
    }
    kits::ImageLoader::Options loaderOptions;
    loaderOptions.folder = f.folder / "images";
    loader = kits::ImageLoader::create(loaderOptions);
    ui::ImageView::setDefaultImageLoader([weak = std::weak_ptr<kits::ImageLoader>(loader), pending = pending_](
                                             const std::string& url, std::function<void(gfx::PictureRef)> done) {
        // Once the loader is gone, a request is neither counted nor loaded, and its callback is
        // never called.
        auto l = weak.lock();
        if (!l) return;
        ++*pending;
        // The count goes down before the image view's callback runs, so a callback that asks for
        // another picture is counted afresh.
        l->load(url, [pending, done = std::move(done)](gfx::PictureRef picture) {
            --*pending;
            done(std::move(picture));
        });
    });
}

// Cleared so that image views created after this harness stops using its loader.
HomeHarness::~HomeHarness() { ui::ImageView::setDefaultImageLoader({}); }

std::shared_ptr<zt::HomeViewController> HomeHarness::showHome() {
    auto tabs = f.showTabBar();
    home_ = std::dynamic_pointer_cast<zt::HomeViewController>(tabs->homeController);
    if (home_) settle();
    return home_;
}

// Holds when there is no table yet, or when neither pull control is refreshing; both must be idle.
bool HomeHarness::settle(double seconds, bool moveClock) {
    return f.waitUntil(
        [&] { return !home_->tableView() || (!header().isRefreshing() && !footer().isRefreshing()); }, seconds,
        moveClock);
}

bool HomeHarness::pullDown() {
    header().beginRefreshing();
    return settle();
}

bool HomeHarness::pullUp() {
    footer().beginRefreshing();
    return settle();
}

// The banner page in view is the image view whose x equals the scroll's x offset, and its tag is
// returned. -1 is returned without a pager or when no image view lines up exactly.
int HomeHarness::bannerShown() {
    auto pager = home_->headerView()->mainScorllView;
    if (!pager) return -1;
    auto& scroll = *pager->scrollView();
    for (const auto& view : scroll.subviews()) {
        if (dynamic_cast<ui::ImageView*>(view.get()) && view->x() == scroll.contentOffset().x) return view->tag();
    }
    return -1;
}

// Zero means every counted request has called back, whether with a picture or without one.
bool HomeHarness::picturesSettled(double seconds) {
    return f.waitUntil([&] { return *pending_ == 0; }, seconds);
}

}  // namespace projects_test
