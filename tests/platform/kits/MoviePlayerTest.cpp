// Playing a movie on the manual clock: the pictures (decoded off the main loop) fall due as the clock
// moves, the sound (decoded off the main loop too) goes to a scripted speaker from where the movie
// stands, pausing holds both, the end stops on the last picture and a new play starts over; a file
// that is no movie never plays, nor does any where the media libraries are missing; crafted movies
// are refused or bounded.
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
        watch(*player);
    }
    void TearDown() override {
        player.reset();
        fnd::RunLoop::main().runUntilIdle();
        fnd::setClock(nullptr);
    }

    void watch(kits::MoviePlayer& p) {
        p.onPrepared = [this] { ++prepares; };
        p.onPicture = [this](const gfx::PictureRef& picture) { pictures.push_back(picture); };
        p.onStateChange = [this](MoviePlaybackState s) { states.push_back(s); };
    }

    // What the workers hand back comes on the main loop.
    static bool preparingEnds(const kits::MoviePlayer& p) {
        return fnd::RunLoop::main().runUntil([&p] { return p.isPreparedToPlay() || p.error(); }, 60);
    }
    static bool soundArrives(const kits::MoviePlayer& p) {
        return fnd::RunLoop::main().runUntil([&p] { return p.hasSound(); }, 60);
    }
    // The picture shown is the one the clock calls for.
    static bool picturesCatchUp(const kits::MoviePlayer& p) {
        return fnd::RunLoop::main().runUntil([&p] { return !p.isDecodingPicture(); }, 60);
    }
    static bool reaches(const kits::MoviePlayer& p, MoviePlaybackState state) {
        return fnd::RunLoop::main().runUntil([&p, state] { return p.playbackState() == state; }, 60);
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
    int prepares = 0;
    std::vector<gfx::PictureRef> pictures;
    std::vector<MoviePlaybackState> states;
};

TEST_F(MoviePlayerTest, PicturesFollowTheClockAndTheSoundStartsWhereTheMovieStands) {
    player->setMovieSourceType(kits::MovieSourceType::file);
    ASSERT_TRUE(player->prepareToPlay());
    EXPECT_FALSE(player->isPreparedToPlay()) << "opened and decoded off the main loop";
    EXPECT_FALSE(player->currentPicture());
    EXPECT_FALSE(player->error());
    ASSERT_TRUE(preparingEnds(*player));
    ASSERT_TRUE(player->isPreparedToPlay()) << player->error().value_or("");
    EXPECT_EQ(prepares, 1);
    EXPECT_EQ(player->naturalSize(), (gfx::Size{160, 120}));
    EXPECT_NEAR(player->duration(), 2.0, 0.15);
    ASSERT_EQ(pictures.size(), 1u) << "the first picture shows before playing";
    const int start = squareAt(*player->currentPicture());
    EXPECT_EQ(start, 0);

    player->play();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::playing);
    ASSERT_TRUE(soundArrives(*player));
    EXPECT_TRUE(output->isRunning());
    fnd::RunLoop::main().advance(1.0);
    ASSERT_TRUE(picturesCatchUp(*player));
    EXPECT_NEAR(player->currentPlaybackTime(), 1.0, 1e-9);
    const int middle = squareAt(*player->currentPicture());
    EXPECT_GT(middle, start + 40) << "half-way across";
    EXPECT_EQ(output->pull(800), 800u);
    const auto sound = output->allSamples();
    EXPECT_GT(*std::max_element(sound.begin(), sound.end()), 3000) << "the tone";

    // Paused, nothing moves; played again, it goes on from there.
    player->pause();
    EXPECT_FALSE(output->isRunning());
    const auto shown = pictures.size();
    fnd::RunLoop::main().advance(5.0);
    ASSERT_TRUE(picturesCatchUp(*player));
    EXPECT_EQ(pictures.size(), shown);
    EXPECT_NEAR(player->currentPlaybackTime(), 1.0, 1e-9);
    player->play();
    EXPECT_TRUE(output->isRunning());
    fnd::RunLoop::main().advance(0.5);
    ASSERT_TRUE(picturesCatchUp(*player));
    EXPECT_GT(squareAt(*player->currentPicture()), middle);

    EXPECT_EQ(states, (std::vector{MoviePlaybackState::playing, MoviePlaybackState::paused, MoviePlaybackState::playing}));
}

