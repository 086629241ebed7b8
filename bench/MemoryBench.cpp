// The resident memory of the program after a person has been through every tab of the tab bar with
// their pictures loaded, logged in as the verified sample user (aim: under 120 MB). Counters:
//   - rss_MB: the resident set after the last tab; peak_MB: its highest point;
//   - start_MB: the resident set with the tab bar shown, before the tabs were visited;
//   - pictures_MB: the decoded pictures the image loader keeps in memory.
// The sandbox gateway runs in this process (its database, its pictures), so the figures are an
// upper bound of the program's own.
#include "bench/support/ScreenBench.h"
#include "platform/kits/ImageLoader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

void BM_ResidentMemoryAfterEveryTab(benchmark::State& state) {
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
        }
    }
    state.counters["rss_MB"] = double(bench::residentBytes()) / kMegabyte;
    state.counters["peak_MB"] = double(bench::peakResidentBytes()) / kMegabyte;
    state.counters["start_MB"] = double(start) / kMegabyte;
    state.counters["pictures_MB"] = double(kits::ImageLoader::shared()->memoryBytes()) / kMegabyte;
    state.counters["tabs"] = double(tabs);
}
// One visit: the figure is the memory afterwards, not the time.
BENCHMARK(BM_ResidentMemoryAfterEveryTab)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
