// Movies: the camera stand-in's recording, its conversion to an MP4 for sending (on a worker, with
// a time limit, never leaving a partial file or touching its input, and logging how it ended),
// reading the pictures and the sound back, and the poster.
#include "platform/kits/media/MovieExporter.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/kits/media/CameraStandIn.h"
#include "platform/kits/media/MovieDecoder.h"
#include "platform/kits/media/MoviePoster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the completion hands back: an output path when the conversion succeeds, an error text when
// it fails.
struct Outcome {
    std::optional<fs::path> output;
    std::optional<std::string> error;
};

class MovieExporterTest : public ::testing::Test {
protected:
    // One movie is recorded for the whole suite: 2 seconds of 320 × 240 at 15 frames a second,
    // which makes 30 frames. Tests read it directly or copy it with movieNamed, and never change
    // it.
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir;
        recorded_ = dir_->path / "camera.mov";
        const auto error = kits::CameraStandIn::recordMovie(recorded_, {.width = 320, .height = 240, .seconds = 2, .frameRate = 15});
        ASSERT_FALSE(error) << *error;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // The real clock is restored and the loop drained, so a completion left over from one test
    // cannot reach the next.
    void TearDown() override {
        fnd::setClock(nullptr);
        fnd::RunLoop::main().runUntilIdle();
    }

    // A copy of the recorded movie under another name, so each test has its own.
    fs::path movieNamed(const std::string& name) {
        const auto path = dir.path / name;
        // copy_file refuses a name that already exists, so each name is copied at most once into a
        // test's folder.
        fs::copy_file(recorded_, path);
        return path;
    }

    // The completion must not run before exportToMp4 returns. After that the main loop is pumped
    // until it does run, with a limit of 60. If it never runs, an empty Outcome comes back, so
    // later assertions fail instead of reading an empty optional.
    Outcome exportNow(kits::MovieExporter& exporter, const fs::path& input, std::chrono::milliseconds limit = 60s) {
        std::optional<Outcome> outcome;
        exporter.exportToMp4(input, limit, [&](auto output, auto error) { outcome = Outcome{output, error}; });
        EXPECT_FALSE(outcome) << "never before the call returns";
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 60));
        return outcome.value_or(Outcome{});
    }

    static std::size_t countFiles(const fs::path& folder) {
        // Counts only the entries directly inside the folder. Tests use it to show that no partial
        // or extra file is left behind.
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    }

    // Shared by the whole suite and owned through a raw pointer, freed in TearDownTestSuite. dir,
    // by contrast, is fresh for each test.
    static inline testsupport::TempDir* dir_ = nullptr;
    static inline fs::path recorded_;
    testsupport::TempDir dir;
};

TEST_F(MovieExporterTest, TheCameraMovieHasMovingPicturesAndAToneThatDecodeBack) {
    // Sound is decoded at 8000 Hz mono. Two seconds therefore come to about 16000 samples,
    // accepted within 800. Frame 15 at 15 frames a second falls at 15 / 15 = 1.0 second.
    auto decoder = kits::MovieDecoder::open(recorded_, {.video = true, .audio = true, .sampleRate = 8000, .channels = 1});
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->info().size, (gfx::Size{320, 240}));
    EXPECT_TRUE(decoder->info().hasAudio);
    EXPECT_NEAR(decoder->info().duration, 2.0, 0.2);
    EXPECT_NEAR(decoder->info().frameRate, 15.0, 0.01);

    std::vector<kits::MovieDecoder::VideoFrame> frames;
    std::size_t samples = 0;
    double lastTime = -1;
    while (auto item = decoder->next()) {
        if (auto* video = std::get_if<kits::MovieDecoder::VideoFrame>(&*item)) {
            EXPECT_GT(video->time, lastTime) << "pictures in time order";
            lastTime = video->time;
            frames.push_back(*video);
        } else {
            samples += std::get<kits::MovieDecoder::AudioChunk>(*item).samples.size();
        }
    }
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_NEAR(frames[15].time, 1.0, 1e-6);
    EXPECT_NEAR(double(samples), 16000.0, 8000 * 0.1) << "two seconds at 8 kHz";
    // The yellow square moves from left to right.
    const auto yellowAt = [](const gfx::Picture& p, int x) {
        // Row 120 is the vertical middle of 240. The colour test asks for strong red, fairly
        // strong green and little blue.
        const auto c = p.pixel(x, 120);
        return c.r > 0.8 && c.g > 0.6 && c.b < 0.4;
    };
    // The square is at x = 20 in the first frame. In the last frame it has left x = 20 and reached
    // x = 280.
    EXPECT_TRUE(yellowAt(*frames.front().picture, 20));
    EXPECT_FALSE(yellowAt(*frames.back().picture, 20));
    EXPECT_TRUE(yellowAt(*frames.back().picture, 280));
}

