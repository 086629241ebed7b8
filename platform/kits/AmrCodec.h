#pragma once
// Voice messages are kept and sent as AMR-NB (8 kHz mono, 20 ms frames of 160 samples) in the
// single-channel storage format: the magic "#!AMR\n", then frames, each a header byte (mode in bits
// 3..6, quality bit 2) followed by the mode's speech bits. The encoder and decoder are
// opencore-amrnb's.
//
// Encoding pads the last partial frame with silence, so a round trip lengthens the sound by less
// than one frame. Decoding refuses a file without the magic, with a frame of an unknown mode, or
// longer than maxSeconds (its frames are counted before anything is decoded: a one-byte frame plays
// 20 ms); a file cut inside its last frame keeps the frames before the cut. WAV files are read
// through SDL (PCM at a speech rate, 8 to 48 kHz, any channel count, brought to 8 kHz mono, no
// longer than maxSeconds) and written as 16-bit PCM.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kits {

// The AMR-NB bit rates, numbered as the format numbers them.
enum class AmrMode { mr475 = 0, mr515, mr59, mr67, mr74, mr795, mr102, mr122 };

class AmrCodec {
public:
    static constexpr int sampleRate = 8000;
    static constexpr std::size_t samplesPerFrame = 160;
    static constexpr char magic[] = "#!AMR\n";  // 6 bytes, no terminator in the file
    // The longest sound a voice file may hold. The recorder sets no limit; a voice message held for
    // a few minutes is already far beyond any genuine one.
    static constexpr int maxSeconds = 5 * 60;
    static constexpr std::size_t maxFrames = std::size_t(maxSeconds) * sampleRate / samplesPerFrame;
    // The rates of a WAV file taken as speech.
    static constexpr int minWavRate = 8000;
    static constexpr int maxWavRate = 48000;

    // Bytes of a stored frame of the mode numbered `mode` (0..15), header byte included; 0 for the
    // numbers the format does not use (9..14).
    static std::size_t frameSize(int mode);

    // 8 kHz mono samples to a whole AMR file.
    static std::string encode(std::span<const std::int16_t> samples, AmrMode mode = AmrMode::mr122);
    // A whole AMR file to 8 kHz mono samples; nothing for a file that is not AMR-NB or is longer
    // than maxSeconds.
    static std::optional<std::vector<std::int16_t>> decode(std::string_view file);
    // The whole frames of an AMR file, counted without decoding any: nothing for a file decode()
    // refuses. A frame cut by the end of the file is not counted.
    static std::optional<std::size_t> countFrames(std::string_view file);

    // A WAV file's sound as 8 kHz mono samples; nothing when it cannot be read, is not at a speech
    // rate or is longer than maxSeconds.
    static std::optional<std::vector<std::int16_t>> readWav(const std::filesystem::path& file);
    // 16-bit PCM WAV of 8 kHz mono samples, written atomically.
    static bool writeWav(const std::filesystem::path& file, std::span<const std::int16_t> samples);
    static std::string wavBytes(std::span<const std::int16_t> samples);

    // File to file; false (with a log line) when the source cannot be read or the target written.
    static bool wavToAmr(const std::filesystem::path& wav, const std::filesystem::path& amr,
                         AmrMode mode = AmrMode::mr122);
    static bool amrToWav(const std::filesystem::path& amr, const std::filesystem::path& wav);

    // The samples of a voice message's file. Voice messages are the kit's AMR-NB, whoever sent them:
    // any other file (WAV included) is refused, as is one longer than maxSeconds.
    static std::optional<std::vector<std::int16_t>> readVoiceFile(const std::filesystem::path& file);
    // A voice message's file read and checked as readVoiceFile checks it, but not decoded: its bytes
    // (at most the bound's worth) and how many whole frames they hold.
    struct VoiceFile {
        std::string bytes;
        std::size_t frames = 0;
    };
    static std::optional<VoiceFile> openVoiceFile(const std::filesystem::path& file);

    // Frame by frame, the codec's state kept from one frame to the next (a call's voice).
    class FrameEncoder {
    public:
        explicit FrameEncoder(AmrMode mode = AmrMode::mr122);
        ~FrameEncoder();
        FrameEncoder(const FrameEncoder&) = delete;
        FrameEncoder& operator=(const FrameEncoder&) = delete;
        // One frame of samples (missing ones are silence) to one stored frame, header byte
        // included; empty when the encoder could not start.
        std::string encode(std::span<const std::int16_t> samples);

    private:
        void* state_;
        AmrMode mode_;
    };

    class FrameDecoder {
    public:
        FrameDecoder();
        ~FrameDecoder();
        FrameDecoder(const FrameDecoder&) = delete;
        FrameDecoder& operator=(const FrameDecoder&) = delete;
        // One stored frame to samplesPerFrame samples at `out`; a frame that is cut short or of an
        // unknown mode is played as a lost one (the decoder conceals it). False for such a frame.
        bool decode(std::string_view frame, std::span<std::int16_t, samplesPerFrame> out);
        // A frame that never came.
        void conceal(std::span<std::int16_t, samplesPerFrame> out);
        // Frames decoded or concealed by every decoder so far: the work done, for tests that count it.
        static std::size_t framesSoFar();

    private:
        void* state_;
    };
};

}  // namespace kits
