/*
 * Writes a movie file. open builds the output in a fixed order (container, video encoder and
 * stream, an optional AAC encoder and stream, the file, the header, then a reusable YUV 4:2:0
 * picture and a packet) and returns nothing at the first step that fails; the destructor frees
 * whatever was made. addVideoFrame scales each frame into that picture, and addAudio gathers
 * samples in pending_ until an encoder frame's worth is ready; both go through encode, which sends
 * a frame and writes every packet it yields. The first failure sets failed_ and error_, after
 * which every add returns false. finish flushes both encoders, writes the trailer and closes the
 * file.
 */
#include "platform/kits/media/MovieEncoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>

namespace kits {

namespace {

// Milliseconds: video pts is seconds times 1000, so two frames within half a millisecond round to
// the same pts and the later one is dropped.
constexpr AVRational kVideoTimeBase{1, 1000};

// Prefers libx264 by name, then any H.264 encoder, then MPEG-4; null when none exists.
const AVCodec* videoEncoder() {
    if (const AVCodec* h264 = avcodec_find_encoder_by_name("libx264")) return h264;
    if (const AVCodec* h264 = avcodec_find_encoder(AV_CODEC_ID_H264)) return h264;
    return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

// Clears the low bit and keeps at least 2: 641 becomes 640, and 1 becomes 0 and then 2.
int evenAtLeastTwo(int n) { return std::max(2, n & ~1); }

}  // namespace

std::unique_ptr<MovieEncoder> MovieEncoder::open(const Config& config, std::string& error) {
    libav::quietLogs();
    std::unique_ptr<MovieEncoder> e(new MovieEncoder());
    if (config.width <= 0 || config.height <= 0) {
        error = "the movie has no picture size";
        return nullptr;
    }
    int r = avformat_alloc_output_context2(&e->output_, nullptr, config.container.c_str(),
                                           libav::fileURL(config.path).c_str());
    if (r < 0 || !e->output_) {
        error = "no " + config.container + " writer: " + libav::errorText(r);
        return nullptr;
    }
    e->width_ = evenAtLeastTwo(config.width);
    e->height_ = evenAtLeastTwo(config.height);
    // When the container asks for global headers, each codec must get the flag before
    // avcodec_open2, so that its headers go into the stream parameters rather than into every
    // keyframe.
    const bool globalHeader = e->output_->oformat->flags & AVFMT_GLOBALHEADER;

    const AVCodec* vcodec = videoEncoder();
    if (!vcodec) {
        error = "no video encoder";
        return nullptr;
    }
    e->video_.reset(avcodec_alloc_context3(vcodec));
    AVCodecContext* v = e->video_.get();
    v->width = e->width_;
    v->height = e->height_;
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->time_base = kVideoTimeBase;
    // A rate that is not positive or not finite falls back to 30, and rates above 120 are capped.
    // gop_size puts a keyframe every two seconds' worth of frames, e.g. 60 at 30 fps, and never
    // less than 1.
    const double fps = config.frameRate > 0 && std::isfinite(config.frameRate) ? std::min(config.frameRate, 120.0) : 30.0;
    v->framerate = av_d2q(fps, 1000);
    v->gop_size = std::max(1, int(std::lround(fps * 2)));
    // H.264 gets its quality from crf with no bit rate. Other encoders get width x height x 4 bits
    // a second with a floor of 400 kb/s, e.g. 1280 x 720 gives 3,686,400.
    if (vcodec->id == AV_CODEC_ID_H264) {
        av_opt_set(v->priv_data, "preset", "veryfast", 0);
        av_opt_set(v->priv_data, "crf", "23", 0);
    } else {
        v->bit_rate = std::max<std::int64_t>(400000, std::int64_t(e->width_) * e->height_ * 4);
    }
    if (globalHeader) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(v, vcodec, nullptr);
    if (r < 0) {
        error = "the video encoder cannot start: " + libav::errorText(r);
        return nullptr;
    }
    e->videoStream_ = avformat_new_stream(e->output_, nullptr);
    if (!e->videoStream_) {
        error = "no memory for the video stream";
        return nullptr;
    }
    // Copied after avcodec_open2, so the stream carries what opening produced, including any
    // global header.
    avcodec_parameters_from_context(e->videoStream_->codecpar, v);
    e->videoStream_->time_base = kVideoTimeBase;

    if (config.sampleRate > 0) {
        const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!acodec) {
            error = "no AAC encoder";
            return nullptr;
        }
        // The time base of 1/sampleRate makes audio pts a count of samples per channel, which
        // encodeAudioFrame advances by each frame's length.
        e->channels_ = std::clamp(config.channels, 1, 2);
        e->audio_.reset(avcodec_alloc_context3(acodec));
        AVCodecContext* a = e->audio_.get();
        a->sample_fmt = AV_SAMPLE_FMT_FLTP;
        a->sample_rate = config.sampleRate;
        av_channel_layout_default(&a->ch_layout, e->channels_);
        a->bit_rate = 64000 * e->channels_;
        a->time_base = AVRational{1, config.sampleRate};
        if (globalHeader) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        r = avcodec_open2(a, acodec, nullptr);
        if (r < 0) {
            error = "the sound encoder cannot start: " + libav::errorText(r);
            return nullptr;
        }
        e->audioStream_ = avformat_new_stream(e->output_, nullptr);
        if (!e->audioStream_) {
            error = "no memory for the sound stream";
            return nullptr;
        }
        avcodec_parameters_from_context(e->audioStream_->codecpar, a);
        e->audioStream_->time_base = a->time_base;
        e->sound_.reset(av_frame_alloc());
    }

