// AMR-NB voice files: frame sizes per mode, WAV <-> AMR round trips, and files that are not AMR.
#include "platform/kits/AmrCodec.h"

#include "platform/foundation/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using kits::AmrCodec;
using kits::AmrMode;

// Builds interleaved 16-bit samples of a sine at amplitude 8000, with every channel of a frame
// holding the same value; the frame count truncates seconds times rate, so 0.007 s at 8000 Hz
// gives 56 frames.
std::vector<std::int16_t> tone(double seconds, double hertz = 440, int rate = AmrCodec::sampleRate, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) out.push_back(s);
    }
    return out;
}

// An empty vector returns 0 rather than dividing by zero.
double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (auto s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A WAV header for any rate and channel count, so that SDL's conversion is exercised.
std::string wavOf(const std::vector<std::int16_t>& interleaved, int rate, int channels) {
    // Starts from the header that wavBytes writes and overwrites its format fields in place, so
    // the sample data stays as given.
    std::string out = AmrCodec::wavBytes(interleaved);
    // Writes v little-endian, low byte first, over the given number of bytes.
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // Offsets 22, 24, 28 and 32 hold channels, sample rate, byte rate and block align; 16000 Hz
    // stereo gives a byte rate of 16000*2*2 = 64000 and a block align of 4.
    put(22, static_cast<std::uint32_t>(channels), 2);
    put(24, static_cast<std::uint32_t>(rate), 4);
    put(28, static_cast<std::uint32_t>(rate * 2 * channels), 4);
    put(32, static_cast<std::uint32_t>(2 * channels), 2);
    return out;
}

TEST(AmrCodec, EachModeWritesItsFrameSizeAndDecodesToWholeFrames) {
    struct Case {
        AmrMode mode;
        std::size_t frameBytes;
    };
    const Case cases[] = {{AmrMode::mr475, 13}, {AmrMode::mr515, 14}, {AmrMode::mr59, 16}, {AmrMode::mr67, 18},
                          {AmrMode::mr74, 20},  {AmrMode::mr795, 21}, {AmrMode::mr102, 27}, {AmrMode::mr122, 32}};
    // Half a second at AmrCodec::sampleRate gives a whole number of frames, so the decoded length
    // must equal the input length exactly.
    const auto sound = tone(0.5);  // 25 frames
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(AmrCodec::frameSize(static_cast<int>(c.mode)), c.frameBytes);
        const std::string file = AmrCodec::encode(sound, c.mode);
        ASSERT_EQ(file.substr(0, 6), "#!AMR\n");
        // The file is the 6-byte magic followed by 25 frames of the mode's size, so mr122 gives 6
        // + 25*32 = 806 bytes.
        EXPECT_EQ(file.size(), 6 + 25 * c.frameBytes);
        // The first frame's header byte carries the mode in bits 3 to 6.
        EXPECT_EQ((static_cast<unsigned char>(file[6]) >> 3) & 0x0f, static_cast<int>(c.mode));
        const auto decoded = AmrCodec::decode(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->size(), sound.size());
        // A lossy codec keeps the loudness of a plain tone.
        EXPECT_NEAR(rms(*decoded) / rms(sound), 1.0, 0.3);
    }
}

TEST(AmrCodec, WavToAmrToWavKeepsTheLengthWithinOneFrame) {
    testsupport::TempDir dir;
    struct Case {
        double seconds;
        int rate;
        int channels;
    };
    // Lengths off the 20 ms grid, and WAV files that are not 8 kHz mono.
    const Case cases[] = {{1.0, 8000, 1}, {2.013, 8000, 1}, {0.007, 8000, 1}, {1.5, 16000, 2}, {0.75, 44100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.rate << " Hz x" << c.channels);
        testsupport::spill(dir.path / "in.wav", wavOf(tone(c.seconds, 440, c.rate, c.channels), c.rate, c.channels));
        ASSERT_TRUE(AmrCodec::wavToAmr(dir.path / "in.wav", dir.path / "voice.amr"));
        ASSERT_TRUE(AmrCodec::amrToWav(dir.path / "voice.amr", dir.path / "out.wav"));

        const auto back = AmrCodec::readWav(dir.path / "out.wav");
        ASSERT_TRUE(back);
        // The output must be no more than 1 ms short and less than one 20 ms frame long, because a
        // partial last frame comes back as a whole frame: 0.007 s is 56 samples and returns as
        // 0.020 s.
        const double seconds = static_cast<double>(back->size()) / AmrCodec::sampleRate;
        EXPECT_GE(seconds, c.seconds - 0.001);
        EXPECT_LT(seconds, c.seconds + 0.020);
        EXPECT_EQ(testsupport::slurp(dir.path / "out.wav").substr(0, 4), "RIFF");
    }
}

