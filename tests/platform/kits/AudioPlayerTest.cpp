// Voice playback into a scripted speaker, the proximity sensor moving it between loudspeaker and
// earpiece, and the real SDL devices on SDL's disk driver (files instead of a sound card).
#include "platform/kits/AudioPlayer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/AudioRecorder.h"
#include "platform/kits/ProximitySensor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using kits::AudioRoute;

std::vector<std::int16_t> ramp(std::size_t count) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    return out;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    void TearDown() override {
        fnd::RunLoop::main().runUntilIdle();
        kits::ProximitySensor::shared().reset();
        kits::AudioSession::shared().reset();
    }

    // Pulls as the device would until the sound ends.
    void drain() {
        while (output->pull(160) == 160) {
        }
    }

    testsupport::TempDir dir;
    std::shared_ptr<kits::ScriptedAudioOutput> output = std::make_shared<kits::ScriptedAudioOutput>();
    std::shared_ptr<kits::AudioPlayer> player = std::make_shared<kits::AudioPlayer>(output);
    std::vector<int> completions;
    kits::AudioPlayer::Completion note = [this](int error) { completions.push_back(error); };
};

TEST_F(AudioPlayerTest, AVoiceFileReachesTheOutputAndItsEndIsReportedOnceOnTheMainLoop) {
    const std::string amr = kits::AmrCodec::encode(ramp(4000));  // 0.5 s
    testsupport::spill(dir.path / "voice.amr", amr);
    ASSERT_TRUE(player->play(dir.path / "voice.amr", note));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->playingFile(), dir.path / "voice.amr");

    drain();
    EXPECT_EQ(output->allSamples(), *kits::AmrCodec::decode(amr));
    EXPECT_TRUE(completions.empty()) << "never on the audio thread";
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, std::vector<int>{kits::AudioError::none});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(output->isRunning());
    EXPECT_EQ(output->pull(160), 0u);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions.size(), 1u);
}

// The tap only reads and checks the file; each frame is decoded when the output pulls it, and what
// plays is what AmrCodec::decode makes of the same file, a cut last frame left out as it leaves it.
TEST_F(AudioPlayerTest, AVoiceFileIsDecodedFrameByFrameAsTheOutputPullsIt) {
    using kits::AmrCodec;
    const std::string speech = AmrCodec::encode(ramp(8000));  // 50 frames of 32 bytes
    const std::string quiet = AmrCodec::encode(ramp(1600), kits::AmrMode::mr475).substr(6);  // 10 frames of 13 bytes
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"whole frames", speech},
        {"cut inside its last frame", speech.substr(0, speech.size() - 5)},
        {"modes changing, then cut", speech + quiet + std::string(1, char(15 << 3 | 0x04)) + quiet.substr(0, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = AmrCodec::decode(c.bytes);
        ASSERT_TRUE(expected);
        const std::size_t frames = expected->size() / AmrCodec::samplesPerFrame;
        testsupport::spill(dir.path / "voice.amr", c.bytes);
        auto speaker = std::make_shared<kits::ScriptedAudioOutput>();
        auto voice = std::make_shared<kits::AudioPlayer>(speaker);
        completions.clear();

        const std::size_t before = AmrCodec::FrameDecoder::framesSoFar();
        ASSERT_TRUE(voice->play(dir.path / "voice.amr", note));
        EXPECT_EQ(AmrCodec::FrameDecoder::framesSoFar() - before, 0u) << "nothing decoded at the tap";
        EXPECT_EQ(speaker->pull(1), 1u);
        EXPECT_EQ(AmrCodec::FrameDecoder::framesSoFar() - before, 1u);
        EXPECT_EQ(speaker->pull(AmrCodec::samplesPerFrame), AmrCodec::samplesPerFrame);
        EXPECT_EQ(AmrCodec::FrameDecoder::framesSoFar() - before, 2u);
        // Pulls that do not fall on frames, as a device's buffers do not.
        while (speaker->pull(333) == 333) {
        }
        EXPECT_EQ(speaker->allSamples(), *expected);
        EXPECT_EQ(AmrCodec::FrameDecoder::framesSoFar() - before, frames) << "each frame decoded once";
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(completions, std::vector<int>{kits::AudioError::none});
    }
}

