// Playing a movie on the manual clock: pictures fall due as the clock moves, the sound (decoded off
// the main loop) goes to a scripted speaker from where the movie stands, pausing holds both, the end
// stops on the last picture and a new play starts over; a file that is no movie never plays, nor
// does any where the media libraries are missing; crafted movies are refused or bounded.
#include "platform/kits/media/MoviePlayer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/kits/media/LibavLoader.h"
#include "platform/kits/media/MovieDecoder.h"
#include "platform/kits/media/MoviePoster.h"
#include "platform/kits/support/CraftedMovies.h"
#include "platform/kits/support/SampleMovieSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kits::MoviePlaybackState;

class MoviePlayerTest : public testsupport::SampleMovieSuite {
protected:
    void SetUp() override {
        fnd::setClock(clock);
        player->onPicture = [this](const gfx::PictureRef& p) { pictures.push_back(p); };
        player->onStateChange = [this](MoviePlaybackState s) { states.push_back(s); };
    }
    void TearDown() override {
        player.reset();
        fnd::RunLoop::main().runUntilIdle();
        fnd::setClock(nullptr);
    }

    // The sound comes back from its worker on the main loop.
    static bool soundArrives(const kits::MoviePlayer& p) {
        return fnd::RunLoop::main().runUntil([&p] { return p.hasSound(); }, 60);
    }

    // Where the yellow square stands in the picture shown (its left edge), -1 when none shows.
    static int squareAt(const gfx::Picture& picture) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto c = picture.pixel(x, picture.pixelHeight() / 2);
            if (c.r > 0.8 && c.g > 0.6 && c.b < 0.4) return x;
        }
        return -1;
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<kits::ScriptedAudioOutput> output = std::make_shared<kits::ScriptedAudioOutput>();
    std::shared_ptr<kits::MoviePlayer> player = kits::MoviePlayer::create(movie_, output);
    std::vector<gfx::PictureRef> pictures;
    std::vector<MoviePlaybackState> states;
};

TEST_F(MoviePlayerTest, PicturesFollowTheClockAndTheSoundStartsWhereTheMovieStands) {
    player->setMovieSourceType(kits::MovieSourceType::file);
    ASSERT_TRUE(player->prepareToPlay());
    EXPECT_EQ(player->naturalSize(), (gfx::Size{160, 120}));
    EXPECT_NEAR(player->duration(), 2.0, 0.15);
    ASSERT_TRUE(soundArrives(*player));
    ASSERT_EQ(pictures.size(), 1u) << "the first picture shows before playing";
    const int start = squareAt(*player->currentPicture());
    EXPECT_EQ(start, 0);

    player->play();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::playing);
    EXPECT_TRUE(output->isRunning());
    fnd::RunLoop::main().advance(1.0);
    EXPECT_NEAR(player->currentPlaybackTime(), 1.0, 1e-9);
    const int middle = squareAt(*player->currentPicture());
    EXPECT_GT(middle, start + 40) << "half-way across";
    EXPECT_GE(pictures.size(), 10u);
    EXPECT_EQ(output->pull(800), 800u);
    const auto sound = output->allSamples();
    EXPECT_GT(*std::max_element(sound.begin(), sound.end()), 3000) << "the tone";

    // Paused, nothing moves; played again, it goes on from there.
    player->pause();
    EXPECT_FALSE(output->isRunning());
    const auto shown = pictures.size();
    fnd::RunLoop::main().advance(5.0);
    EXPECT_EQ(pictures.size(), shown);
    EXPECT_NEAR(player->currentPlaybackTime(), 1.0, 1e-9);
    player->play();
    EXPECT_TRUE(output->isRunning());
    fnd::RunLoop::main().advance(0.5);
    EXPECT_GT(squareAt(*player->currentPicture()), middle);

    EXPECT_EQ(states, (std::vector{MoviePlaybackState::playing, MoviePlaybackState::paused, MoviePlaybackState::playing}));
}

TEST_F(MoviePlayerTest, AtTheEndItStopsOnTheLastPictureAndPlaysAgainFromTheStart) {
    player->play();
    fnd::RunLoop::main().advance(3.0);
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::ended);
    EXPECT_FALSE(output->isRunning());
    EXPECT_EQ(pictures.size(), 20u) << "every picture shown once";
    EXPECT_GT(squareAt(*player->currentPicture()), 100);
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate()) << "no timer left running";

    player->play();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::playing);
    EXPECT_EQ(squareAt(*player->currentPicture()), 0);
    EXPECT_NEAR(player->currentPlaybackTime(), 0.0, 1e-9);

    player->stop();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::stopped);
    EXPECT_EQ(states.back(), MoviePlaybackState::stopped);
}

TEST_F(MoviePlayerTest, WithoutASoundDeviceTheMoviePlaysSilently) {
    output->startAnswer = false;
    player->play();
    fnd::RunLoop::main().advance(1.0);
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::playing);
    EXPECT_GT(squareAt(*player->currentPicture()), 40);
}

