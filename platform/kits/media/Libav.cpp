/*
 * Holds the libav helpers shared by the movie code. openInput opens a file through the file
 * protocol and checks picture size three times: against the sizes the file states, while the
 * streams are probed, and on the opened decoder. It then fills an Input with decoders. FrameReader
 * pulls packets from that Input and hands out decoded frames of both streams. VideoScaler and
 * AudioConverter keep one libswscale or libswresample context each and rebuild it only when a
 * frame's geometry or format changes.
 */
#include "platform/kits/media/Libav.h"

#include "platform/kits/media/MovieDecoder.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <algorithm>

namespace kits::libav {

std::string errorText(int code) {
    // The zero-filled buffer keeps the text terminated even if av_strerror writes nothing.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void quietLogs() {
    // A function-local static initializer runs once, even when the first calls race.
    static const bool once = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)once;
}

std::string fileURL(const std::filesystem::path& path) { return "file:" + path.string(); }

// best_effort_timestamp is preferred, with pts as fallback. Subtracting the stream's start puts
// the first frame near 0: pts 93600, start 3600 and time base 1/90000 give 1 s. A negative result
// clamps to 0.
double Input::secondsOf(const AVFrame& frame, const DecodedStream& from) const {
    if (!from.stream) return 0;
    std::int64_t pts = frame.best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame.pts;
    if (pts == AV_NOPTS_VALUE) return 0;
    if (from.stream->start_time != AV_NOPTS_VALUE) pts -= from.stream->start_time;
    return std::max(0.0, double(pts) * av_q2d(from.stream->time_base));
}

double Input::duration() const {
    // The container's duration is in AV_TIME_BASE units; without one, the video stream's own
    // duration is read in its time base.
    if (format && format->duration > 0) return double(format->duration) / AV_TIME_BASE;
    if (video.stream && video.stream->duration > 0) return double(video.stream->duration) * av_q2d(video.stream->time_base);
    return 0;
}

namespace {

// Widened to 64 bits before multiplying, so large dimensions cannot overflow int.
bool tooLarge(int width, int height) { return std::int64_t(width) * height > kMaxMoviePicturePixels; }

bool openDecoder(AVFormatContext& format, AVMediaType type, DecodedStream& into, std::string& error) {
    const AVCodec* codec = nullptr;
    // The chosen decoder comes back in `codec`; a negative index means no stream of that type.
    const int index = av_find_best_stream(&format, type, -1, -1, &codec, 0);
    if (index < 0 || !codec) return false;
    CodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder) return false;
    AVStream* stream = format.streams[index];
    int r = avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    if (r >= 0) {
        decoder->pkt_timebase = stream->time_base;
        // A picture that grows past its stated size mid-stream is refused by the decoder itself.
        decoder->max_pixels = kMaxMoviePicturePixels;
        r = avcodec_open2(decoder.get(), codec, nullptr);
    }
    // Only a decoder that fails to set up or open writes `error`. A missing stream or codec
    // returns false with `error` untouched, which openInput turns into "no picture" or "no sound".
    if (r < 0) {
        error = "the movie's " + std::string(av_get_media_type_string(type)) + " cannot be decoded: " + errorText(r);
        return false;
    }
    // `into` is filled only on success and stays empty otherwise.
    into.stream = stream;
    into.decoder = std::move(decoder);
    return true;
}

}  // namespace

