#pragma once
// The program headless on the screen fixture for the screen benchmarks: 375x667 @2, the sandbox
// gateway in process, the verified sample user logged in, and a count of the pictures still being
// loaded, so that a benchmark measures a screen at rest with every picture in memory.
//
//     bench::ScreenBench screen;
//     if (!screen.ready() || !screen.showTab(0)) { state.SkipWithError("..."); return; }
//     for (auto _ : state) screen.frame();

#include "platform/gfx/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "program/fixture/ScreenFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace bench {

class ScreenBench {
public:
    explicit ScreenBench(fixture::Options options = {});
    ~ScreenBench();
    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;

    fixture::ScreenFixture& fixture() { return *fixture_; }
    // Logged in, with the tab bar shown.
    bool ready() const { return ready_; }

    // Selects the tab and waits until it is at rest; false when it never settles.
    bool showTab(std::size_t index);
    // Pushes the screen onto the selected tab and waits until it is at rest.
    bool push(const std::shared_ptr<ui::ViewController>& screen);
    // Runs the loop (the clock moving, for pull-downs and slides) until no picture is loading and
    // the texts on screen have not changed for a while; then lets the last animations end.
    bool settle(double seconds = 30);

    // The largest scroll view on screen: the list or page a finger would move.
    std::shared_ptr<ui::ScrollView> mainScrollView();

    // One full frame: layout of the main scroll view and drawing of the whole window into a reused
    // canvas, as the desktop window does.
    void frame();
    // Moves the main scroll view one step of a finger's scroll (8 points, to and fro over up to
    // three screens), then a frame: rows that come into view are made anew.
    void scrollStepFrame();
    // Times a frame (or a scroll step and its frame) per iteration, after one frame to warm up, and
    // reports the median as the counter median_ms.
    void timeFrames(benchmark::State& state, bool scrolling);
    const gfx::Canvas& canvas() const { return canvas_; }

    int picturesLoading() const { return *loading_; }

private:
    std::unique_ptr<fixture::ScreenFixture> fixture_;
    std::shared_ptr<int> loading_ = std::make_shared<int>(0);
    gfx::Canvas canvas_;
    std::weak_ptr<ui::ScrollView> scrolled_;
    double offset_ = 0;
    double direction_ = 1;
    bool ready_ = false;
};

// The times of single runs of something, for their median (a frame now and then meets a slow
// moment of the machine; the median is what a person sees).
class Durations {
public:
    template <class F>
    void time(F&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        milliseconds_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double medianMilliseconds() const;

private:
    std::vector<double> milliseconds_;
};

// The resident set of this process in bytes (/proc/self/status), and its peak.
std::size_t residentBytes();
std::size_t peakResidentBytes();

}  // namespace bench
