// Playing a movie on the manual clock: pictures fall due as the clock moves, the sound goes to a
// scripted speaker from where the movie stands, pausing holds both, the end stops on the last
// picture and a new play starts over; a file that is no movie never plays.
#include "platform/kits/media/MoviePlayer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/TempFiles.h"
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
    EXPECT_TRUE(player->hasSound());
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

}  // namespace
