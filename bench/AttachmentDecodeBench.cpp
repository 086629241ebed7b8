// What the largest attachment of each kind that is still accepted costs: a voice message as long
// as AmrCodec::maxSeconds, a movie whose sound is cut at MoviePlayer::maxSoundSeconds (8 KB of
// sound at 1 Hz, over an hour at 8 kHz), a movie whose pictures have as many pixels as a movie's
// picture may (kMaxMoviePicturePixels), opened and played, and a picture of 64 Mi pixels decoded
// as the chat decodes a received one (on the image loader's workers).
//
// The same picture as a received thumbnail that a chat row shows: decoded on the image loader's
// workers for the row's bubble (120 points square at the screen's scale of 2, as the bubble asks for
// it), then drawn its first two times as the bubble's picture view draws it.
//
// Each benchmark's time is that of the whole work, on whatever thread it runs. The counter "main_ms"
// is the longest step the main thread takes in it: the call that starts it, or one pass of the main
// loop while the workers' results come back (the slowest of the iterations). "peak_MB" is how far
// the resident set of a process of its own (forked for the purpose before any worker thread starts,
// the libraries already loaded) rises during one run: everything it allocates, the libraries' own
// buffers included.

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/PictureTarget.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/AudioPlayer.h"
#include "platform/kits/ImageLoader.h"
#include "platform/kits/media/LibavLoader.h"
#include "platform/kits/media/MovieDecoder.h"
#include "platform/kits/media/MoviePlayer.h"
#include "tests/platform/kits/support/CraftedMovies.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t sideOf(std::int64_t pixels) {
    std::uint32_t side = 1;
    while (std::int64_t(side + 1) * (side + 1) <= pixels) ++side;
    return side;
}
// The movie's pictures: a square at the bound itself. The picture: 8192 x 8192, 64 Mi pixels.
constexpr std::uint32_t kMovieSide = sideOf(kits::kMaxMoviePicturePixels);
static_assert(std::int64_t(kMovieSide) * kMovieSide == kits::kMaxMoviePicturePixels);
constexpr std::uint32_t kPictureSide = 8192;
constexpr int kPlayedPictures = 4;

