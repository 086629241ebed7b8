// The resident memory of the program after a person has been through every tab of the tab bar with
// their sandbox data and pictures loaded, logged in as the verified sample user (aim: under 60 MB).
// Counters, from /proc/self/status:
//   - start_MB: the resident set with the tab bar shown, before the tabs were visited;
//   - tab<N>_MB: the resident set once tab N is at rest, the tabs visited in order;
//   - rss_MB: the resident set at the end; peak_MB: its highest point;
//   - screen_MB: with a screen pushed on top of the last tab (see residentMemory), when there is one;
//   - pictures_MB: the decoded pictures the image loader keeps in memory.
// The sandbox gateway runs in this process (its database, its pictures), so the figures are an
// upper bound of the program's own.
#include "bench/support/ScreenBench.h"
#include "platform/kits/ImageLoader.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Makes a screen to open after the tabs, with whatever it shows already in place; none when it
// cannot (the text of why goes into `error`).
using ScreenFactory = std::function<std::shared_ptr<ui::ViewController>(bench::ScreenBench&, std::string& error)>;

double megabytes(std::size_t bytes) { return double(bytes) / kMegabyte; }

// Every tab in turn, each until it is at rest with its pictures; then the screen `makeScreen`
// makes, if given, pushed and at rest. The chat of 200 messages with pictures is measured through
// this: a factory that fills the conversation and makes the chat screen.
void residentMemory(benchmark::State& state, const ScreenFactory& makeScreen) {
    bench::ScreenBench screen;
    if (!screen.ready()) {
        state.SkipWithError("the verified sample user could not log in");
        return;
    }
    const std::size_t start = bench::residentBytes();
    const std::size_t tabs = screen.fixture().showTabBar()->viewControllers().size();
    for (auto _ : state) {
        for (std::size_t tab = 0; tab < tabs; ++tab) {
            if (!screen.showTab(tab)) {
                state.SkipWithError(("tab " + std::to_string(tab) + " did not come to rest").c_str());
                return;
            }
            state.counters["tab" + std::to_string(tab) + "_MB"] = megabytes(bench::residentBytes());
        }
        if (makeScreen) {
            std::string error;
            auto extra = makeScreen(screen, error);
            if (!extra) {
                state.SkipWithError(error.empty() ? "no screen to open" : error.c_str());
                return;
            }
            if (!screen.push(extra)) {
                state.SkipWithError("the screen did not come to rest");
                return;
            }
            state.counters["screen_MB"] = megabytes(bench::residentBytes());
        }
    }
    state.counters["rss_MB"] = megabytes(bench::residentBytes());
    state.counters["peak_MB"] = megabytes(bench::peakResidentBytes());
    state.counters["start_MB"] = megabytes(start);
    state.counters["pictures_MB"] = megabytes(kits::ImageLoader::shared()->memoryBytes());
    state.counters["tabs"] = double(tabs);
}

void BM_ResidentMemoryAfterEveryTab(benchmark::State& state) { residentMemory(state, {}); }
// One visit: the figure is the memory afterwards, not the time.
BENCHMARK(BM_ResidentMemoryAfterEveryTab)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