TEST_F(MoviePlayerTest, AtTheEndItStopsOnTheLastPictureAndPlaysAgainFromTheStart) {
    player->play();
    ASSERT_TRUE(reaches(*player, MoviePlaybackState::playing)) << "once prepared";
    fnd::RunLoop::main().advance(3.0);
    ASSERT_TRUE(reaches(*player, MoviePlaybackState::ended));
    EXPECT_FALSE(output->isRunning());
    EXPECT_GT(squareAt(*player->currentPicture()), 100) << "the last picture";
    for (std::size_t i = 1; i < pictures.size(); ++i)
        EXPECT_GT(squareAt(*pictures[i]), squareAt(*pictures[i - 1])) << "in order, none twice";
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate()) << "no timer left running";

    player->play();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::playing);
    EXPECT_NEAR(player->currentPlaybackTime(), 0.0, 1e-9);
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return squareAt(*player->currentPicture()) == 0; }, 60))
        << "the first picture again";

    player->stop();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::stopped);
    EXPECT_EQ(states.back(), MoviePlaybackState::stopped);
}

TEST_F(MoviePlayerTest, WithoutASoundDeviceTheMoviePlaysSilently) {
    output->startAnswer = false;
    player->play();
    ASSERT_TRUE(reaches(*player, MoviePlaybackState::playing));
    fnd::RunLoop::main().advance(1.0);
    ASSERT_TRUE(picturesCatchUp(*player));
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::playing);
    EXPECT_GT(squareAt(*player->currentPicture()), 40);
}

TEST_F(MoviePlayerTest, WhatIsNoPlayableMovieNeverPlaysAndSaysWhy) {
    testsupport::TempDir dir;
    testsupport::spill(dir.path / "text.mp4", "hello");
    for (const fs::path& path : {dir.path / "text.mp4", dir.path / "missing.mp4"}) {
        SCOPED_TRACE(path);
        prepares = 0;
        auto bad = kits::MoviePlayer::create(path, output);
        watch(*bad);
        bad->play();  // prepares, to play once prepared
        ASSERT_TRUE(preparingEnds(*bad));
        EXPECT_EQ(prepares, 1);
        EXPECT_FALSE(bad->isPreparedToPlay());
        ASSERT_TRUE(bad->error());
        EXPECT_FALSE(bad->error()->empty());
        EXPECT_FALSE(bad->prepareToPlay());
        bad->play();
        EXPECT_EQ(bad->playbackState(), MoviePlaybackState::stopped);
        EXPECT_FALSE(bad->currentPicture());
        EXPECT_FALSE(output->isRunning());
    }
    auto streamed = kits::MoviePlayer::create(movie_, output);
    streamed->setMovieSourceType(kits::MovieSourceType::streaming);
    EXPECT_FALSE(streamed->prepareToPlay());
    EXPECT_TRUE(streamed->error());
}

TEST_F(MoviePlayerTest, TheSoundThatArrivesWhilePlayingJoinsWhereTheMovieStands) {
    const std::size_t whole = kits::MovieDecoder::open(movie_, {.video = false, .audio = true})->readAllAudio().size();
    player->prepareToPlay();
    ASSERT_TRUE(preparingEnds(*player));
    player->play();
    EXPECT_FALSE(player->hasSound()) << "decoded off the main loop, from the first play on";
    // Half a second passes before the loop runs again, so the sound cannot be back any earlier.
    clock->advanceBy(0.5);
    ASSERT_TRUE(soundArrives(*player));
    EXPECT_TRUE(output->isRunning());
    EXPECT_EQ(output->pull(whole), whole - 4000) << "the tone from half a second on";
}