// The sound of a WAV file at any rate: the kit's writer with the rate changed.
std::string wavAt(int rate, std::size_t samples) {
    std::string out = kits::AmrCodec::wavBytes(std::vector<std::int16_t>(samples));
    for (int i = 0; i < 4; ++i) {
        out[24 + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(rate) >> (8 * i)) & 0xff);
        out[28 + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(rate * 2) >> (8 * i)) & 0xff);
    }
    return out;
}

// Voice files another user of the chat could send: each is refused as unreadable, or plays no
// longer than AmrCodec::maxSeconds; none ends the program. A voice message is the kit's AMR-NB.
TEST_F(AudioPlayerTest, ACraftedVoiceFileIsRefusedOrBounded) {
    using kits::AmrCodec;
    const std::string magic = "#!AMR\n";
    const std::string noData(1, static_cast<char>(15 << 3 | 0x04));  // one byte, 160 samples
    const std::string speech = AmrCodec::encode(ramp(160)).substr(magic.size());  // one 32-byte frame
    auto frames = [](const std::string& frame, std::size_t count) {
        std::string out;
        out.reserve(frame.size() * count);
        for (std::size_t i = 0; i < count; ++i) out += frame;
        return out;
    };
    const std::size_t longest = AmrCodec::maxFrames * AmrCodec::samplesPerFrame;
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::size_t> plays;  // the samples heard; nothing when refused
    };
    const Case cases[] = {
        {"no-data frames up to the bound", magic + frames(noData, AmrCodec::maxFrames), longest},
        {"one no-data frame past the bound", magic + frames(noData, AmrCodec::maxFrames + 1), std::nullopt},
        {"speech frames past the bound", magic + frames(speech, AmrCodec::maxFrames + 1), std::nullopt},
        {"1 MB of no-data frames", magic + frames(noData, 1 << 20), std::nullopt},
        {"a WAV at 8 kHz", wavAt(8000, 800), std::nullopt},
        {"a WAV at 1 Hz", wavAt(1, 32 * 1024), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::spill(dir.path / "voice", c.bytes);
        completions.clear();
        const bool started = player->play(dir.path / "voice", note);
        EXPECT_EQ(started, c.plays.has_value());
        if (started != c.plays.has_value()) {
            player->stop();
            continue;
        }
        if (c.plays) {
            EXPECT_EQ(output->pull(*c.plays + 1), *c.plays);
            player->stop();
            continue;
        }
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(completions, std::vector<int>{kits::AudioError::unreadable});
    }
}

TEST_F(AudioPlayerTest, AFileThatCannotPlayReportsItsErrorAndAStoppedSoundReportsNothing) {
    testsupport::spill(dir.path / "garbage.amr", "#!AMR\n\x54\x00");
    for (const char* name : {"missing.amr", "garbage.amr"}) {
        completions.clear();
        EXPECT_FALSE(player->play(dir.path / name, note)) << name;
        EXPECT_FALSE(player->isPlaying());
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(completions, std::vector<int>{kits::AudioError::unreadable}) << name;
    }

    completions.clear();
    output->startAnswer = false;
    EXPECT_FALSE(player->playSamples(ramp(160), note));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, std::vector<int>{kits::AudioError::noDevice});

    completions.clear();
    output->startAnswer = true;
    ASSERT_TRUE(player->playSamples(ramp(1600), note));
    output->pull(160);
    player->stop();
    EXPECT_FALSE(output->isRunning());
    // A sound replaced before its end was heard reports nothing either.
    ASSERT_TRUE(player->playSamples(ramp(100), note));
    output->pull(160);  // the end of the second sound
    player->playSamples(ramp(1600), note);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(completions.empty());
}

// Does what the chat does with the sensor's reports: held to the ear, play through the earpiece.
struct EarSwitch : kits::ProximitySensorDelegate {
    void proximitySensorChanged(bool near) override {
        reports.push_back(near);
        kits::AudioSession::shared().setCategory(near ? kits::AudioCategory::playAndRecord : kits::AudioCategory::playback);
        kits::AudioSession::shared().setActive(true);
    }
    std::vector<bool> reports;
};