    // The file is opened only after every stream exists. The faststart flag is passed to the
    // header call, and av_dict_free releases any option the muxer left unused.
    r = avio_open(&e->output_->pb, libav::fileURL(config.path).c_str(), AVIO_FLAG_WRITE);
    if (r < 0) {
        error = "the movie file cannot be written: " + libav::errorText(r);
        return nullptr;
    }
    AVDictionary* options = nullptr;
    if (config.faststart) av_dict_set(&options, "movflags", "+faststart", 0);
    r = avformat_write_header(e->output_, &options);
    av_dict_free(&options);
    if (r < 0) {
        error = "the movie file cannot be started: " + libav::errorText(r);
        return nullptr;
    }
    // finish writes a trailer only once this is set.
    e->headerWritten_ = true;

    e->picture_.reset(av_frame_alloc());
    e->picture_->format = AV_PIX_FMT_YUV420P;
    e->picture_->width = e->width_;
    e->picture_->height = e->height_;
    // The picture owns its buffers (alignment 0 leaves libav to choose one), and addVideoFrame
    // reuses them for every frame.
    if (av_frame_get_buffer(e->picture_.get(), 0) < 0) {
        error = "no memory for a picture";
        return nullptr;
    }
    e->packet_.reset(av_packet_alloc());
    return e;
}

// Closes and frees only; without finish, no trailer is written.
MovieEncoder::~MovieEncoder() {
    if (output_) {
        if (output_->pb) avio_closep(&output_->pb);
        avformat_free_context(output_);
    }
}

// An empty name when open returned before the video encoder existed.
const char* MovieEncoder::videoCodecName() const { return video_ ? video_->codec->name : ""; }

bool MovieEncoder::encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    // A null frame flushes the encoder. AVERROR_EOF on sending is accepted, so sending to an
    // encoder that is already flushed is not a failure.
    int r = avcodec_send_frame(codec, frame);
    if (r < 0 && r != AVERROR_EOF) {
        failed_ = true;
        error_ = "encoding failed: " + libav::errorText(r);
        return false;
    }
    // Drains every ready packet: EAGAIN means the encoder wants more input, and EOF means a flush
    // has ended.
    for (;;) {
        r = avcodec_receive_packet(codec, packet_.get());
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) {
            failed_ = true;
            error_ = "encoding failed: " + libav::errorText(r);
            return false;
        }
        // Without a length the last picture would fall outside the container's edit list, unseen.
        if (packet_->duration <= 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO && codec->framerate.num > 0)
            packet_->duration = av_rescale_q(1, av_inv_q(codec->framerate), codec->time_base);
        // The stream's time base is set before the header is written, and the muxer may change it
        // then, so packets are converted from the codec's time base to the stream's.
        av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        r = av_interleaved_write_frame(output_, packet_.get());
        if (r < 0) {
            failed_ = true;
            error_ = "the movie file cannot be written: " + libav::errorText(r);
            return false;
        }
    }
}