// Movies another user of the chat could send: each is refused, or plays with its decoding bounded;
// none ends the program. A picture is bounded to 4096 x 4096 pixels, the sound to
// MoviePlayer::maxSoundSeconds.
TEST_F(MoviePlayerTest, ACraftedMovieIsRefusedOrBounded) {
    using testsupport::CraftedTrack;
    const std::string small = testsupport::blackPng(16, 16);
    const std::string huge = testsupport::blackPng(16000, 16000);  // 31 KB, 2 GB as cairo pixels
    const std::string past = testsupport::blackPng(4097, 4096);    // one column past the bound
    auto track = [](std::uint16_t width, std::uint16_t height, const std::string& picture) {
        return CraftedTrack{.kind = CraftedTrack::Kind::pngPictures, .width = width, .height = height, .pictures = {picture}};
    };
    const std::size_t maxSamples = std::size_t(kits::MoviePlayer::maxSoundSeconds) * 8000;
    struct Case {
        const char* name;
        std::string bytes;
        bool plays;
        bool sound = false;
    };
    const Case cases[] = {
        {"a picture saved as .mp4", huge, false},
        {"pictures larger than the bound, as stated", testsupport::craftedMovie({track(16000, 16000, huge)}), false},
        {"pictures one column past the bound, as stated", testsupport::craftedMovie({track(4097, 4096, small)}), false},
        {"pictures at the bound, as stated", testsupport::craftedMovie({track(4096, 4096, small)}), true},
        {"a picture larger than the size stated", testsupport::craftedMovie({track(16, 16, huge)}), false},
        {"a picture one column past the bound, in a small stated size", testsupport::craftedMovie({track(16, 16, past)}), false},
        // 8 KB of sound at 1 Hz: over an hour at 8 kHz, past the bound.
        {"sound at 1 Hz",
         testsupport::craftedMovie({track(16, 16, small), {.kind = CraftedTrack::Kind::pcmSound, .rate = 1, .soundSamples = 4096}}),
         true, true},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::spill(dir.path / "video.mp4", c.bytes);
        auto crafted = kits::MoviePlayer::create(dir.path / "video.mp4", output);
        crafted->setMovieSourceType(kits::MovieSourceType::file);
        crafted->prepareToPlay();
        ASSERT_TRUE(preparingEnds(*crafted));
        EXPECT_EQ(crafted->isPreparedToPlay(), c.plays) << crafted->error().value_or("");
        if (crafted->isPreparedToPlay() != c.plays) continue;
        if (!c.plays) {
            EXPECT_TRUE(crafted->error());
            EXPECT_FALSE(kits::MoviePoster::posterOfMovie(dir.path / "video.mp4", 200));
            continue;
        }
        if (!c.sound) continue;
        crafted->play();
        ASSERT_TRUE(soundArrives(*crafted));
        const std::size_t heard = output->pull(maxSamples + 1);
        EXPECT_GT(heard, 0u);
        EXPECT_LE(heard, maxSamples);
        crafted->stop();
    }
}

