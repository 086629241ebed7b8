// What the largest attachment of each kind that is still accepted costs to decode: a voice message
// as long as AmrCodec::maxSeconds, a movie whose sound is cut at MoviePlayer::maxSoundSeconds (8 KB
// of sound at 1 Hz, over an hour at 8 kHz), a movie whose picture has as many pixels as a picture may
// (kMaxMoviePicturePixels), and a picture of that size through gfx::Picture's decoder.
//
// Each benchmark's time is that of one decode. The counter "peak_MB" is how far the resident set
// of a process of its own (forked for the purpose, the libraries already loaded) rises during one
// decode: everything the decode allocates, the libraries' own buffers included.

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/media/LibavLoader.h"
#include "platform/kits/media/MovieDecoder.h"
#include "platform/kits/media/MoviePlayer.h"
#include "tests/platform/kits/support/CraftedMovies.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSide = 8192;  // 8192 x 8192 = 64 Mi pixels, the bound itself
static_assert(std::int64_t(kSide) * kSide == kits::kMaxMoviePicturePixels);

struct Files {
    fs::path folder;
    fs::path speechVoice;  // speech frames as long as accepted
    fs::path silentVoice;  // as many one-byte "no data" frames
    fs::path soundMovie;   // a small picture and over an hour of sound at 1 Hz
    fs::path pictureMovie; // one picture at the pixel bound
    std::string picture;   // a PNG at the pixel bound

    Files() {
        std::string pattern = (fs::temp_directory_path() / "attachment-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;

        // A voice-band sound, so that the frames are full speech frames.
        std::vector<std::int16_t> sound(std::size_t(kits::AmrCodec::maxSeconds) * kits::AmrCodec::sampleRate);
        for (std::size_t i = 0; i < sound.size(); ++i) {
            const double t = double(i) / kits::AmrCodec::sampleRate;
            sound[i] = std::int16_t(6000 * std::sin(2 * std::numbers::pi * (140 + 40 * std::sin(6 * t)) * t));
        }
        speechVoice = write("speech.amr", kits::AmrCodec::encode(sound));
        silentVoice = write("silent.amr", "#!AMR\n" + std::string(kits::AmrCodec::maxFrames, char(15 << 3 | 0x04)));

        using testsupport::CraftedTrack;
        const CraftedTrack small{.kind = CraftedTrack::Kind::pngPictures, .width = 16, .height = 16, .pictures = {testsupport::blackPng(16, 16)}};
        soundMovie = write("sound.mp4", testsupport::craftedMovie({small, {.kind = CraftedTrack::Kind::pcmSound, .rate = 1, .soundSamples = 4096}}));
        picture = testsupport::blackPng(kSide, kSide);
        pictureMovie = write("picture.mp4", testsupport::craftedMovie({{.kind = CraftedTrack::Kind::pngPictures,
                                                                       .width = std::uint16_t(kSide),
                                                                       .height = std::uint16_t(kSide),
                                                                       .pictures = {picture}}}));
    }
    ~Files() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path write(const char* name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
};

const Files& files() {
    static Files instance;
    return instance;
}

long residentKB() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs the work once in a forked child: how far its peak resident set rose above where it started.
double peakGrowthMB(const std::function<void()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // What the parent freed goes back to the system, or the child would reuse it unseen.
        malloc_trim(0);
        const long before = residentKB();
        work();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double mb = double(usage.ru_maxrss - before) / 1024;
        if (write(pipeEnds[1], &mb, sizeof mb) != sizeof mb) _exit(1);
        _exit(0);
    }
    close(pipeEnds[1]);
    double mb = -1;
    if (child < 0 || read(pipeEnds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return mb;
}

// The libraries are loaded before any measurement, so that a child's growth is the decode's own.
// Large blocks are always mapped apart, so that a freed one leaves the resident set at once.
void loadLibraries() {
    static const bool loaded = [] {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        kits::mediaAvailable();
        auto small = kits::MovieDecoder::open(files().soundMovie);
        if (small) small->nextVideoFrame();
        return true;
    }();
    (void)loaded;
}

void measure(benchmark::State& state, const std::function<bool()>& decode) {
    loadLibraries();
    state.counters["peak_MB"] = peakGrowthMB([&] { decode(); });
    for (auto _ : state)
        if (!decode()) state.SkipWithError("the attachment was refused");
}

// A voice message at its bound, read and decoded as the tap that plays it does (main thread).
void BM_VoiceAtBound(benchmark::State& state) {
    const fs::path& file = state.range(0) == 0 ? files().speechVoice : files().silentVoice;
    measure(state, [&] {
        auto samples = kits::AmrCodec::readVoiceFile(file);
        benchmark::DoNotOptimize(samples);
        return samples && samples->size() == kits::AmrCodec::maxFrames * kits::AmrCodec::samplesPerFrame;
    });
    state.SetLabel(state.range(0) == 0 ? "speech frames" : "no-data frames");
}
BENCHMARK(BM_VoiceAtBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A movie's sound up to its bound, as the player's worker decodes it (off the main thread).
void BM_MovieSoundAtBound(benchmark::State& state) {
    constexpr std::size_t kMax = std::size_t(kits::MoviePlayer::maxSoundSeconds) * 8000;
    measure(state, [&] {
        auto decoder = kits::MovieDecoder::open(files().soundMovie, {.video = false, .audio = true});
        if (!decoder) return false;
        const auto sound = decoder->readAllAudio(kMax);
        benchmark::DoNotOptimize(sound.data());
        return sound.size() == kMax;
    });
}
BENCHMARK(BM_MovieSoundAtBound)->Unit(benchmark::kMillisecond);

// A movie's first picture at the pixel bound, as preparing to play shows it (main thread).
void BM_MoviePictureAtBound(benchmark::State& state) {
    measure(state, [&] {
        auto decoder = kits::MovieDecoder::open(files().pictureMovie, {.video = true, .audio = false});
        if (!decoder) return false;
        const auto frame = decoder->nextVideoFrame();
        return frame && frame->picture && frame->picture->pixelWidth() == int(kSide);
    });
}
BENCHMARK(BM_MoviePictureAtBound)->Unit(benchmark::kMillisecond);

// A picture at the pixel bound through gfx::Picture's decoder.
void BM_PictureAtBound(benchmark::State& state) {
    const auto& png = files().picture;
    measure(state, [&] {
        const auto picture = gfx::Picture::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        return picture && picture->pixelWidth() == int(kSide);
    });
    state.SetLabel(std::to_string(png.size() / 1024) + " KB file");
}
BENCHMARK(BM_PictureAtBound)->Unit(benchmark::kMillisecond);

// What the main thread spends preparing the movie whose sound is at the bound: the sound itself is
// decoded by the worker. Last: it starts that worker's thread, and the benchmarks above fork.
void BM_MoviePrepareToPlaySoundAtBound(benchmark::State& state) {
    loadLibraries();
    for (auto _ : state) {
        auto player = kits::MoviePlayer::create(files().soundMovie, std::make_shared<kits::ScriptedAudioOutput>());
        if (!player->prepareToPlay()) state.SkipWithError("the movie was refused");
        state.PauseTiming();
        player.reset();  // its sound's decoding stops
        fnd::RunLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoviePrepareToPlaySoundAtBound)->Unit(benchmark::kMillisecond);

}  // namespace