struct Files {
    fs::path folder;
    fs::path speechVoice;  // speech frames as long as accepted
    fs::path silentVoice;  // as many one-byte "no data" frames
    fs::path soundMovie;   // a small picture and over an hour of sound at 1 Hz
    fs::path pictureMovie; // pictures at the pixel bound, one a second
    std::string picture;   // a PNG of 64 Mi pixels
    fs::path pictureFile;  // the same, as a received picture's file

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
        picture = testsupport::blackPng(kPictureSide, kPictureSide);
        pictureFile = write("picture.png", picture);
        const std::string moviePicture = testsupport::blackPng(kMovieSide, kMovieSide);
        pictureMovie = write("picture.mp4", testsupport::craftedMovie({{.kind = CraftedTrack::Kind::pngPictures,
                                                                       .width = std::uint16_t(kMovieSide),
                                                                       .height = std::uint16_t(kMovieSide),
                                                                       .pictures = std::vector(kPlayedPictures, moviePicture)}}));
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

// The libraries are loaded before any measurement, so that a child's growth is the work's own.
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

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times one step of the main thread into `longest`.
void step(double& longest, const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    longest = std::max(longest, msSince(start));
}

// Runs the main loop until done(), pass by pass, the longest pass into `longest`; false when done()
// is not true within a minute.
bool runLoopUntil(const std::function<bool()>& done, double& longest) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (msSince(start) > 60'000) return false;
        const auto pass = std::chrono::steady_clock::now();
        if (fnd::RunLoop::main().runOnce())
            longest = std::max(longest, msSince(pass));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

// One run of an attachment's work: false when it was refused; `main` is its longest main-thread step.
using Work = std::function<bool(double& main)>;

// Each kind's work, run once in a process of its own before anything in this process starts a worker
// thread (a forked child has none of its parent's threads).
std::map<std::string, double>& peaks() {
    static std::map<std::string, double> measured;
    return measured;
}

void measure(benchmark::State& state, const std::string& kind, const Work& work) {
    const auto peak = peaks().find(kind);
    if (peak != peaks().end()) state.counters["peak_MB"] = peak->second;
    double longest = 0;
    for (auto _ : state) {
        double main = 0;
        if (!work(main)) {
            state.SkipWithError("the attachment was refused");
            break;
        }
        longest = std::max(longest, main);
    }
    state.counters["main_ms"] = longest;
}

// A voice message at its bound: the tap checks the file (main thread), then the output pulls it a
// frame at a time as SDL's device does (the audio thread); the largest pull is "audio_ms".
bool playVoice(const fs::path& file, double& main, double* audio = nullptr) {
    auto output = std::make_shared<kits::ScriptedAudioOutput>();
    auto player = std::make_shared<kits::AudioPlayer>(output);
    bool started = false;
    step(main, [&] { started = player->play(file, nullptr); });
    if (!started) return false;
    std::size_t heard = 0;
    for (double pull = 0;; pull = 0) {
        std::size_t got = 0;
        step(pull, [&] { got = output->pull(kits::AmrCodec::samplesPerFrame); });
        if (audio) *audio = std::max(*audio, pull);
        heard += got;
        if (got < kits::AmrCodec::samplesPerFrame) break;
    }
    double end = 0;
    step(end, [] { fnd::RunLoop::main().runUntilIdle(); });  // the completion
    main = std::max(main, end);
    return heard == kits::AmrCodec::maxFrames * kits::AmrCodec::samplesPerFrame;
}

// A movie's sound up to its bound: prepared and played (the sound decoded by its worker) until
// the sound is here.
bool playMovieSound(double& main) {
    auto player = kits::MoviePlayer::create(files().soundMovie, std::make_shared<kits::ScriptedAudioOutput>());
    player->setMovieSourceType(kits::MovieSourceType::file);
    step(main, [&] { player->prepareToPlay(); });
    step(main, [&] { player->play(); });
    if (!runLoopUntil([&] { return player->hasSound() || player->error(); }, main)) return false;
    const bool heard = player->hasSound();
    step(main, [&] { player.reset(); });
    return heard;
}

// A movie's first picture at the pixel bound, as tapping it shows it: prepared until the first
// picture shows.
bool showMoviePicture(double& main) {
    auto player = kits::MoviePlayer::create(files().pictureMovie, std::make_shared<kits::ScriptedAudioOutput>());
    player->setMovieSourceType(kits::MovieSourceType::file);
    bool shown = false;
    player->onPicture = [&](const gfx::PictureRef& picture) { shown = picture && picture->pixelWidth() == int(kMovieSide); };
    step(main, [&] { player->prepareToPlay(); });
    if (!runLoopUntil([&] { return shown || player->error(); }, main)) return false;
    step(main, [&] { player.reset(); });
    return shown;
}

// The same movie played through on a manual clock, a second at a time: each picture at the bound
// decoded as it falls due.
bool playMoviePictures(double& main) {
    auto clock = std::make_shared<fnd::ManualClock>();
    fnd::setClock(clock);
    auto player = kits::MoviePlayer::create(files().pictureMovie, std::make_shared<kits::ScriptedAudioOutput>());
    player->setMovieSourceType(kits::MovieSourceType::file);
    int shown = 0;
    player->onPicture = [&](const gfx::PictureRef& picture) { shown += picture ? 1 : 0; };
    step(main, [&] { player->play(); });
    bool played = runLoopUntil([&] { return player->playbackState() == kits::MoviePlaybackState::playing || player->error(); }, main);
    for (int second = 1; played && second < kPlayedPictures; ++second) {
        clock->advanceBy(1.0);
        played = runLoopUntil([&] { return shown > second; }, main);
    }
    clock->advanceBy(1.0);
    played = played && runLoopUntil([&] { return player->playbackState() == kits::MoviePlaybackState::ended; }, main);
    step(main, [&] { player.reset(); });
    fnd::setClock(nullptr);
    return played && shown == kPlayedPictures;
}

// The picture file decoded on a new image loader's workers, as the chat has a received one decoded:
// for where it is drawn, or whole without a target. Making the loader, the call and the passes of
// the main loop until the picture is in are the main thread's steps. Nothing when it failed.
gfx::PictureRef decodeOnWorkers(const gfx::PictureTarget& target, double& main) {
    std::shared_ptr<kits::ImageLoader> loader;
    step(main, [&] {
        kits::ImageLoader::Options options;
        options.folder = files().folder / "images";
        loader = kits::ImageLoader::create(options);
    });
    gfx::PictureRef picture;
    bool done = false;
    step(main, [&] {
        loader->decodeFile(files().pictureFile.string(), target, [&](gfx::PictureRef decoded) {
            picture = std::move(decoded);
            done = true;
        });
    });
    if (!runLoopUntil([&] { return done; }, main)) picture.reset();
    step(main, [&] { loader.reset(); });
    return picture;
}

// A picture of 64 Mi pixels through gfx::Picture's decoder, in one call on the thread that calls it,
// on the image loader's workers, whole.
bool decodePicture(double& main) {
    gfx::PictureRef picture = decodeOnWorkers({}, main);
    const bool decoded = picture && picture->pixelWidth() == int(kPictureSide);
    step(main, [&] { picture.reset(); });
    return decoded;
}

// The picture as a chat row's received thumbnail: handed over for the row, then drawn twice in the
// bubble's rounded rect, filling it.
constexpr double kRowSide = 120;
constexpr double kRowScale = 2;
constexpr double kRowCornerRadius = 8;

bool showThumbnailRow(double& main) {
    gfx::PictureRef picture = decodeOnWorkers({{kRowSide * kRowScale, kRowSide * kRowScale}, true}, main);
    if (!picture) return false;
    const gfx::Rect bubble{0, 0, kRowSide, kRowSide};
    gfx::Canvas canvas(bubble.size, kRowScale);
    for (int draw = 0; draw < 2; ++draw) {
        step(main, [&] {
            gfx::Painter painter(canvas);
            painter.clipToRoundedRect(bubble, kRowCornerRadius);
            painter.drawPicture(*picture, bubble, gfx::ContentMode::aspectFill);
        });
    }
    step(main, [&] { picture.reset(); });
    return true;
}

const std::vector<std::pair<std::string, Work>>& kinds() {
    static const std::vector<std::pair<std::string, Work>> all = {
        {"voice speech", [](double& main) { return playVoice(files().speechVoice, main); }},
        {"voice no-data", [](double& main) { return playVoice(files().silentVoice, main); }},
        {"movie sound", playMovieSound},
        {"movie first picture", showMoviePicture},
        {"movie pictures played", playMoviePictures},
        {"picture", decodePicture},
        {"chat thumbnail", showThumbnailRow},
    };
    return all;
}

const Work& workOf(const std::string& kind) {
    for (const auto& [name, work] : kinds())
        if (name == kind) return work;
    std::abort();
}

void measurePeaks() {
    static const bool measured = [] {
        loadLibraries();
        for (const auto& kind : kinds()) {
            const Work& work = kind.second;
            peaks()[kind.first] = peakGrowthMB([&work] {
                double main = 0;
                work(main);
            });
        }
        return true;
    }();
    (void)measured;
}

void BM_VoiceAtBound(benchmark::State& state) {
    measurePeaks();
    const bool speech = state.range(0) == 0;
    double audio = 0;
    measure(state, speech ? "voice speech" : "voice no-data",
            [&](double& main) { return playVoice(speech ? files().speechVoice : files().silentVoice, main, &audio); });
    state.counters["audio_ms"] = audio;
    state.SetLabel(speech ? "speech frames" : "no-data frames");
}
BENCHMARK(BM_VoiceAtBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MovieSoundAtBound(benchmark::State& state) {
    measurePeaks();
    measure(state, "movie sound", workOf("movie sound"));
}
BENCHMARK(BM_MovieSoundAtBound)->Unit(benchmark::kMillisecond);

void BM_MoviePictureAtBound(benchmark::State& state) {
    measurePeaks();
    measure(state, "movie first picture", workOf("movie first picture"));
    state.SetLabel(std::to_string(kMovieSide) + " x " + std::to_string(kMovieSide));
}
BENCHMARK(BM_MoviePictureAtBound)->Unit(benchmark::kMillisecond);

void BM_MoviePicturesPlayedAtBound(benchmark::State& state) {
    measurePeaks();
    measure(state, "movie pictures played", workOf("movie pictures played"));
    state.SetLabel(std::to_string(kPlayedPictures) + " pictures of " + std::to_string(kMovieSide) + " x " + std::to_string(kMovieSide));
}
BENCHMARK(BM_MoviePicturesPlayedAtBound)->Unit(benchmark::kMillisecond);

void BM_PictureAtBound(benchmark::State& state) {
    measurePeaks();
    measure(state, "picture", workOf("picture"));
    state.SetLabel(std::to_string(files().picture.size() / 1024) + " KB file");
}
BENCHMARK(BM_PictureAtBound)->Unit(benchmark::kMillisecond);

void BM_ChatThumbnailAtBound(benchmark::State& state) {
    measurePeaks();
    measure(state, "chat thumbnail", workOf("chat thumbnail"));
    state.SetLabel(std::to_string(kPictureSide) + " x " + std::to_string(kPictureSide) + " in a row, drawn twice");
}
BENCHMARK(BM_ChatThumbnailAtBound)->Unit(benchmark::kMillisecond);

}  // namespace