TEST_F(MoviePlayerTest, WhatIsNoPlayableMovieNeverPlaysAndSaysWhy) {
    testsupport::TempDir dir;
    testsupport::spill(dir.path / "text.mp4", "hello");
    for (const fs::path& path : {dir.path / "text.mp4", dir.path / "missing.mp4"}) {
        auto bad = kits::MoviePlayer::create(path, output);
        EXPECT_FALSE(bad->prepareToPlay());
        ASSERT_TRUE(bad->error());
        EXPECT_FALSE(bad->error()->empty());
        bad->play();
        EXPECT_EQ(bad->playbackState(), MoviePlaybackState::stopped);
        EXPECT_FALSE(bad->currentPicture());
        EXPECT_FALSE(output->isRunning());
    }
    auto streamed = kits::MoviePlayer::create(movie_, output);
    streamed->setMovieSourceType(kits::MovieSourceType::streaming);
    EXPECT_FALSE(streamed->prepareToPlay());
}

TEST_F(MoviePlayerTest, TheSoundThatArrivesWhilePlayingJoinsWhereTheMovieStands) {
    const std::size_t whole = kits::MovieDecoder::open(movie_, {.video = false, .audio = true})->readAllAudio().size();
    player->play();
    EXPECT_FALSE(player->hasSound()) << "decoded off the main loop";
    // Half a second passes before the loop runs again, so the sound cannot be back any earlier.
    clock->advanceBy(0.5);
    ASSERT_TRUE(soundArrives(*player));
    EXPECT_TRUE(output->isRunning());
    EXPECT_EQ(output->pull(whole), whole - 4000) << "the tone from half a second on";
}

// Movies another user of the chat could send: each is refused, or plays with its decoding bounded;
// none ends the program. A picture is bounded as gfx::Picture bounds one (64 Mi pixels), the sound
// to MoviePlayer::maxSoundSeconds.
TEST_F(MoviePlayerTest, ACraftedMovieIsRefusedOrBounded) {
    using testsupport::CraftedTrack;
    const std::string small = testsupport::blackPng(16, 16);
    const std::string huge = testsupport::blackPng(16000, 16000);  // 31 KB, 2 GB as cairo pixels
    const CraftedTrack smallPicture{.kind = CraftedTrack::Kind::pngPictures, .width = 16, .height = 16, .pictures = {small}};
    const std::size_t maxSamples = std::size_t(kits::MoviePlayer::maxSoundSeconds) * 8000;
    struct Case {
        const char* name;
        std::string bytes;
        bool plays;
    };
    const Case cases[] = {
        {"a picture saved as .mp4", huge, false},
        {"pictures larger than the bound, as stated",
         testsupport::craftedMovie({{.kind = CraftedTrack::Kind::pngPictures, .width = 16000, .height = 16000, .pictures = {huge}}}),
         false},
        {"a picture larger than the size stated",
         testsupport::craftedMovie({{.kind = CraftedTrack::Kind::pngPictures, .width = 16, .height = 16, .pictures = {huge}}}),
         false},
        // 8 KB of sound at 1 Hz: over an hour at 8 kHz, past the bound.
        {"sound at 1 Hz", testsupport::craftedMovie({smallPicture, {.kind = CraftedTrack::Kind::pcmSound, .rate = 1, .soundSamples = 4096}}),
         true},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::spill(dir.path / "video.mp4", c.bytes);
        auto crafted = kits::MoviePlayer::create(dir.path / "video.mp4", output);
        crafted->setMovieSourceType(kits::MovieSourceType::file);
        const bool prepared = crafted->prepareToPlay();
        EXPECT_EQ(prepared, c.plays) << crafted->error().value_or("");
        if (prepared != c.plays) continue;
        if (!c.plays) {
            EXPECT_TRUE(crafted->error());
            EXPECT_FALSE(kits::MoviePoster::posterOfMovie(dir.path / "video.mp4", 200));
            continue;
        }
        ASSERT_TRUE(soundArrives(*crafted));
        crafted->play();
        const std::size_t heard = output->pull(maxSamples + 1);
        EXPECT_GT(heard, 0u);
        EXPECT_LE(heard, maxSamples);
        crafted->stop();
    }
}

// A movie tapped on a machine without the media libraries: the player says it cannot be played
// (its screen shows what it shows for a damaged file) instead of ending the program.
TEST(MoviePlayerWithoutMedia, AMovieCannotBePlayedAndNothingEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    testsupport::spill(dir.path / "video.mp4", "bytes of a movie");
    const auto movie = dir.path / "video.mp4";
    EXPECT_EXIT(
        {
            // A process of its own: nothing in it has loaded the libraries yet.
            if (!kits::treatMediaAsMissingForTesting()) std::_Exit(2);
            auto player = kits::MoviePlayer::create(movie, std::make_shared<kits::ScriptedAudioOutput>());
            player->setMovieSourceType(kits::MovieSourceType::file);
            const bool refused = !player->prepareToPlay() && player->error();
            player->play();
            const bool stopped = player->playbackState() == MoviePlaybackState::stopped;
            const bool noPoster = !kits::MoviePoster::posterOfMovie(movie, 200);
            const bool noDecoder = !kits::MovieDecoder::open(movie);
            std::_Exit(refused && stopped && noPoster && noDecoder ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
