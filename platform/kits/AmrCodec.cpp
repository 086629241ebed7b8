/*
 * Converts between 16-bit 8 kHz mono samples and AMR-NB files by running opencore-amrnb frame by
 * frame, and reads and writes WAV through SDL. Every decode of a whole file goes through
 * countFrames first. countFrames walks the frame headers, enforces maxFrames and fixes how many
 * frames decode() then reads, so decode relies on it for bounds. openVoiceFile adds a size check
 * on disk before reading anything. All FrameDecoder instances share one atomic counter of frames
 * decoded or concealed.
 */
#include "platform/kits/AmrCodec.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"

#include <SDL2/SDL.h>
#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>

namespace kits {

namespace {

// The magic without its terminating NUL: sizeof counts the NUL, so 7 - 1 = 6 bytes.
constexpr std::string_view kMagic{AmrCodec::magic, sizeof(AmrCodec::magic) - 1};

// Shared by every FrameDecoder and only incremented here, with relaxed order since it counts work
// and orders nothing else.
std::atomic<std::size_t> framesDecoded{0};

// Header byte included; 8 is the comfort-noise frame, 15 "no data"; 9..14 are unused.
constexpr std::array<std::size_t, 16> kFrameSizes = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};

// Appends the low `bytes` bytes of value, least significant first: 0x1234 with 2 bytes gives 0x34
// then 0x12, whatever the host's byte order.
void putLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Any SDL audio buffer to 8 kHz mono signed 16-bit. The one-shot converter works on the whole buffer,
// so no tail stays behind in a resampler.
std::optional<std::vector<std::int16_t>> convertTo8kMono(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, AmrCodec::sampleRate) < 0) {
        return std::nullopt;
    }
    // SDL converts in place, and the converted data may be up to len_mult times the input, so the
    // buffer has that room; at least 1 so the input copy always fits.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    // When needed is 0 the input is already 8 kHz mono S16 and is taken as it is.
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    // An odd trailing byte is dropped by the division.
    std::vector<std::int16_t> out(bytes / sizeof(std::int16_t));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(std::int16_t));
    return out;
}

}  // namespace

std::size_t AmrCodec::frameSize(int mode) {
    // Numbers out of range give 0, the same as unused modes, so callers treat both as an invalid
    // header.
    if (mode < 0 || mode >= static_cast<int>(kFrameSizes.size())) return 0;
    return kFrameSizes[static_cast<std::size_t>(mode)];
}

AmrCodec::FrameEncoder::FrameEncoder(AmrMode mode) : state_(Encoder_Interface_init(0)), mode_(mode) {
    if (!state_) fnd::log("amr: the encoder could not start");
}

AmrCodec::FrameEncoder::~FrameEncoder() {
    if (state_) Encoder_Interface_exit(state_);
}

std::string AmrCodec::FrameEncoder::encode(std::span<const std::int16_t> samples) {
    if (!state_) return {};
    // Zero-initialized, so samples missing from a short last chunk encode as silence.
    std::array<std::int16_t, samplesPerFrame> frame{};
    const std::size_t n = std::min(samplesPerFrame, samples.size());
    std::memcpy(frame.data(), samples.data(), n * sizeof(std::int16_t));
    std::array<unsigned char, 64> bits{};
    const int written = Encoder_Interface_Encode(state_, static_cast<Mode>(mode_), frame.data(), bits.data(), 0);
    // A count of 0 or less from the library gives an empty string, so AmrCodec::encode appends
    // nothing for that frame.
    return written > 0 ? std::string(reinterpret_cast<const char*>(bits.data()), static_cast<std::size_t>(written)) : std::string();
}

AmrCodec::FrameDecoder::FrameDecoder() : state_(Decoder_Interface_init()) {
    if (!state_) fnd::log("amr: the decoder could not start");
}

AmrCodec::FrameDecoder::~FrameDecoder() {
    if (state_) Decoder_Interface_exit(state_);
}

std::size_t AmrCodec::FrameDecoder::framesSoFar() { return framesDecoded.load(); }

