// The community feed and a post's detail against the sandbox, whose object-storage host serves the
// three sample pictures: the feed with its strip collapsed and open, and the detail of the first
// post scrolled to its text and first comment.
#include "community/YouthViewController.h"
#include "community/detail/YouthDetailViewController.h"
#include "platform/kits/ImageLoader.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "program/fixture/ScreenFixture.h"

#include <functional>
#include <memory>

namespace {

// What a shot keeps until its picture is written: pictures come through a loader of the shot's own
// (rows fill themselves again at every layout pass, so it stays until then), and the fixture.
struct Held {
    explicit Held(shell::Headless& h) : f(h, options()) {
        kits::ImageLoader::Options cache;
        cache.folder = f.folder / "images";
        loader = kits::ImageLoader::create(cache);
        ui::ImageView::setDefaultImageLoader([l = loader, pending = pending](const std::string& url,
                                                                           std::function<void(gfx::PictureRef)> done) {
            ++*pending;
            l->load(url, [pending, done = std::move(done)](gfx::PictureRef picture) {
                --*pending;
                done(std::move(picture));
            });
        });
    }
    ~Held() { ui::ImageView::setDefaultImageLoader({}); }

    static fixture::Options options() {
        fixture::Options o;
        o.device = ui::DeviceProfile::phone375x667;
        return o;
    }
    // Until every picture asked for has come and the rows have taken their heights.
    void settle() {
        for (int round = 0; round < 4; ++round) {
            f.waitUntil([this] {
                f.window().layoutIfNeeded();
                return *pending == 0;
            });
            f.h().runUntilIdle();
        }
        f.window().layoutIfNeeded();
    }

    fixture::ScreenFixture f;
    std::shared_ptr<kits::ImageLoader> loader;
    std::shared_ptr<int> pending = std::make_shared<int>(0);
};

std::shared_ptr<zt::YouthViewController> showFeed(Held& held) {
    auto feed = std::make_shared<zt::YouthViewController>();
    held.f.showAlone(feed);
    held.settle();
    return feed;
}

std::shared_ptr<void> buildFeed(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    showFeed(*held);
    return held;
}

std::shared_ptr<void> buildFeedStripOpen(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    auto feed = showFeed(*held);
    held->f.h().tap(*feed->itemView()->openBtn());
    held->settle();
    return held;
}

std::shared_ptr<void> buildDetail(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    auto feed = showFeed(*held);
    held->f.h().tap(*feed->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    held->f.h().advance(0.5);
    held->settle();
    auto detail =
        std::dynamic_pointer_cast<zt::YouthDetailViewController>(feed->navigationController()->topViewController());
    if (detail) {
        // The post's last picture, its text, and the first comment under it.
        auto table = detail->tableView();
        const double panelTop = detail->headerView()->panView()->y();
        table->setContentOffset({0, panelTop - 260});
        held->settle();
    }
    return held;
}

[[maybe_unused]] const bool feedRegistered =
    shell::shots::addHolding("community-feed", buildFeed, Held::options().device);
[[maybe_unused]] const bool stripRegistered =
    shell::shots::addHolding("community-feed-strip-open", buildFeedStripOpen, Held::options().device);
[[maybe_unused]] const bool detailRegistered =
    shell::shots::addHolding("community-detail", buildDetail, Held::options().device);

}  // namespace