std::optional<Input> openInput(const std::filesystem::path& path, bool video, bool audio, std::string& error,
                               Containers containers) {
    quietLogs();
    Input input;
    AVFormatContext* raw = nullptr;
    AVDictionary* options = nullptr;
    // Only the file protocol is allowed, so libav opens nothing but the named path.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // Named, not guessed: a picture or any other format saved as ".mp4" does not open as one.
    const AVInputFormat* format = containers == Containers::written ? av_find_input_format("mov") : nullptr;
    if (containers == Containers::written && !format) {
        av_dict_free(&options);
        error = "the movie cannot be opened: no QuickTime reader";
        return std::nullopt;
    }
    int r = avformat_open_input(&raw, fileURL(path).c_str(), format, &options);
    // The options dictionary is freed on both the success and the failure path.
    av_dict_free(&options);
    if (r < 0) {
        error = "the movie cannot be opened: " + errorText(r);
        return std::nullopt;
    }
    // From here the InputPtr owns the context, so each early return below closes it.
    input.format.reset(raw);
    // Pictures larger than the bound are refused as the file states them, before any is decoded; the
    // look at the streams below decodes a few frames, each bounded as the decoders are.
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        const AVCodecParameters* p = raw->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && tooLarge(p->width, p->height)) {
            error = "the movie's pictures are too large";
            return std::nullopt;
        }
    }
    const std::string maxPixels = std::to_string(kMaxMoviePicturePixels);
    // One dictionary per stream carries max_pixels to the decoders that probing opens.
    std::vector<AVDictionary*> streamOptions(raw->nb_streams, nullptr);
    for (auto& o : streamOptions) av_dict_set(&o, "max_pixels", maxPixels.c_str(), 0);
    r = avformat_find_stream_info(raw, streamOptions.empty() ? nullptr : streamOptions.data());
    for (auto& o : streamOptions) av_dict_free(&o);
    if (r < 0) {
        error = "the movie cannot be read: " + errorText(r);
        return std::nullopt;
    }
    std::string decoderError;
    if (video && !openDecoder(*raw, AVMEDIA_TYPE_VIDEO, input.video, decoderError)) {
        error = decoderError.empty() ? "the file holds no picture" : decoderError;
        return std::nullopt;
    }
    // Checked again on the opened decoder, whose size can differ from the stated parameters after
    // probing.
    if (input.video.decoder && tooLarge(input.video.decoder->width, input.video.decoder->height)) {
        error = "the movie's pictures are too large";
        return std::nullopt;
    }
    // A movie without sound is still a movie.
    if (audio && !openDecoder(*raw, AVMEDIA_TYPE_AUDIO, input.audio, decoderError) && !video) {
        error = decoderError.empty() ? "the file holds no sound" : decoderError;
        return std::nullopt;
    }
    return input;
}

FrameReader::FrameReader(Input& input) : input_(input), packet_(av_packet_alloc()) {}

// Each pass first takes a ready frame from video, then from audio. EAGAIN means a decoder needs
// more input, and only then is another packet read and sent to its decoder. The call returns false
// when no decoder is waiting, or when a pass after draining has begun finds no frame.
bool FrameReader::next(AVFrame* frame, Kind& kind) {
    for (;;) {
        bool waiting = false;
        for (auto [stream, k] : {std::pair{&input_.video, Kind::video}, std::pair{&input_.audio, Kind::audio}}) {
            if (!stream->decoder || stream->finished) continue;
            const int r = avcodec_receive_frame(stream->decoder.get(), frame);
            if (r == 0) {
                kind = k;
                return true;
            }
            if (r == AVERROR(EAGAIN)) {
                waiting = true;
            } else {
                stream->finished = true;  // its end, or a decoder that cannot go on
            }
        }
        if (draining_ || !waiting) return false;
        const int r = av_read_frame(input_.format.get(), packet_.get());
        if (r < 0) {
            // The end of the file (or of what can be read of it): the decoders give what they hold.
            draining_ = true;
            for (auto* stream : {&input_.video, &input_.audio})
                if (stream->decoder) avcodec_send_packet(stream->decoder.get(), nullptr);
            // Goes back to collect the frames the null packets flush out of the decoders.
            continue;
        }
        for (auto* stream : {&input_.video, &input_.audio}) {
            // Packets of streams without a decoder, such as subtitles or an unopened sound, are
            // only released.
            if (stream->decoder && !stream->finished && stream->stream->index == packet_->stream_index)
                avcodec_send_packet(stream->decoder.get(), packet_.get());
        }
        // Unref releases the packet's data so that packet_ can be read into again.
        av_packet_unref(packet_.get());
    }
}

