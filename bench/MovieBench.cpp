// Video messages: converting a camera movie to the MP4 that is sent (5 s, 640x480 at 30 pictures a
// second, with sound), reading its poster, and decoding its pictures for the player. The counter
// "x_realtime" is seconds of movie per second of work.

#include "platform/kits/media/CameraStandIn.h"
#include "platform/kits/media/MovieDecoder.h"
#include "platform/kits/media/MovieExporter.h"
#include "platform/kits/media/MoviePoster.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kSeconds = 5;

// The camera's movie, made once for every benchmark of the program.
struct Movie {
    fs::path folder;
    fs::path path;
    Movie() {
        std::string pattern = (fs::temp_directory_path() / "zitong-movie-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        path = folder / "camera.mov";
        kits::CameraStandIn::recordMovie(path, {.width = 640, .height = 480, .seconds = kSeconds, .frameRate = 30});
    }
    ~Movie() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const Movie& movie() {
    static Movie instance;
    return instance;
}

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