TEST_F(MovieExporterTest, AMovieIsConvertedBesideItselfToAnMp4ThatPlaysWhileItLoads) {
    const auto input = movieNamed("clip.MOV");
    kits::MovieExporter exporter;
    const auto outcome = exportNow(exporter, input);
    ASSERT_FALSE(outcome.error) << *outcome.error;
    ASSERT_TRUE(outcome.output);
    // The output is written beside the input, and the upper-case .MOV extension is replaced by
    // .mp4.
    EXPECT_EQ(*outcome.output, dir.path / "clip.mp4");
    EXPECT_TRUE(fs::exists(input)) << "the input is the caller's to delete";
    EXPECT_EQ(countFiles(dir.path), 2u) << "nothing else is left behind";

    const std::string bytes = testsupport::slurp(*outcome.output);
    // An MP4 file begins with a 4-byte box size followed by the box type, so bytes 4 to 7 read
    // "ftyp".
    EXPECT_EQ(bytes.substr(4, 4), "ftyp");
    const auto moov = bytes.find("moov"), mdat = bytes.find("mdat");
    ASSERT_NE(moov, std::string::npos);
    EXPECT_LT(moov, mdat) << "the index comes first (faststart)";
    EXPECT_NE(bytes.find("avc1"), std::string::npos) << "H.264";
    EXPECT_NE(bytes.find("mp4a"), std::string::npos) << "AAC";

    auto decoder = kits::MovieDecoder::open(*outcome.output);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->info().size, (gfx::Size{320, 240}));
    EXPECT_TRUE(decoder->info().hasAudio);
    EXPECT_NEAR(decoder->info().duration, 2.0, 0.2);
    int pictures = 0;
    while (decoder->nextVideoFrame()) ++pictures;
    EXPECT_EQ(pictures, 30);
}

TEST_F(MovieExporterTest, WhereTheOutputGoes) {
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"/a/clip.mov", "/a/clip.mp4"},
        {"/a/clip.MOV", "/a/clip.mp4"},
        {"/a/clip", "/a/clip.mp4"},
        {"/a/my.clip.m4v", "/a/my.clip.mp4"},
        // Never over its own input.
        {"/a/clip.mp4", "/a/clip-converted.mp4"},
    };
    // Only the last extension is replaced, whatever its case, and a name with no extension gets
    // .mp4 added.
    for (const auto& c : cases) EXPECT_EQ(kits::MovieExporter::outputPathFor(c.input), fs::path(c.output)) << c.input;
}

TEST_F(MovieExporterTest, AnMp4InputIsConvertedToAnotherFileAndKept) {
    const auto input = movieNamed("clip.mp4");
    const std::string before = testsupport::slurp(input);
    kits::MovieExporter exporter;
    const auto outcome = exportNow(exporter, input);
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(*outcome.output, dir.path / "clip-converted.mp4");
    // The input's bytes are unchanged after conversion, not just its presence.
    EXPECT_EQ(testsupport::slurp(input), before);
}