bool VideoScaler::scale(const AVFrame& in, AVFrame& out) {
    if (in.width <= 0 || in.height <= 0 || out.width <= 0 || out.height <= 0) return false;
    // The context is rebuilt when any input or output dimension or format changes, and the new
    // values are remembered for the next frame.
    if (!context_ || in.width != inWidth_ || in.height != inHeight_ || in.format != inFormat_ || out.width != outWidth_ ||
        out.height != outHeight_ || out.format != outFormat_) {
        context_.reset(sws_getContext(in.width, in.height, AVPixelFormat(in.format), out.width, out.height,
                                      AVPixelFormat(out.format), SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!context_) return false;
        inWidth_ = in.width, inHeight_ = in.height, inFormat_ = in.format;
        outWidth_ = out.width, outHeight_ = out.height, outFormat_ = out.format;
    }
    // sws_scale returns the height of the slice it wrote, so a result above 0 means rows were
    // written.
    return sws_scale(context_.get(), in.data, in.linesize, 0, in.height, out.data, out.linesize) > 0;
}

AudioConverter::~AudioConverter() { av_channel_layout_uninit(&inLayout_); }

bool AudioConverter::convert(const AVFrame& in, std::vector<std::int16_t>& out, std::size_t limit) {
    if (in.nb_samples <= 0 || in.sample_rate <= 0 || in.ch_layout.nb_channels <= 0) return false;
    // The resampler is rebuilt when the input rate, sample format or channel layout changes; the
    // output is always S16 at rate_ with channels_ channels.
    if (!context_ || in.sample_rate != inRate_ || in.format != inFormat_ ||
        av_channel_layout_compare(&in.ch_layout, &inLayout_) != 0) {
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, channels_);
        SwrContext* raw = nullptr;
        const int r = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, rate_,
                                          const_cast<AVChannelLayout*>(&in.ch_layout),
                                          AVSampleFormat(in.format), in.sample_rate, 0, nullptr);
        context_.reset(raw);
        if (r < 0 || swr_init(raw) < 0) {
            context_.reset();
            return false;
        }
        inRate_ = in.sample_rate;
        inFormat_ = in.format;
        av_channel_layout_uninit(&inLayout_);
        av_channel_layout_copy(&inLayout_, &in.ch_layout);
    }
    // A stretch at a time: the converter's own buffers are as large as the output asked of it at once,
    // and a frame at a low rate may stand for millions of samples at ours.
    constexpr std::size_t kStretch = 1 << 15;
    const auto** input = const_cast<const std::uint8_t**>(in.extended_data);
    int inputCount = in.nb_samples;
    const std::size_t channels = std::size_t(channels_);
    for (;;) {
        const std::size_t at = out.size();
        // `left` counts frames per channel: with limit 1000, 200 samples already in out and 2
        // channels, 400 frames fit.
        const std::size_t left = limit > at ? (limit - at) / channels : 0;
        const int count = int(std::min(kStretch, left));
        // Once out is full, the rest of the input is dropped and the frame counts as converted.
        if (count == 0) return true;
        const std::size_t want = at + std::size_t(count) * channels;
        // Grown in doubling steps that stop at the limit rather than overshoot it.
        if (want > out.capacity()) out.reserve(std::min(std::max(want, 2 * out.capacity()), limit));
        out.resize(want);
        auto* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
        // The first call feeds the frame; later calls pass inputCount 0 and only drain what the
        // converter has buffered.
        const int made = swr_convert(context_.get(), &target, count, input, inputCount);
        // Shrinks back to what was actually made, dropping the unused tail.
        out.resize(at + std::size_t(std::max(made, 0)) * channels);
        if (made < 0) return false;
        // Less output than asked means the converter has nothing more for this frame.
        if (made < count) return true;
        inputCount = 0;  // the rest of the frame waits in the converter
    }
}

}  // namespace kits::libav