bool MovieEncoder::addVideoFrame(const AVFrame& frame, double seconds) {
    if (failed_) return false;
    // Negative times count as 0, and 1.0334 s becomes pts 1033. A dropped frame returns true,
    // because dropping is not a failure.
    const std::int64_t pts = std::llround(std::max(0.0, seconds) * kVideoTimeBase.den);
    if (pts <= lastVideoPts_) return true;
    // The encoder may still hold the buffers sent with the previous picture, so they are made
    // writable before the scaler writes over them.
    if (av_frame_make_writable(picture_.get()) < 0 || !scaler_.scale(frame, *picture_)) {
        failed_ = true;
        error_ = "a picture cannot be converted";
        return false;
    }
    lastVideoPts_ = pts;
    picture_->pts = pts;
    return encode(video_.get(), videoStream_, picture_.get());
}

// Precondition: pending_ holds at least frames x channels_ samples. Interleaved 16-bit samples
// become planar floats, so -32768 gives -1.0 and 16384 gives 0.5. Plane c takes every channels_-th
// sample, starting at offset c.
bool MovieEncoder::encodeAudioFrame(std::size_t frames) {
    AVCodecContext* a = audio_.get();
    AVFrame* f = sound_.get();
    av_frame_unref(f);
    f->format = a->sample_fmt;
    f->sample_rate = a->sample_rate;
    av_channel_layout_copy(&f->ch_layout, &a->ch_layout);
    f->nb_samples = int(frames);
    if (av_frame_get_buffer(f, 0) < 0) {
        failed_ = true;
        error_ = "no memory for sound";
        return false;
    }
    for (int c = 0; c < channels_; ++c) {
        auto* plane = reinterpret_cast<float*>(f->extended_data[c]);
        for (std::size_t i = 0; i < frames; ++i) plane[i] = pending_[i * channels_ + c] / 32768.0f;
    }
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(frames * channels_));
    f->pts = audioPts_;
    audioPts_ += std::int64_t(frames);
    return encode(a, audioStream_, f);
}

bool MovieEncoder::addAudio(std::span<const std::int16_t> samples) {
    if (failed_) return false;
    // Without sound configured, samples are ignored and the call succeeds.
    if (!audio_) return true;
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    // A frame_size of 0 is replaced by 1024. For AAC stereo at 1024, each frame takes 2048 pending
    // samples.
    const std::size_t frameSize = audio_->frame_size > 0 ? std::size_t(audio_->frame_size) : 1024;
    while (pending_.size() >= frameSize * channels_)
        if (!encodeAudioFrame(frameSize)) return false;
    return true;
}

bool MovieEncoder::finish(std::string& error) {
    if (!failed_ && audio_) {
        // Leftover sound shorter than a frame goes out as one final short frame, and an odd sample
        // left without its partner is not encoded. Sound is flushed, then video, then the trailer
        // is written.
        if (const std::size_t rest = pending_.size() / channels_; rest > 0) encodeAudioFrame(rest);
        if (!failed_) encode(audio_.get(), audioStream_, nullptr);
    }
    if (!failed_) encode(video_.get(), videoStream_, nullptr);
    if (!failed_ && headerWritten_) {
        const int r = av_write_trailer(output_);
        if (r < 0) {
            failed_ = true;
            error_ = "the movie file cannot be finished: " + libav::errorText(r);
        }
    }
    // A close failure is reported only when nothing failed before, so error keeps the first
    // failure's text.
    if (output_->pb && avio_closep(&output_->pb) < 0 && !failed_) {
        failed_ = true;
        error_ = "the movie file cannot be closed";
    }
    if (failed_) error = error_;
    return !failed_;
}

}  // namespace kits
