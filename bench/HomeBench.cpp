// The home tab headless at 375x667 @2 against the sandbox gateway on loopback: the banner and the
// first page of 15 cards in, every picture already in the image loader's memory. Two timings:
//   - BM_HomeFullFrame: layout and drawing of the whole window into a reused canvas (aim: a
//     median under 4 ms);
//   - BM_HomeScrollStep: the list moved by one step of a finger's scroll (8 points, to and fro
//     over the first cards, so cards come into view and are made anew), then the frame.
// Read the median of the repetitions (--benchmark_repetitions=10).
#include "app/AppDelegate.h"
#include "app/ZQTabBarController.h"
#include "app/screens/registerAppScreens.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/kits/ImageLoader.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshHeader.h"
#include "projects/HomeViewController.h"
#include "projects/home/HeaderView.h"
#include "projects/home/HomeTableViewCell.h"
#include "sandbox/Gateway.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// The same key and id go to the sandbox gateway's options and to the app's settings, so both sides
// use one pair.
constexpr const char* kSigningKey = "bench-signing-key";
constexpr const char* kBusinessId = "bus_1000000000000000042";

class HomeTab {
public:
    HomeTab() {
        // mkdtemp fills in the X's in place; if it fails, folder_ stays empty and the benchmark
        // carries on with an empty root path.
        std::string pattern = (std::filesystem::temp_directory_path() / "zitong-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        // Set before anything writes files, so the app's files land in the temporary folder that
        // the destructor removes.
        fnd::Paths::setRootForTesting(folder_);
        // With the manual clock, time moves only through advance(), as at the pull-down step
        // below.
        headless_.installManualClock();

        sandbox::Options options;
        // Port 0 is given to the gateway, and the settings take whatever port() reports after
        // start().
        options.gatewayPort = 0;
        options.invitePagePort = -1;
        options.signingKey = kSigningKey;
        options.businessId = kBusinessId;
        gateway_ = std::make_unique<sandbox::Gateway>(options);
        // On a failed start the constructor stops here with ready_ false, and both benchmarks
        // skip.
        if (!gateway_->start()) return;
        fnd::Settings settings;
        settings.signingKey = kSigningKey;
        settings.businessId = kBusinessId;
        settings.gatewayPort = gateway_->port();
        fnd::Settings::setCurrent(settings);

        kits::ImageLoader::Options loaderOptions;
        loaderOptions.folder = folder_ / "images";
        loader_ = kits::ImageLoader::create(loaderOptions);
        // Wraps each load so the shared counter rises before it starts and falls in its callback
        // before done runs; the lambdas hold copies of the shared_ptr, and readiness waits for the
        // counter to reach zero.
        ui::ImageView::setDefaultImageLoader([loader = loader_, pending = pending_](
                                                 const std::string& url, std::function<void(gfx::PictureRef)> done) {
            ++*pending;
            loader->load(url, [pending, done = std::move(done)](gfx::PictureRef picture) {
                --*pending;
                done(std::move(picture));
            });
        });

        zt::registerAppScreens();
        app_ = std::make_shared<zt::AppDelegate>();
        app_->window = headless_.window();
        ui::Application::shared().setDelegate(app_);
        // Window and delegate are attached before the scale and data are set up, and the tab bar
        // is installed last; runUntilIdle lets the work it queues run.
        app_->computeLayoutScale();
        app_->initData();
        app_->rootViewController = std::make_shared<zt::ZQTabBarController>();
        ui::setRootViewController(*headless_.window(), app_->rootViewController);
        headless_.runUntilIdle();
        // If the home controller is not a HomeViewController the cast yields null and the
        // constructor returns with ready_ false.
        home_ = std::dynamic_pointer_cast<zt::HomeViewController>(app_->rootViewController->homeController);
        if (!home_) return;

        auto& loop = fnd::RunLoop::main();
        // ready_ is set only by this wait: 15 cards, 4 banner entries, no refresh running and no
        // loads in flight, within the limit of 20.
        ready_ = loop.runUntil(
            [&] {
                return home_->crowdProjects().size() == 15 && home_->headList().size() == 4 &&
                       !ui::RefreshHeader::attachedTo(*home_->tableView())->isRefreshing() && *pending_ == 0;
            },
            20);
        headless_.advance(1);  // the pull-down's strip slides away
        // Loads started by the clock step are waited for too, but this result is not checked.
        loop.runUntil([&] { return *pending_ == 0; }, 20);
        // The frames measured are of a resting banner.
        home_->headerView()->setAutoScrollHeld(true);
    }

    // Tears down in reverse: the root controller and default loader are detached before app and
    // home are released, and the loop is drained while the gateway still exists.
    ~HomeTab() {
        ui::setRootViewController(*headless_.window(), nullptr);
        ui::ImageView::setDefaultImageLoader({});
        ui::Application::shared().setDelegate(nullptr);
        app_.reset();
        home_.reset();
        fnd::RunLoop::main().runUntilIdle();
        gateway_.reset();
        fnd::Settings::setCurrent(fnd::Settings{});
        fnd::Paths::setRootForTesting(std::nullopt);
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }

    bool ready() const { return ready_; }
    ui::TableView& table() { return *home_->tableView(); }

    // Marking the table for layout makes each frame include its layout pass as well as drawing.
    void frame() {
        table().setNeedsLayout();
        canvas_.clear(gfx::Color::white());
        gfx::Painter painter(canvas_);
        headless_.window()->renderTree(painter);
    }
    const gfx::Canvas& canvas() const { return canvas_; }

private:
    std::filesystem::path folder_;
    shell::Headless headless_{ui::DeviceProfile::phone375x667};
    std::unique_ptr<sandbox::Gateway> gateway_;
    std::shared_ptr<kits::ImageLoader> loader_;
    // Held by shared_ptr so the loader lambdas share one counter with readiness checks.
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
    std::shared_ptr<zt::AppDelegate> app_;
    std::shared_ptr<zt::HomeViewController> home_;
    // Declared after headless_, so it is built from the window's size and scale.
    gfx::Canvas canvas_{headless_.size(), headless_.scale()};
    bool ready_ = false;
};

void BM_HomeFullFrame(benchmark::State& state) {
    HomeTab home;
    if (!home.ready()) {
        state.SkipWithError("the home tab did not fill from the sandbox");
        return;
    }
    // One frame before the loop keeps first-time costs out of the timing.
    home.frame();
    for (auto _ : state) {
        home.frame();
        benchmark::DoNotOptimize(home.canvas().rawPixel(10, 10));
    }
}
BENCHMARK(BM_HomeFullFrame)->Unit(benchmark::kMillisecond);

void BM_HomeScrollStep(benchmark::State& state) {
    HomeTab home;
    if (!home.ready()) {
        state.SkipWithError("the home tab did not fill from the sandbox");
        return;
    }
    constexpr double step = 8;
    // y bounces between 0 and three rows in 8-point steps; with a 100-point row, far is 300, the
    // 38th step reaches 304, the direction flips, and the next step goes to 296.
    const double far = 3 * zt::HomeTableViewCell::rowHeightForScreenWidth(375);
    double y = 0, direction = 1;
    home.frame();
    for (auto _ : state) {
        y += direction * step;
        if (y >= far || y <= 0) direction = -direction;
        home.table().setContentOffset({0, y});
        home.frame();
        benchmark::DoNotOptimize(home.canvas().rawPixel(10, 10));
    }
}
BENCHMARK(BM_HomeScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace
