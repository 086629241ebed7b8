// Video messages: converting a camera movie to the MP4 that is sent (5 s, 640x480 at 30 pictures a
// second, with sound), reading its poster, and decoding its pictures for the player. The counter
// "x_realtime" is seconds of movie per second of work. And the movie screen's main thread: its
// longest step ("main_ms": a pass of the main loop and the drawing of the window after it) while a
// movie whose pictures are at the bound (4096 x 4096) plays, and the same for the program's first
// movie tap until its first picture shows, with the tap itself apart ("tap_ms"). The screen's texts
// are drawn once before, so that loading the fonts counts for neither.

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/media/CameraStandIn.h"
#include "platform/kits/media/MovieDecoder.h"
#include "platform/kits/media/MovieExporter.h"
#include "platform/kits/media/MoviePoster.h"
#include "platform/kitviews/MovieMessages.h"
#include "platform/kitviews/MoviePlayerViewController.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/platform/kits/support/CraftedMovies.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kSeconds = 5;

// A movie file in a temporary folder that goes with it, written by `write` once for every benchmark
// of the program.
struct Movie {
    fs::path folder;
    fs::path path;
    Movie(const char* name, const std::function<void(const fs::path&)>& write) {
        std::string pattern = (fs::temp_directory_path() / "zitong-movie-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        path = folder / name;
        write(path);
    }
    ~Movie() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// The camera's movie.
const Movie& movie() {
    static Movie instance("camera.mov", [](const fs::path& path) {
        kits::CameraStandIn::recordMovie(path, {.width = 640, .height = 480, .seconds = kSeconds, .frameRate = 30});
    });
    return instance;
}

// A movie whose pictures are at the bound, 4096 x 4096, two a second for three seconds: written byte
// by byte, so that making it loads no media library.
constexpr std::uint16_t kBoundSide = 4096;
constexpr int kBoundPictures = 6;

const Movie& boundMovie() {
    static Movie instance("bound.mp4", [](const fs::path& path) {
        const std::string picture = testsupport::blackPng(kBoundSide, kBoundSide);
        std::ofstream(path, std::ios::binary) << testsupport::craftedMovie(
            {{.kind = testsupport::CraftedTrack::Kind::pngPictures, .width = kBoundSide, .height = kBoundSide,
              .pictures = std::vector(kBoundPictures, picture), .timescale = 2}});
    });
    return instance;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The movie screen over a chat screen, headless on a manual clock, drawn as the window shows it.
struct MovieScreen {
    shell::Headless headless;
    std::shared_ptr<ui::ViewController> chat = std::make_shared<ui::ViewController>();
    std::shared_ptr<kitviews::MoviePlayerViewController> screen;
    double longest = 0;  // the longest step of the main thread, in ms

    MovieScreen() {
        headless.installManualClock();
        ui::setRootViewController(*headless.window(), chat);
        headless.runUntilIdle();
        headless.render();
    }

    // One step of the main thread: `work`, then the window drawn.
    void step(const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        headless.render();
        longest = std::max(longest, msSince(start));
    }
    // The main loop pass by pass until done(); false when it is not done within a minute.
    bool runUntil(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (msSince(start) > 60'000) return false;
            bool ran = false;
            const auto pass = std::chrono::steady_clock::now();
            ran = fnd::RunLoop::main().runOnce();
            if (!ran) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                continue;
            }
            headless.render();
            longest = std::max(longest, msSince(pass));
        }
        return true;
    }
    // The tap on a video message: the screen presented over the chat, its movie prepared; the
    // duration of the tap itself into `tap`.
    void tap(const fs::path& path, double& tap) {
        const auto start = std::chrono::steady_clock::now();
        kitviews::MovieMessages::playVideoWithVideoPath(*chat, path.string());
        tap = msSince(start);
        longest = std::max(longest, tap);
        step([&] { headless.advance(ui::ViewController::modalTransitionDuration); });
        screen = std::dynamic_pointer_cast<kitviews::MoviePlayerViewController>(chat->presentedViewController());
    }
    bool playing() const {
        return screen && screen->moviePlayer()->playbackState() == kits::MoviePlaybackState::playing;
    }
};

// The texts the movie screen shows, drawn once in fonts it uses, so that the first drawing of any
// text in the process (fonts looked up and loaded) is not counted as the movie's.
void warmTexts() {
    static const bool warmed = [] {
        shell::Headless headless;
        auto root = ui::View::create(ui::Screen::main().bounds());
        double y = 0;
        for (const auto& font : {gfx::Font::system(13), gfx::Font::boldSystem(16), gfx::Font::system(16)}) {
            auto label = ui::View::create<ui::Label>(gfx::Rect{0, y, 300, 44});
            label->setFont(font);
            label->setText("完成 播放 暂停 0:00 / 0:03 无法播放此视频");
            root->addSubview(label);
            y += 50;
        }
        headless.setRootView(root);
        headless.render();
        return true;
    }();
    (void)warmed;
}

// The first tap in a process of its own (forked before this process has loaded any media library)
// until the first picture shows: {tap_ms, main_ms}, negative when it did not play.
std::pair<double, double> firstTap() {
    int ends[2];
    if (pipe(ends) != 0) return {-1, -1};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::pair<double, double> measured{-1, -1};
        {
            MovieScreen movieScreen;
            double tap = 0;
            movieScreen.tap(boundMovie().path, tap);
            if (movieScreen.runUntil([&] { return movieScreen.playing() || (movieScreen.screen && movieScreen.screen->moviePlayer()->error()); }) &&
                movieScreen.playing())
                measured = {tap, movieScreen.longest};
        }
        if (write(ends[1], &measured, sizeof measured) != sizeof measured) _exit(1);
        _exit(0);
    }
    close(ends[1]);
    std::pair<double, double> measured{-1, -1};
    if (child < 0 || read(ends[0], &measured, sizeof measured) != sizeof measured) measured = {-1, -1};
    close(ends[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return measured;
}

// First of the benchmarks, so that nothing in this process has loaded the media libraries yet.
void BM_MovieScreenFirstTap(benchmark::State& state) {
    boundMovie();
    warmTexts();
    double tap = 0, main = 0;
    for (auto _ : state) {
        const auto [tapMs, mainMs] = firstTap();
        if (mainMs < 0) {
            state.SkipWithError("the movie did not play");
            break;
        }
        tap = std::max(tap, tapMs);
        main = std::max(main, mainMs);
    }
    state.counters["tap_ms"] = tap;
    state.counters["main_ms"] = main;
    state.SetLabel(std::to_string(kBoundSide) + " x " + std::to_string(kBoundSide));
}
BENCHMARK(BM_MovieScreenFirstTap)->Unit(benchmark::kMillisecond)->Iterations(1);

// The movie at the bound played through on the movie screen, the clock moved a picture at a time.
void BM_MovieScreenPlaysAtBound(benchmark::State& state) {
    warmTexts();
    double main = 0;
    for (auto _ : state) {
        MovieScreen movieScreen;
        double tap = 0;
        movieScreen.tap(boundMovie().path, tap);
        bool played = movieScreen.runUntil([&] { return movieScreen.playing() || movieScreen.screen->moviePlayer()->error(); }) &&
                      movieScreen.playing();
        int shown = 1;
        gfx::PictureRef last = movieScreen.screen->movieView()->picture();
        for (int picture = 1; played && picture < kBoundPictures; ++picture) {
            movieScreen.step([&] { movieScreen.headless.advance(0.5); });
            played = movieScreen.runUntil([&] { return movieScreen.screen->movieView()->picture() != last; });
            last = movieScreen.screen->movieView()->picture();
            ++shown;
        }
        movieScreen.step([&] { movieScreen.screen->close(); });
        if (!played || shown != kBoundPictures) {
            state.SkipWithError("the movie did not play through");
            break;
        }
        main = std::max(main, movieScreen.longest);
    }
    state.counters["main_ms"] = main;
    state.SetLabel(std::to_string(kBoundPictures) + " pictures of " + std::to_string(kBoundSide) + " x " + std::to_string(kBoundSide));
}
BENCHMARK(BM_MovieScreenPlaysAtBound)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConvertToMp4(benchmark::State& state) {
    const auto output = movie().folder / "camera.mp4";
    for (auto _ : state) {
        const auto error = kits::MovieExporter::convert(movie().path, output, [] { return std::optional<std::string>(); });
        if (error) state.SkipWithError(error->c_str());
    }
    state.counters["x_realtime"] = benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertToMp4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Poster(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(kits::MoviePoster::posterOfMovie(movie().path, 200));
}
BENCHMARK(BM_Poster)->Unit(benchmark::kMillisecond);

void BM_DecodePictures(benchmark::State& state) {
    for (auto _ : state) {
        auto decoder = kits::MovieDecoder::open(movie().path, kits::MovieDecoder::Options{.video = true, .audio = false});
        int pictures = 0;
        while (decoder && decoder->nextVideoFrame()) ++pictures;
        benchmark::DoNotOptimize(pictures);
    }
    state.counters["x_realtime"] = benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePictures)->Unit(benchmark::kMillisecond);

}  // namespace