// SDL converts a WAV to 8 kHz in one go: a low rate would multiply the file (1 Hz: 8000 times,
// std::bad_alloc at 8 MB). Only speech rates are read, and no more than AmrCodec::maxSeconds.
TEST(AmrCodec, AWavAtNoSpeechRateOrLongerThanTheBoundIsRefusedBeforeConverting) {
    testsupport::TempDir dir;
    struct Case {
        int rate;
        std::size_t samples;
        bool read;
    };
    // This many samples at 8000 Hz is exactly maxSeconds long, so one more sample has to be
    // refused.
    const std::size_t atBound = std::size_t(AmrCodec::maxSeconds) * 8000;
    const Case cases[] = {
        {1, 32 * 1024, false},  // 64 KB
        {7999, 8000, false},
        {48001, 48000, false},
        {96000, 96000, false},
        {8000, atBound + 1, false},
        {8000, atBound, true},
        {48000, 48000, true},
        {1, 4 * 1024 * 1024, false},  // 8 MB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples at " << c.rate << " Hz");
        testsupport::spill(dir.path / "in.wav", wavOf(std::vector<std::int16_t>(c.samples), c.rate, 1));
        const auto samples = AmrCodec::readWav(dir.path / "in.wav");
        EXPECT_EQ(samples.has_value(), c.read);
        // Stops here when the outcome was wrong, so an empty optional is never dereferenced below.
        if (samples.has_value() != c.read) continue;
        if (c.read) {
            // The length scales by 8000 over the source rate, so 48000 samples at 48000 Hz should
            // give about 8000, within 8 samples for resampling rounding.
            EXPECT_NEAR(double(samples->size()), double(c.samples) * 8000 / c.rate, 8);
        } else {
            // A WAV that readWav refuses must also make the full conversion fail.
            EXPECT_FALSE(AmrCodec::wavToAmr(dir.path / "in.wav", dir.path / "out.amr"));
        }
    }
}

TEST(AmrCodec, RefusesWhatIsNotAmrAndKeepsTheFramesBeforeACut) {
    const std::string good = AmrCodec::encode(tone(0.1));  // 5 frames of 32 bytes
    EXPECT_FALSE(AmrCodec::decode(""));
    EXPECT_FALSE(AmrCodec::decode("RIFF....WAVE"));
    EXPECT_FALSE(AmrCodec::decode("#!AMR-WB\n"));
    std::string unknownMode = good;
    // Offset 6 + 32 is the header byte of the second frame; 10 << 3 places mode 10 in bits 3 to 6,
    // alongside bit 2.
    unknownMode[6 + 32] = static_cast<char>(10 << 3 | 0x04);  // mode 10 does not exist
    EXPECT_FALSE(AmrCodec::decode(unknownMode));

    // Dropping the last 5 bytes cuts the fifth frame short, so only the four whole frames before
    // it are decoded.
    const auto cut = AmrCodec::decode(good.substr(0, good.size() - 5));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 4 * AmrCodec::samplesPerFrame);
    // The magic alone is a valid file that holds no frames, not a failure.
    const auto empty = AmrCodec::decode("#!AMR\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    testsupport::TempDir dir;
    testsupport::spill(dir.path / "not.amr", "hello");
    EXPECT_FALSE(AmrCodec::amrToWav(dir.path / "not.amr", dir.path / "out.wav"));
    EXPECT_FALSE(AmrCodec::amrToWav(dir.path / "missing.amr", dir.path / "out.wav"));
    EXPECT_FALSE(AmrCodec::wavToAmr(dir.path / "not.amr", dir.path / "out.amr"));
    // None of the failed conversions above may leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.amr"));
}

}  // namespace
