/*
 * Encodes camera pictures to MPEG-4 with libavcodec, cuts each encoded packet into pieces that
 * each carry a 17-byte big-endian header, and on the other side puts the pieces of one picture
 * back together, decodes it and hands the planes to a sink. The codecs are made lazily, once, and
 * stay absent when the media libraries cannot be had; encode and receive then do nothing. Encoding
 * is serialised by encodeMutex_ and reopens the encoder when the size changes. The reassembly
 * state is kept unlocked for the single thread that calls receive, while the counters are shared
 * with readers under countersMutex_.
 */
#include "platform/kits/call/CallVideoChannel.h"

#include "platform/foundation/Log.h"
#include "platform/kits/media/Libav.h"
#include "platform/kits/media/LibavLoader.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace kits {

namespace {

// kind, picture number (4), send time in ms (4), width (2), height (2), piece index (2), pieces (2)
constexpr std::size_t kHeader = 17;
// Cap on pieces per picture: receive drops headers above it, and encode sends no piece for an
// encoded packet needing more.
constexpr std::uint16_t kMaxPieces = 1024;

// Truncated to 32 bits, so it wraps; differences of two readings stay right when cast to signed 32
// bits.
std::uint32_t steadyMs() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// Big-endian: put(p, 0x0102, 2) writes p[0] = 0x01, p[1] = 0x02; get reads it back.
void put(std::uint8_t* p, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

std::uint32_t get(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

// Comparison that survives the wrap of picture numbers: before(0xFFFFFFFF, 0) is true, since the
// difference is -1 as a signed 32-bit value.
bool before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

// Example across the wrap: distance(0xFFFFFFFE, 1) is 3.
std::uint32_t distance(std::uint32_t a, std::uint32_t b) { return before(a, b) ? b - a : a - b; }

// Source rows are packed (stride equals width), while the destination uses libav's linesize, which
// may be wider for padding.
void copyPlane(std::uint8_t* to, int toStride, const std::uint8_t* from, int width, int height) {
    for (int row = 0; row < height; ++row)
        std::memcpy(to + static_cast<std::ptrdiff_t>(row) * toStride, from + static_cast<std::ptrdiff_t>(row) * width,
                    static_cast<std::size_t>(width));
}

}  // namespace

// The encoded and packet members are reused buffers, one for each direction, so no allocation is
// needed per picture.
struct CallVideoChannel::Codecs {
    libav::CodecPtr encoder;
    libav::FramePtr picture;
    libav::PacketPtr encoded{av_packet_alloc()};
    libav::CodecPtr decoder;
    libav::FramePtr decoded{av_frame_alloc()};
    libav::PacketPtr packet{av_packet_alloc()};
};

// The libraries start loading at once, so that the first picture seldom waits for them.
CallVideoChannel::CallVideoChannel() { loadMediaInBackground(); }

// Without the media libraries the call goes on without pictures (the reason is in the log).
CallVideoChannel::Codecs* CallVideoChannel::codecs() {
    // If the libraries are missing, codecs_ stays null for the life of this channel, and every
    // later encode or receive returns early.
    std::call_once(codecsMade_, [this] {
        if (!mediaAvailable()) return;
        libav::quietLogs();
        codecs_ = std::make_unique<Codecs>();
    });
    return codecs_.get();
}

CallVideoChannel::~CallVideoChannel() = default;

// The keyframe interval equals framesPerSecond, and with no B-frames the encoder emits packets in
// picture order without holding pictures back. The frame counter restarts with each new encoder.
bool CallVideoChannel::openEncoder(int width, int height) {
    Codecs& c = *codecs_;
    c.encoder.reset();
    c.picture.reset();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return false;
    c.encoder.reset(avcodec_alloc_context3(codec));
    if (!c.encoder) return false;
    AVCodecContext& e = *c.encoder;
    e.width = width;
    e.height = height;
    e.pix_fmt = AV_PIX_FMT_YUV420P;
    e.time_base = AVRational{1, framesPerSecond};
    e.framerate = AVRational{framesPerSecond, 1};
    e.gop_size = framesPerSecond;
    e.max_b_frames = 0;
    e.bit_rate = 400000;
    e.thread_count = 1;
    c.picture.reset(av_frame_alloc());
    if (const int r = avcodec_open2(&e, codec, nullptr); r < 0 || !c.picture) {
        fnd::log("call: the video encoder did not open for {}x{}: {}", width, height, libav::errorText(r));
        c.encoder.reset();
        return false;
    }
    c.picture->format = AV_PIX_FMT_YUV420P;
    c.picture->width = width;
    c.picture->height = height;
    if (av_frame_get_buffer(c.picture.get(), 0) < 0) {
        c.encoder.reset();
        return false;
    }
    pts_ = 0;
    return true;
}

bool CallVideoChannel::encode(const std::uint8_t* yuv420p, std::size_t size, int width, int height, const Send& send) {
    if (!codecs()) return false;
    // Sides must be even because the chroma planes are half size in each direction; maxSide is the
    // same bound receive applies.
    if (!yuv420p || width <= 0 || height <= 0 || width > maxSide || height > maxSide || width % 2 || height % 2) return false;
    const std::size_t lumaBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Example 640x480: 307200 luma bytes, so at least 460800 bytes in all.
    if (size < lumaBytes * 3 / 2) return false;
    std::lock_guard lock(encodeMutex_);
    Codecs& c = *codecs_;
    // A new size: a fresh encoder.
    if (!c.encoder || c.encoder->width != width || c.encoder->height != height) {
        if (!openEncoder(width, height)) return false;
    }
    AVFrame* picture = c.picture.get();
    // The encoder may still hold a reference to the frame's buffer; this gives a writable one
    // before it is overwritten.
    if (av_frame_make_writable(picture) < 0) return false;
    copyPlane(picture->data[0], picture->linesize[0], yuv420p, width, height);
    // U starts right after luma and V a quarter of the luma size later: at 640x480, U at 307200
    // and V at 384000.
    copyPlane(picture->data[1], picture->linesize[1], yuv420p + lumaBytes, width / 2, height / 2);
    copyPlane(picture->data[2], picture->linesize[2], yuv420p + lumaBytes * 5 / 4, width / 2, height / 2);
    picture->pts = pts_++;
    if (avcodec_send_frame(c.encoder.get(), picture) < 0) return false;
    AVPacket* encoded = c.encoded.get();
    std::vector<std::uint8_t> piece;
    // One picture in may give zero or more packets out; each is numbered and cut apart on its own.
    while (avcodec_receive_packet(c.encoder.get(), encoded) == 0) {
        const std::size_t bytes = static_cast<std::size_t>(encoded->size);
        // Rounds up: a packet of two and a half maxPiece needs 3 pieces, the last one shorter.
        const auto count = static_cast<std::uint16_t>((bytes + maxPiece - 1) / maxPiece);
        const std::uint32_t number = pictureNumber_++;
        const std::uint32_t sentAt = steadyMs();
        for (std::uint16_t index = 0; index < count && count <= kMaxPieces; ++index) {
            const std::size_t at = index * maxPiece;
            const std::size_t n = std::min(maxPiece, bytes - at);
            piece.resize(kHeader + n);
            piece[0] = packetKind;
            put(&piece[1], number, 4);
            put(&piece[5], sentAt, 4);
            put(&piece[9], static_cast<std::uint32_t>(width), 2);
            put(&piece[11], static_cast<std::uint32_t>(height), 2);
            put(&piece[13], index, 2);
            put(&piece[15], count, 2);
            std::memcpy(piece.data() + kHeader, encoded->data + at, n);
            send(piece);
        }
        av_packet_unref(encoded);
        // Counts encoded payload only, not headers, matching bytesReceived on the receiving side.
        std::lock_guard countersLock(countersMutex_);
        counters_.bytesSent += bytes;
    }
    return true;
}

// No size is given; the decoder takes it from the stream.
bool CallVideoChannel::openDecoder() {
    Codecs& c = *codecs_;
    c.decoder.reset();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG4);
    if (!codec) return false;
    c.decoder.reset(avcodec_alloc_context3(codec));
    if (!c.decoder) return false;
    c.decoder->thread_count = 1;
    if (avcodec_open2(c.decoder.get(), codec, nullptr) < 0) {
        c.decoder.reset();
        return false;
    }
    return true;
}

void CallVideoChannel::receive(std::span<const std::uint8_t> packet, CallVideoSink* sink) {
    if (!codecs()) return;
    // A piece must carry at least one payload byte and no more than maxPiece.
    if (packet.size() <= kHeader || packet[0] != packetKind || packet.size() > kHeader + maxPiece) return;
    const std::uint32_t number = get(&packet[1], 4);
    const std::uint32_t sentAt = get(&packet[5], 4);
    const int width = static_cast<int>(get(&packet[9], 2));
    const int height = static_cast<int>(get(&packet[11], 2));
    const auto index = static_cast<std::uint16_t>(get(&packet[13], 2));
    const auto count = static_cast<std::uint16_t>(get(&packet[15], 2));
    if (count == 0 || count > kMaxPieces || index >= count || width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return;
    // The stream moves a picture at a time: a piece far from where it is (the last picture shown,
    // else the one being joined) is no step of it, and taking it would drop every genuine picture
    // until the stream caught up. Only pictures far off that keep following one another (the
    // other side's stream after a long gap) move it there.
    const bool placed = anyPicture_ || haveAssembling_;
    // Example: with lastPicture_ 100, a piece of a picture more than maxPictureJump away is
    // ignored unless farStreamFollowed says such pictures keep coming; then the stream starts over
    // from it.
    if (placed && distance(number, anyPicture_ ? lastPicture_ : assembling_) > maxPictureJump) {
        if (!farStreamFollowed(number)) return;
        anyPicture_ = false;
        haveAssembling_ = false;
    }
    // Any piece near the stream breaks a run of far pictures, so that run must begin again.
    haveFar_ = false;
    // A piece of a picture already shown or given up.
    if (anyPicture_ && !before(lastPicture_, number)) return;
    if (!haveAssembling_ || number != assembling_) {
        // A newer picture starts: an unfinished older one is given up (counted when a later one shows).
        if (haveAssembling_ && before(number, assembling_)) return;
        assembling_ = number;
        haveAssembling_ = true;
        pieceCount_ = count;
        pieces_.assign(count, {});
        piecesIn_ = 0;
        sentAtMs_ = sentAt;
    }
    // Duplicate pieces, and pieces whose count differs from the picture's first piece, are not
    // taken.
    if (count != pieceCount_ || !pieces_[index].empty()) return;
    pieces_[index].assign(packet.begin() + kHeader, packet.end());
    ++piecesIn_;
    {
        std::lock_guard lock(countersMutex_);
        counters_.bytesReceived += packet.size() - kHeader;
    }
    if (piecesIn_ < pieceCount_) return;
    haveAssembling_ = false;
    // Gaps count as lost: lastPicture_ 10 then picture 13 adds 2; pictures given up unfinished are
    // counted here.
    if (anyPicture_ && number != lastPicture_ + 1) {
        std::lock_guard lock(countersMutex_);
        counters_.picturesLost += number - lastPicture_ - 1;
    }
    anyPicture_ = true;
    lastPicture_ = number;
    // A new size: a fresh decoder.
    const auto& decoder = codecs_->decoder;
    // A width of 0 means no picture was decoded yet, so the decoder is kept; after that, a change
    // of size reopens it.
    if (!decoder || (decoder->width != 0 && (decoder->width != width || decoder->height != height))) {
        if (!openDecoder()) return;
    }
    decodePicture(sink);
}

// Counts far pictures that follow one another, each newer than the last and within maxPictureJump
// of it. Example: 5000, 5001, 5003 give 1, 2, 3; another piece of 5003 returns false without
// counting, and 4000 starts over at 1.
bool CallVideoChannel::farStreamFollowed(std::uint32_t number) {
    if (haveFar_ && number == farNumber_) return false;  // another piece of the same picture
    if (haveFar_ && before(farNumber_, number) && distance(number, farNumber_) <= maxPictureJump) {
        ++farPictures_;
    } else {
        haveFar_ = true;
        farPictures_ = 1;
    }
    farNumber_ = number;
    return farPictures_ >= farPicturesToFollow;
}

void CallVideoChannel::decodePicture(CallVideoSink* sink) {
    Codecs& c = *codecs_;
    AVPacket* packet = c.packet.get();
    AVFrame* decoded = c.decoded.get();
    std::size_t bytes = 0;
    for (const auto& piece : pieces_) bytes += piece.size();
    // The pieces are joined in index order into one packet for the decoder.
    if (av_new_packet(packet, static_cast<int>(bytes)) < 0) return;
    std::size_t at = 0;
    for (const auto& piece : pieces_) {
        std::memcpy(packet->data + at, piece.data(), piece.size());
        at += piece.size();
    }
    const int sent = avcodec_send_packet(c.decoder.get(), packet);
    av_packet_unref(packet);
    if (sent < 0) return;
    while (avcodec_receive_frame(c.decoder.get(), decoded) == 0) {
        // Counted before the view has it, so that whoever sees the picture on the view also finds it
        // in the statistics.
        {
            std::lock_guard lock(countersMutex_);
            ++counters_.picturesShown;
            counters_.width = decoded->width;
            counters_.height = decoded->height;
            // Measured from the send time in the first piece to arrive, to after decoding; a
            // negative difference shows as 0.
            counters_.delayMs = static_cast<int>(std::max<std::int32_t>(0, static_cast<std::int32_t>(steadyMs() - sentAtMs_)));
        }
        if (decoded->format == AV_PIX_FMT_YUV420P && sink) {
            sink->callVideoFrameArrived(CallVideoFrame{decoded->width, decoded->height, decoded->data[0], decoded->linesize[0],
                                                       decoded->data[1], decoded->linesize[1], decoded->data[2], decoded->linesize[2]});
        }
        // The planes are released here, so the sink must copy what it keeps during the callback.
        av_frame_unref(decoded);
    }
}

// Returns a copy taken under the lock, so all fields come from one moment.
CallVideoChannel::Counters CallVideoChannel::counters() const {
    std::lock_guard lock(countersMutex_);
    return counters_;
}

}  // namespace kits