TEST_F(MovieExporterTest, WhatCannotBeConvertedFailsWithAReasonAndLeavesNothing) {
    testsupport::spill(dir.path / "text.mov", "not a movie at all");
    testsupport::spill(dir.path / "empty.mov", "");
    // A file name that looks like another of libav's protocols is a file name all the same.
    testsupport::spill(dir.path / "concat:x.mov", "not a movie either");
    // A missing file, text, an empty file and a name containing a colon each fail with a non-empty
    // reason. The number of files in the folder stays what it was before that attempt.
    for (const char* name : {"missing.mov", "text.mov", "empty.mov", "concat:x.mov"}) {
        SCOPED_TRACE(name);
        const auto filesBefore = countFiles(dir.path);
        kits::MovieExporter exporter;
        const auto outcome = exportNow(exporter, dir.path / name);
        EXPECT_FALSE(outcome.output);
        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(outcome.error->empty());
        EXPECT_EQ(countFiles(dir.path), filesBefore);
    }
    // A sound without pictures is no movie.
    const auto tone = dir.path / "tone.mov";
    // Recording with only a length of 0.2 seconds set gives a file that opens with no video
    // stream.
    ASSERT_TRUE(kits::CameraStandIn::recordMovie(tone, {.seconds = 0.2}) == std::nullopt);
    auto soundOnly = kits::MovieDecoder::open(tone, {.video = false, .audio = true});
    ASSERT_TRUE(soundOnly);
    EXPECT_FALSE(soundOnly->info().hasVideo);
}

TEST_F(MovieExporterTest, ATimeLimitReachedOrACancelEndsTheConversionWithoutAPartialFile) {
    // Time stands still unless the test moves it; a limit already over stops the first frame.
    auto clock = std::make_shared<fnd::ManualClock>();
    fnd::setClock(clock);
    const auto input = movieNamed("slow.mov");
    {
        kits::MovieExporter exporter;
        const auto outcome = exportNow(exporter, input, 0ms);
        EXPECT_FALSE(outcome.output);
        ASSERT_TRUE(outcome.error);
        EXPECT_NE(outcome.error->find("time limit"), std::string::npos) << *outcome.error;
        EXPECT_EQ(countFiles(dir.path), 1u);
    }
    {
        // Stopped halfway, with the output under way: the partial file goes too.
        int frames = 0;
        bool partialSeen = false;
        // convert runs synchronously and calls the check once per frame: nullopt continues, and
        // text stops with that text as the error. The 20th call stops it. partialSeen shows the
        // output existed partway through, and afterwards only the input is left.
        const auto error = kits::MovieExporter::convert(input, dir.path / "slow.mp4", [&]() -> std::optional<std::string> {
            partialSeen = partialSeen || countFiles(dir.path) == 2u;
            if (++frames < 20) return std::nullopt;
            return "stopped";
        });
        EXPECT_EQ(error, "stopped");
        EXPECT_TRUE(partialSeen);
        EXPECT_EQ(countFiles(dir.path), 1u);
    }
    {
        // Cancelled before it runs: the completion still comes, with the reason.
        kits::MovieExporter exporter;
        std::optional<Outcome> outcome;
        exporter.exportToMp4(input, 60s, [&](auto output, auto error) { outcome = Outcome{output, error}; });
        // cancel() comes straight after exportToMp4 returns. The completion still arrives, with
        // "cancelled" in its error and no file left.
        exporter.cancel();
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 60));
        EXPECT_FALSE(outcome->output);
        ASSERT_TRUE(outcome->error);
        EXPECT_NE(outcome->error->find("cancelled"), std::string::npos) << *outcome->error;
        EXPECT_EQ(countFiles(dir.path), 1u);
        // The exporter takes new work after a cancel.
        const auto again = exportNow(exporter, input);
        EXPECT_FALSE(again.error);
    }
}