// Thousands of pictures at one time: each step of the worker decodes a few and the player shows the
// latest of them, so no step of the main loop waits for thousands, and the last picture still shows.
// The player draws its pictures within its picture box on the worker: the movie's aspect kept,
// never enlarged, never below a pixel; without a box at the movie's own size.
TEST_F(MoviePlayerTest, PicturesAreDrawnWithinThePictureBox) {
    const struct {
        gfx::Size box;
        gfx::Size drawn;
    } cases[] = {
        {{}, {160, 120}},
        {{80, 80}, {80, 60}},
        {{1000, 30}, {40, 30}},
        {{640, 480}, {160, 120}},
        {{1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.width << " x " << c.box.height);
        auto boxed = kits::MoviePlayer::create(movie_, output);
        boxed->setPictureBox(c.box);
        ASSERT_TRUE(boxed->prepareToPlay());
        ASSERT_TRUE(preparingEnds(*boxed));
        ASSERT_TRUE(boxed->currentPicture());
        EXPECT_EQ(boxed->currentPicture()->size(), c.drawn);
        EXPECT_EQ(boxed->naturalSize(), (gfx::Size{160, 120})) << "the movie's own size whatever the box";
    }
    EXPECT_EQ(kits::MovieDecoder::sizeWithin({4096, 4096}, {750, 1334}), (gfx::Size{750, 750}));
    EXPECT_EQ(kits::MovieDecoder::sizeWithin({1, 5000}, {10, 10}), (gfx::Size{1, 10}));
}

TEST_F(MoviePlayerTest, ThousandsOfPicturesAtOneTimeAreDecodedAFewAStep) {
    using testsupport::CraftedTrack;
    constexpr int kPictures = 2000;
    CraftedTrack track{.kind = CraftedTrack::Kind::pngPictures, .width = 16, .height = 16, .pictureTicks = 0};
    for (int i = 0; i < kPictures; ++i) track.pictures.push_back(testsupport::numberedPng(std::uint16_t(i)));
    testsupport::TempDir dir;
    testsupport::spill(dir.path / "video.mp4", testsupport::craftedMovie({track}));
    auto crafted = kits::MoviePlayer::create(dir.path / "video.mp4", output);
    watch(*crafted);
    crafted->play();
    ASSERT_TRUE(reaches(*crafted, MoviePlaybackState::playing)) << crafted->error().value_or("");
    fnd::RunLoop::main().advance(1.0);
    ASSERT_TRUE(reaches(*crafted, MoviePlaybackState::ended));

    auto numberOf = [](const gfx::Picture& picture) {
        int number = 0;
        for (int x = 0; x < 16; ++x) number = number * 2 + (picture.pixel(x, 0).r > 0.5 ? 1 : 0);
        return number;
    };
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(numberOf(*pictures.front()), 0);
    EXPECT_EQ(numberOf(*pictures.back()), kPictures - 1);
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        const int step = numberOf(*pictures[i]) - numberOf(*pictures[i - 1]);
        ASSERT_GE(step, 1) << "picture " << i;
        ASSERT_LE(step, kits::MoviePlayer::maxPicturesAStep) << "picture " << i;
    }
}

// The timer ticks at the frame rate the file states, kept within 1/120 s and 1 s.
TEST_F(MoviePlayerTest, TheFrameRateAFileStatesIsKeptWithinSaneIntervals) {
    using testsupport::CraftedTrack;
    const struct {
        std::uint32_t timescale;
        std::uint32_t ticks;
        double interval;
    } cases[] = {
        {1'000'000, 1, kits::MoviePlayer::minFrameInterval},  // a million pictures a second
        {1, 1000, kits::MoviePlayer::maxFrameInterval},       // one in a thousand seconds
        {10, 1, 0.1},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timescale);
        const std::string small = testsupport::blackPng(16, 16);
        testsupport::spill(dir.path / "video.mp4",
                           testsupport::craftedMovie({{.kind = CraftedTrack::Kind::pngPictures, .width = 16, .height = 16,
                                                       .pictures = {small, small, small}, .timescale = c.timescale,
                                                       .pictureTicks = c.ticks}}));
        auto crafted = kits::MoviePlayer::create(dir.path / "video.mp4", output);
        crafted->play();
        ASSERT_TRUE(reaches(*crafted, MoviePlaybackState::playing)) << crafted->error().value_or("");
        const auto next = fnd::RunLoop::main().nextTimerDate();
        ASSERT_TRUE(next);
        EXPECT_NEAR(*next - clock->now(), c.interval, 1e-6);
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
