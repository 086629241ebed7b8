// Frames of the main screens at 375x667 @2, each against the sandbox gateway on loopback with the
// verified sample user logged in and every picture of the screen already in memory:
//   - Frame/<screen>: layout and drawing of the whole window into a reused canvas;
//   - ScrollStep/<screen>: the screen's list moved by one step of a finger's scroll (8 points, to
//     and fro over the first screens, so rows come into view and are made anew), then the frame.
// The screens: the home tab, the project detail (of the first project of the home list), the
// holdings tab and the friends list, the last two reached as a person reaches them. The aim is a
// median (the counter median_ms) under 2 ms each.
#include "app/Routes.h"
#include "bench/support/ScreenBench.h"
#include "projects/HomeViewController.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

enum class Screen { home, detail, holdings, friends };

// The tab bar's tabs.
constexpr std::size_t kHomeTab = 0;
constexpr std::size_t kHoldingsTab = 1;
constexpr std::size_t kMineTab = 3;

// Brings the screen up; the text of what went wrong, or none.
std::string show(bench::ScreenBench& screen, Screen which) {
    if (!screen.ready()) return "the verified sample user could not log in";
    switch (which) {
        case Screen::home:
            return screen.showTab(kHomeTab) ? "" : "the home tab did not come to rest";
        case Screen::holdings:
            return screen.showTab(kHoldingsTab) ? "" : "the holdings tab did not come to rest";
        case Screen::detail: {
            if (!zt::routes::detailsViewController.has()) {
                return "routes::detailsViewController is empty: the project detail is not built yet";
            }
            if (!screen.showTab(kHomeTab)) return "the home tab did not come to rest";
            auto tabs = screen.fixture().showTabBar();
            auto home = std::dynamic_pointer_cast<zt::HomeViewController>(tabs->homeController);
            if (!home || home->crowdProjects().empty()) return "the home list is empty";
            return screen.push(zt::routes::detailsViewController.make(home->crowdProjects().front()))
                       ? ""
                       : "the project detail did not come to rest";
        }
        case Screen::friends:
            if (!zt::routes::MyFriendViewController.has()) {
                return "routes::MyFriendViewController is empty: the friends list is not built yet";
            }
            if (!screen.showTab(kMineTab)) return "the 我的 tab did not come to rest";
            return screen.push(zt::routes::MyFriendViewController.make()) ? ""
                                                                           : "the friends list did not come to rest";
    }
    return "no such screen";
}

// Frames of the screen at rest, or each after a scroll step.
void measureFrames(benchmark::State& state, Screen which, bool scrolling) {
    bench::ScreenBench screen;
    if (const auto error = show(screen, which); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (scrolling && !screen.mainScrollView()) {
        state.SkipWithError("the screen shows nothing that scrolls");
        return;
    }
    screen.timeFrames(state, scrolling);
}

void BM_Frame(benchmark::State& state, Screen which) { measureFrames(state, which, false); }
void BM_ScrollStep(benchmark::State& state, Screen which) { measureFrames(state, which, true); }

// A fixed count of frames: each run sets the program up anew, which takes seconds.
constexpr int kFrames = 300;

BENCHMARK_CAPTURE(BM_Frame, home, Screen::home)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_ScrollStep, home, Screen::home)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_Frame, detail, Screen::detail)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_ScrollStep, detail, Screen::detail)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_Frame, holdings, Screen::holdings)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_ScrollStep, holdings, Screen::holdings)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_Frame, friends, Screen::friends)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_ScrollStep, friends, Screen::friends)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