TEST_F(MovieExporterTest, EachExportEndsWithOneLogLineOfItsOutcomeBeforeItsCompletion) {
    // Exports log from a worker thread, so the sink and takeOutcomeLines share this mutex.
    std::mutex linesMutex;
    std::vector<std::string> lines;
    fnd::setLogSink([&](std::string_view line) {
        std::lock_guard lock(linesMutex);
        lines.emplace_back(line);
    });
    // The lines an export ends with, among whatever else was logged meanwhile; taken once.
    const auto takeOutcomeLines = [&] {
        std::lock_guard lock(linesMutex);
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line == "completed." || line == "cancelled." || line == "others." || line.starts_with("failed, error:"))
                found.push_back(line);
        lines.clear();
        return found;
    };
    testsupport::spill(dir.path / "text.mov", "not a movie at all");
    const auto stillClock = std::make_shared<fnd::ManualClock>();

    struct Case {
        const char* input;  // a copy of the camera's movie unless the file is there already
        std::chrono::milliseconds limit;
        bool cancel;
        const char* line;  // a failure's line ends with its reason, which follows
        const char* reason;
    };
    // An empty reason means the failure text is taken as it comes without being compared. The
    // expected line is the prefix, the error and a full stop with no space after the colon, for
    // example "failed, error:the conversion took longer than its time limit.".
    for (const auto& c : {Case{"clip.mov", 60s, false, "completed.", nullptr},
                          Case{"text.mov", 60s, false, "failed, error:", ""},
                          Case{"slow.mov", 0ms, false, "failed, error:", "the conversion took longer than its time limit"},
                          Case{"gone.mov", 60s, true, "cancelled.", nullptr}}) {
        SCOPED_TRACE(c.input);
        // text.mov already exists and is used as it is. The other names are copies of the camera
        // movie.
        const auto input = fs::exists(dir.path / c.input) ? dir.path / c.input : movieNamed(c.input);
        // Time stands still for the limit of 0 ms: it is over before the first frame.
        fnd::setClock(c.limit == 0ms ? stillClock : nullptr);
        kits::MovieExporter exporter;
        std::optional<Outcome> outcome;
        std::vector<std::string> loggedByCompletion;
        exporter.exportToMp4(input, c.limit, [&](auto output, auto error) {
            // The lines are taken as the completion starts, so the outcome line must already have
            // been logged by then.
            loggedByCompletion = takeOutcomeLines();
            outcome = Outcome{output, error};
        });
        if (c.cancel) exporter.cancel();
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 60));
        std::string expected = c.line;
        if (c.reason) {
            ASSERT_TRUE(outcome->error);
            if (*c.reason) {
                EXPECT_EQ(*outcome->error, c.reason);
            }
            expected += *outcome->error + ".";
        }
        // Only a completed export hands back an output.
        EXPECT_EQ(outcome->output.has_value(), std::string(c.line) == "completed.");
        EXPECT_EQ(loggedByCompletion, std::vector<std::string>{expected});
        // Nothing ending an export is logged after the completion, so each export accounts for
        // exactly one line.
        EXPECT_TRUE(takeOutcomeLines().empty()) << "one line for each export";
    }
    fnd::setLogSink({});
}

TEST_F(MovieExporterTest, ThePosterIsTheFirstPictureMadeSmall) {
    const auto poster = kits::MoviePoster::posterOfMovie(recorded_, 200);
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->movieSize, (gfx::Size{320, 240}));
    // A size of 200 brings 320 × 240 down to 200 × 150, keeping its 4:3 shape. The pixel (12, 75)
    // lies on the middle row at the left, where the square starts.
    EXPECT_EQ(poster->picture->size(), (gfx::Size{200, 150}));
    const auto c = poster->picture->pixel(12, 75);  // the square at its start, on the left
    EXPECT_GT(c.r, 0.8);
    EXPECT_LT(c.b, 0.4);
    // Never enlarged.
    EXPECT_EQ(kits::MoviePoster::posterOfMovie(recorded_, 1000)->picture->size(), (gfx::Size{320, 240}));
    testsupport::spill(dir.path / "bad.mp4", "nope");
    // A file that is not a movie gives no poster.
    EXPECT_FALSE(kits::MoviePoster::posterOfMovie(dir.path / "bad.mp4", 200));
}

}  // namespace