TEST_F(AudioPlayerTest, TheProximitySensorMovesPlaybackBetweenLoudspeakerAndEarpiece) {
    auto& sensor = kits::ProximitySensor::shared();
    auto ear = std::make_shared<EarSwitch>();
    sensor.setDelegate(ear);

    sensor.setNear(true);  // off: remembered, not reported
    EXPECT_FALSE(sensor.isCloseToUser());
    EXPECT_TRUE(ear->reports.empty());
    sensor.setNear(false);

    ASSERT_TRUE(player->playSamples(ramp(8000), note));
    sensor.setEnabled(true);
    output->pull(160);
    sensor.setNear(true);
    EXPECT_TRUE(sensor.isCloseToUser());
    output->pull(160);
    sensor.setNear(true);  // no change, no report
    sensor.setNear(false);
    output->pull(160);

    EXPECT_EQ(ear->reports, (std::vector<bool>{true, false}));
    const auto played = output->played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].route, AudioRoute::loudspeaker);
    EXPECT_EQ(played[1].route, AudioRoute::earpiece);
    EXPECT_EQ(played[2].route, AudioRoute::loudspeaker);

    // The loudspeaker override wins over the earpiece; turning the sensor on while near reports at once.
    sensor.setEnabled(false);
    sensor.setNear(true);
    sensor.setEnabled(true);
    EXPECT_EQ(ear->reports.back(), true);
    EXPECT_EQ(kits::AudioSession::shared().outputRoute(), AudioRoute::earpiece);
    kits::AudioSession::shared().setSpeakerOverride(true);
    EXPECT_EQ(kits::AudioSession::shared().outputRoute(), AudioRoute::loudspeaker);
    sensor.setEnabled(false);
    EXPECT_FALSE(sensor.isCloseToUser());
}

// The real devices, with SDL's disk driver standing for the sound card: the microphone reads a file
// of raw samples, the speaker writes one.
TEST(SdlAudioDevices, RecordFromAndPlayToTheDiskDriver) {
    testsupport::TempDir dir;
    const auto spoken = ramp(8000);
    testsupport::spill(dir.path / "in.raw",
                       std::string(reinterpret_cast<const char*>(spoken.data()), spoken.size() * sizeof(std::int16_t)));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", (dir.path / "in.raw").c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (dir.path / "out.raw").c_str(), 1);

    // Capture: the first samples the device delivers are the file's.
    std::vector<std::int16_t> heard;
    std::mutex mutex;
    auto input = std::make_shared<kits::SdlAudioInput>();
    ASSERT_TRUE(input->start([&](std::span<const std::int16_t> samples) {
        std::lock_guard lock(mutex);
        heard.insert(heard.end(), samples.begin(), samples.end());
        fnd::RunLoop::main().post([] {});  // wakes the waiting loop
    }));
    const bool enough = fnd::RunLoop::main().runUntil(
        [&] {
            std::lock_guard lock(mutex);
            return heard.size() >= 1600;
        },
        10);
    input->stop();
    ASSERT_TRUE(enough);
    EXPECT_TRUE(std::equal(spoken.begin(), spoken.begin() + 1600, heard.begin()));

    // Output: what the player plays lands in the output file, whole, then the end is reported. SDL
    // opens a device paused and its audio thread writes silence until it is started, so on a busy
    // machine a little silence may come first.
    auto player = std::make_shared<kits::AudioPlayer>(std::make_shared<kits::SdlAudioOutput>());
    std::optional<int> ended;
    const std::vector<std::int16_t> sound(spoken.begin(), spoken.begin() + 1600);
    ASSERT_NE(sound.front(), 0);
    ASSERT_TRUE(player->playSamples(sound, [&](int error) { ended = error; }));
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return ended.has_value(); }, 10));
    EXPECT_EQ(*ended, kits::AudioError::none);
    const std::string written = testsupport::slurp(dir.path / "out.raw");
    const std::size_t start = std::min(written.find_first_not_of('\0'), written.size());
    EXPECT_EQ(start % sizeof(std::int16_t), 0u);
    EXPECT_EQ(written.substr(start, sound.size() * sizeof(std::int16_t)),
              std::string(reinterpret_cast<const char*>(sound.data()), sound.size() * sizeof(std::int16_t)));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
