#pragma once
// The video of a call: each camera picture encoded as MPEG-4 part 2 (libavcodec; an intra picture
// every second, no B pictures, so each packet decodes at once), cut into pieces that fit a UDP
// packet; on the other side the pieces joined again, the picture decoded and handed to the display
// view. A picture whose pieces do not all come is dropped and counted as lost. A change of picture
// size opens the encoder (or decoder) anew. A piece whose picture number jumps more than
// maxPictureJump from the stream is ignored, unless farPicturesToFollow such pictures follow one
// another without a piece of the stream between them (the other side after a long gap).

#include "platform/kits/call/CallVideoSink.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace kits {

class CallVideoChannel {
public:
    using Send = std::function<void(std::span<const std::uint8_t>)>;

    static constexpr std::uint8_t packetKind = 2;
    static constexpr std::size_t maxPiece = 1200;
    static constexpr int framesPerSecond = 15;
    static constexpr int maxSide = 2048;
    static constexpr std::uint32_t maxPictureJump = 64;  // some four seconds of pictures
    static constexpr int farPicturesToFollow = 3;

    CallVideoChannel();
    ~CallVideoChannel();
    CallVideoChannel(const CallVideoChannel&) = delete;
    CallVideoChannel& operator=(const CallVideoChannel&) = delete;

    // One planar 4:2:0 picture of width x height (even sizes, size bytes at least w*h*3/2); false
    // when it was refused. Any one thread at a time.
    bool encode(const std::uint8_t* yuv420p, std::size_t size, int width, int height, const Send& send);
    // One video packet (kind byte included), on the media thread; a whole picture goes to the sink.
    void receive(std::span<const std::uint8_t> packet, CallVideoSink* sink);

    struct Counters {
        std::uint64_t bytesSent = 0;
        std::uint64_t bytesReceived = 0;
        std::uint64_t picturesShown = 0;
        std::uint64_t picturesLost = 0;
        int width = 0;
        int height = 0;
        int delayMs = 0;
    };
    Counters counters() const;

private:
    struct Codecs;  // libav's objects, apart so that no header names a libav type

    bool openEncoder(int width, int height);
    // The codecs, made on first use by the thread that encodes or decodes (the media libraries
    // load there, never on the main thread that makes the channel); null without the libraries.
    Codecs* codecs();
    bool openDecoder();
    void decodePicture(CallVideoSink* sink);
    // A piece far from the stream: true once enough far pictures have followed one another.
    bool farStreamFollowed(std::uint32_t number);

    std::once_flag codecsMade_;
    std::unique_ptr<Codecs> codecs_;

    // Encoding side (under the mutex).
    std::mutex encodeMutex_;
    std::int64_t pts_ = 0;
    std::uint32_t pictureNumber_ = 0;

    // Decoding side (media thread).
    std::uint32_t assembling_ = 0;
    bool haveAssembling_ = false;
    bool anyPicture_ = false;
    std::uint32_t lastPicture_ = 0;
    std::uint32_t sentAtMs_ = 0;
    std::uint16_t pieceCount_ = 0;
    std::vector<std::vector<std::uint8_t>> pieces_;
    std::size_t piecesIn_ = 0;
    bool haveFar_ = false;
    std::uint32_t farNumber_ = 0;
    int farPictures_ = 0;

    mutable std::mutex countersMutex_;
    Counters counters_;
};

}  // namespace kits