bool AmrCodec::FrameDecoder::decode(std::string_view frame, std::span<std::int16_t, samplesPerFrame> out) {
    // The mode comes from bits 3..6 of the header byte: 0x3C >> 3 = 7, & 0x0f = 7. An empty frame
    // gets size 0 and is concealed.
    const std::size_t size = frame.empty() ? 0 : frameSize((static_cast<unsigned char>(frame[0]) >> 3) & 0x0f);
    if (size == 0 || frame.size() < size) {
        conceal(out);
        return false;
    }
    // Without a codec state, the frame still counts as valid and plays as silence, but it is not
    // added to framesDecoded.
    if (!state_) {
        std::fill(out.begin(), out.end(), 0);
        return true;
    }
    std::array<unsigned char, 64> bits{};
    // Only the frame's own bytes are copied; anything in `frame` past size is ignored.
    std::memcpy(bits.data(), frame.data(), size);
    Decoder_Interface_Decode(state_, bits.data(), out.data(), 0);
    framesDecoded.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void AmrCodec::FrameDecoder::conceal(std::span<std::int16_t, samplesPerFrame> out) {
    // The "no data" frame: the decoder fills in from what it heard before.
    std::array<unsigned char, 64> bits{};
    // Mode 15 in bits 3..6, with every other bit zero.
    bits[0] = 15 << 3;
    if (state_)
        Decoder_Interface_Decode(state_, bits.data(), out.data(), 1);
    else
        std::fill(out.begin(), out.end(), 0);
    // Counted even without a codec state, unlike in decode().
    framesDecoded.fetch_add(1, std::memory_order_relaxed);
}

std::string AmrCodec::encode(std::span<const std::int16_t> samples, AmrMode mode) {
    std::string out(kMagic);
    FrameEncoder encoder(mode);
    // Example: 400 samples are encoded at 0, 160 and 320, the last holding 80 samples plus 80 of
    // silence; 400 / 160 + 1 = 3 frames of the mode's size are reserved.
    out.reserve(kMagic.size() + (samples.size() / samplesPerFrame + 1) * frameSize(static_cast<int>(mode)));
    // One encoder serves the whole loop, so the codec state carries from frame to frame.
    for (std::size_t at = 0; at < samples.size(); at += samplesPerFrame)
        out += encoder.encode(samples.subspan(at, std::min(samplesPerFrame, samples.size() - at)));
    return out;
}

std::optional<std::size_t> AmrCodec::countFrames(std::string_view file) {
    // A file shorter than the magic fails here too, since substr then returns the shorter file.
    if (file.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    // Counted before anything is decoded: a file of one-byte frames grows 320 times as it decodes.
    std::size_t frames = 0;
    std::size_t end = kMagic.size();
    // Each header gives its frame's size. A mode of 9..14 refuses the whole file, and a last frame
    // running past the end is dropped with the count so far returned.
    while (end < file.size()) {
        const int mode = (static_cast<unsigned char>(file[end]) >> 3) & 0x0f;
        const std::size_t size = frameSize(mode);
        if (size == 0) {
            fnd::log("amr: a frame of the unknown mode {} at byte {}", mode, end);
            return std::nullopt;
        }
        if (end + size > file.size()) {
            fnd::log("amr: the file ends inside a frame; the frames before it are kept");
            break;
        }
        // Checked after counting, so a file of exactly maxFrames (300 s × 8000 / 160 = 15000)
        // passes and a 15001st frame refuses it.
        if (++frames > maxFrames) {
            fnd::log("amr: the file plays longer than {} s", maxSeconds);
            return std::nullopt;
        }
        end += size;
    }
    return frames;
}

std::optional<std::vector<std::int16_t>> AmrCodec::decode(std::string_view file) {
    const auto frames = countFrames(file);
    if (!frames) return std::nullopt;
    FrameDecoder decoder;
    // Sized from the count, so one allocation holds every frame and never exceeds maxFrames × 160
    // samples.
    std::vector<std::int16_t> out(*frames * samplesPerFrame);
    std::size_t at = kMagic.size();
    for (std::size_t i = 0; i < *frames; ++i) {
        // countFrames has checked every counted frame's header and that the frame lies wholly in
        // the file, so file[at] and the substring are whole frames here.
        const std::size_t size = frameSize((static_cast<unsigned char>(file[at]) >> 3) & 0x0f);
        decoder.decode(file.substr(at, size),
                       std::span<std::int16_t, samplesPerFrame>(out.data() + i * samplesPerFrame, samplesPerFrame));
        at += size;
    }
    return out;
}

std::optional<std::vector<std::int16_t>> AmrCodec::readWav(const std::filesystem::path& file) {
    SDL_AudioSpec audio{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &audio, &data, &length)) {
        fnd::log("wav: cannot read a file: {}", SDL_GetError());
        return std::nullopt;
    }
    // Frees SDL's buffer on every return below.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owner(data, SDL_FreeWAV);
    // Checked before converting: a file at 1 Hz would grow 8000 times on its way to 8 kHz.
    if (audio.freq < minWavRate || audio.freq > maxWavRate) {
        fnd::log("wav: a rate of {} Hz is no speech rate", audio.freq);
        return std::nullopt;
    }
    // Bytes per sample frame across channels: 16-bit stereo gives 2 × 2 = 4.
    const std::size_t frameBytes = std::size_t(SDL_AUDIO_BITSIZE(audio.format) / 8) * std::max<std::size_t>(audio.channels, 1);
    // Whole sample frames over the rate: 1,764,000 bytes at 4 bytes and 44100 Hz is 441000 / 44100
    // = 10 s. The rate is at least minWavRate here, so the division is by a positive number.
    const double seconds = double(length / std::max<std::size_t>(frameBytes, 1)) / audio.freq;
    if (seconds > maxSeconds) {
        fnd::log("wav: the file plays longer than {} s", maxSeconds);
        return std::nullopt;
    }
    auto samples = convertTo8kMono(audio, data, length);
    if (!samples) fnd::log("wav: cannot convert a file's sound: {}", SDL_GetError());
    return samples;
}

std::string AmrCodec::wavBytes(std::span<const std::int16_t> samples) {
    // The header is 44 bytes; the RIFF size 36 + dataBytes is the file's length minus the 8 bytes
    // of "RIFF" and the size field itself.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittle(out, 16, 4);            // format block size
    putLittle(out, 1, 2);             // PCM
    putLittle(out, 1, 2);             // mono
    putLittle(out, sampleRate, 4);
    putLittle(out, sampleRate * 2, 4);  // bytes per second
    putLittle(out, 2, 2);             // bytes per sample frame
    putLittle(out, 16, 2);            // bits per sample
    out += "data";
    putLittle(out, dataBytes, 4);
    // The cast to uint16 keeps the two's-complement bit pattern, so -1 is written as 0xFF 0xFF.
    for (std::int16_t s : samples) putLittle(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

bool AmrCodec::writeWav(const std::filesystem::path& file, std::span<const std::int16_t> samples) {
    return fnd::writeFileAtomically(file, wavBytes(samples));
}

bool AmrCodec::wavToAmr(const std::filesystem::path& wav, const std::filesystem::path& amr, AmrMode mode) {
    const auto samples = readWav(wav);
    if (!samples) return false;
    // An empty WAV still writes a file that holds the magic alone.
    return fnd::writeFileAtomically(amr, encode(*samples, mode));
}

bool AmrCodec::amrToWav(const std::filesystem::path& amr, const std::filesystem::path& wav) {
    const fnd::ReadResult read = fnd::readWholeFile(amr);
    if (read.status != fnd::ReadStatus::ok) {
        fnd::log("amr: cannot read a file: {}", read.error);
        return false;
    }
    // decode counts and checks the frames itself, so a file with an unknown mode or one that is
    // too long fails here.
    const auto samples = decode(read.contents);
    if (!samples) {
        fnd::log("amr: a file is not AMR-NB");
        return false;
    }
    return writeWav(wav, *samples);
}

std::optional<AmrCodec::VoiceFile> AmrCodec::openVoiceFile(const std::filesystem::path& file) {
    // No AMR file within the bound is larger than its longest frames: a larger one is not read at all.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    // A size on disk above the magic plus maxFrames frames of mr122 is refused unread. A failed
    // size query skips this check and leaves the read to report the problem.
    if (!error && bytes > kMagic.size() + maxFrames * frameSize(static_cast<int>(AmrMode::mr122))) {
        fnd::log("voice: a file of {} bytes is longer than {} s", bytes, maxSeconds);
        return std::nullopt;
    }
    fnd::ReadResult read = fnd::readWholeFile(file);
    if (read.status != fnd::ReadStatus::ok) {
        fnd::log("voice: cannot read a file: {}", read.error);
        return std::nullopt;
    }
    // countFrames checks the magic too; checking it here gives this case its own log line.
    if (!read.contents.starts_with(kMagic)) {
        fnd::log("voice: a file is not AMR-NB");
        return std::nullopt;
    }
    const auto frames = countFrames(read.contents);
    if (!frames) return std::nullopt;
    // The bytes are moved into the result, not copied.
    return VoiceFile{std::move(read.contents), *frames};
}

std::optional<std::vector<std::int16_t>> AmrCodec::readVoiceFile(const std::filesystem::path& file) {
    const auto voice = openVoiceFile(file);
    if (!voice) return std::nullopt;
    // decode counts the frames again before decoding them.
    return decode(voice->bytes);
}

}  // namespace kits
