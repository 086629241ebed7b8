/*
 * Drives the screen fixture for the benchmarks. The constructor installs a counting image loader
 * and logs in; showTab and push change the screen and then call settle, which polls the on-screen
 * texts and the loading count until both are quiet and then picks the main scroll view. frame and
 * scrollStepFrame draw the window into the one reused canvas, and timeFrames times either of them
 * per benchmark iteration. The loader's callbacks hold the loading counter by shared pointer, so a
 * late answer still has a counter to decrement. The destructor drops the fixture first and then
 * puts back the views' loader.
 */
#include "bench/support/ScreenBench.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Painter.h"
#include "platform/kits/ImageLoader.h"
#include "platform/kitviews/KitWiring.h"
#include "platform/shell/VisibleViews.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace bench {
namespace {

// Points moved per scroll step. It is also the smallest turn-around distance in scrollStepFrame,
// so a list with less room than one step still moves to and fro.
constexpr double kStep = 8;
// Texts unchanged this long (real time, the replies come from the sandbox's threads) count as rest.
constexpr double kQuietSeconds = 0.5;

// Reads the first line that starts with the key and a colon. stoull skips the blanks and stops at
// the unit, and the kB count becomes bytes, e.g. "VmRSS:   1234 kB" gives 1263616. A missing file
// or key gives 0.
std::size_t statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::stoull(line.substr(prefix.size())) * 1024;  // "  1234 kB"
    }
    return 0;
}

}  // namespace

// Works on a copy with nth_element, so the recorded order is kept. With an even count it takes the
// upper middle value, e.g. 4 samples give the one at sorted index 2. No samples give 0.
double Durations::medianMilliseconds() const {
    if (milliseconds_.empty()) return 0;
    auto sorted = milliseconds_;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    return sorted[sorted.size() / 2];
}

std::size_t residentBytes() { return statusBytes("VmRSS"); }
std::size_t peakResidentBytes() { return statusBytes("VmHWM"); }

// canvas_ is sized from the fixture, so fixture_ must come before canvas_ in the member order, as
// it does.
ScreenBench::ScreenBench(fixture::Options options)
    : fixture_(std::make_unique<fixture::ScreenFixture>(std::move(options))), canvas_(fixture_->h().size(), fixture_->h().scale()) {
    // The program's own loader (the fixture's), counted.
    ui::ImageView::setDefaultImageLoader(
        [loading = loading_](const std::string& url, std::function<void(gfx::PictureRef)> done) {
            // The count rises before the load is asked for, so an answer that arrives at once
            // brings it straight back down.
            ++*loading;
            kits::ImageLoader::shared()->load(url, [loading, done = std::move(done)](gfx::PictureRef picture) {
                --*loading;
                done(std::move(picture));
            });
        });
    // showTabBar runs only after a successful login, because && short-circuits.
    ready_ = fixture_->logIn(fixture::verifiedUser()) && fixture_->showTabBar() != nullptr;
}

ScreenBench::~ScreenBench() {
    fixture_.reset();
    // Back to the loader every view uses.
    kitviews::installKitsIntoViews();
}

// The index is checked before the narrowing cast to int. An index out of range returns false
// without settling.
bool ScreenBench::showTab(std::size_t index) {
    auto tabs = fixture_->showTabBar();
    if (index >= tabs->viewControllers().size()) return false;
    tabs->setSelectedIndex(static_cast<int>(index));
    return settle();
}

// A null screen returns false without pushing or settling.
bool ScreenBench::push(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return false;
    fixture_->push(screen);
    return settle();
}

// A change of texts, or any picture still loading, restarts the quiet period. The wait therefore
// ends only after kQuietSeconds of real time with nothing changing, e.g. texts that keep changing
// for 2 s end it at about 2.5 s.
bool ScreenBench::settle(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::string> texts = fixture_->texts();
    auto quietSince = Clock::now();
    const bool settled = fixture_->waitUntil(
        [&] {
            auto now = fixture_->texts();
            if (now != texts || *loading_ > 0) {
                texts = std::move(now);
                quietSince = Clock::now();
                return false;
            }
            return Clock::now() - quietSince >= std::chrono::duration<double>(kQuietSeconds);
        },
        std::chrono::duration<double>(end - Clock::now()).count(), true);
    // Past the pull-down's bounce and the last slide.
    fixture_->h().advance(1);
    // Runs the work that the one-second advance queued before the scroll view is looked up.
    fnd::RunLoop::main().runUntilIdle();
    // The screen may have changed, so the scroll view is found again and the scroll restarts at
    // offset 0, moving forward.
    scrolled_ = mainScrollView();
    offset_ = 0;
    direction_ = 1;
    // True only when the wait went quiet and no picture is still loading after the extra second.
    return settled && *loading_ == 0;
}

// Lays out first so the frames are current. Among enabled scroll views, a strictly larger area
// wins, so ties keep the first seen and a view of zero area is never picked.
std::shared_ptr<ui::ScrollView> ScreenBench::mainScrollView() {
    std::shared_ptr<ui::ScrollView> best;
    double bestArea = 0;
    fixture_->window().layoutIfNeeded();
    for (const auto& seen : shell::visibleViews(fixture_->window())) {
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(seen.view);
        const double area = seen.frame.size.width * seen.frame.size.height;
        if (scroll && scroll->isScrollEnabled() && area > bestArea) {
            best = scroll;
            bestArea = area;
        }
    }
    return best;
}

// scrolled_ is weak. If that view is gone, the window is drawn without marking any layout.
// Clearing to white keeps the last frame's pixels from showing through.
void ScreenBench::frame() {
    if (auto scroll = scrolled_.lock()) scroll->setNeedsLayout();
    canvas_.clear(gfx::Color::white());
    gfx::Painter painter(canvas_);
    fixture_->window().renderTree(painter);
}

// The warm-up frame is not timed. Reading a pixel after each frame keeps the drawing from being
// optimised away.
void ScreenBench::timeFrames(benchmark::State& state, bool scrolling) {
    frame();
    Durations frames;
    for (auto _ : state) {
        frames.time([&] { scrolling ? scrollStepFrame() : frame(); });
        benchmark::DoNotOptimize(canvas_.rawPixel(10, 10));
    }
    state.counters["median_ms"] = frames.medianMilliseconds();
}

// Moves offset_ to and fro between 0 and far, where far is the room capped at three heights but at
// least one step. E.g. height 667 and content 5000 give room 4333 and far 2001: the offset climbs
// by 8 to 2008, turns, falls to 0 and turns again.
void ScreenBench::scrollStepFrame() {
    if (auto scroll = scrolled_.lock()) {
        const double height = scroll->bounds().size.height;
        const double room = scroll->contentSize().height - height;
        const double far = std::max(kStep, std::min(3 * height, room));
        offset_ += direction_ * kStep;
        if (offset_ >= far || offset_ <= 0) direction_ = -direction_;
        scroll->setContentOffset({0, offset_});
    }
    frame();
}

}  // namespace bench
