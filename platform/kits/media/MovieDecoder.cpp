/*
 * Turns a movie file into timed pictures and sound. open checks that the media libraries load,
 * then opens the file. Impl holds the input, a FrameReader over it, one reusable frame, a scaler
 * and an audio converter. next, nextVideoFrame, decodePicture and readAllAudio all read through
 * the same reader into that one frame and unref it before the next read, so they share a single
 * position in the file and must be called from one thread at a time. decodePicture moves a frame
 * out undrawn, and draw later scales it through the same scaler.
 */
#include "platform/kits/media/MovieDecoder.h"

#include "platform/kits/media/Libav.h"
#include "platform/kits/media/LibavLoader.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kits {

struct MovieDecoder::Impl {
    // reader is built from input after input has been moved in, which relies on input being
    // declared before reader below.
    Impl(libav::Input in, const Options& options)
        : input(std::move(in)), reader(input), frame(av_frame_alloc()), converter(options.sampleRate, options.channels) {}

    libav::Input input;
    libav::FrameReader reader;
    libav::FramePtr frame;
    libav::VideoScaler scaler;
    libav::AudioConverter converter;

    gfx::PictureRef picture() { return picture(*frame); }
    // The 64-bit product refuses an oversized picture before anything is allocated, and a 50000 x
    // 50000 frame cannot overflow int. The target frame points at the Cairo surface's own pixels
    // and stride, so the scaler writes straight into the surface and no copy follows.
    gfx::PictureRef picture(const AVFrame& from, gfx::Size box = {}) {
        if (std::int64_t(from.width) * from.height > kMaxMoviePicturePixels) return nullptr;
        const gfx::Size size = sizeWithin({double(from.width), double(from.height)}, box);
        const int w = int(size.width), h = int(size.height);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        // Cairo's RGB24 is BGRX in memory on a little-endian machine.
        libav::FramePtr target(av_frame_alloc());
        target->format = AV_PIX_FMT_BGR0;
        target->width = w;
        target->height = h;
        target->data[0] = cairo_image_surface_get_data(surface);
        target->linesize[0] = cairo_image_surface_get_stride(surface);
        gfx::PictureRef picture;
        if (scaler.scale(from, *target)) {
            // Cairo must be told about pixels written behind its back before anything reads the
            // surface.
            cairo_surface_mark_dirty(surface);
            picture = gfx::Picture::fromSurface(surface);
        }
        cairo_surface_destroy(surface);
        return picture;
    }
};

// Starts as an empty frame; decodePicture moves the decoder's buffers into it, and the shared_ptr
// lets copies of a DecodedPicture share them.
struct MovieDecoder::DecodedPicture::Frame {
    libav::FramePtr frame{av_frame_alloc()};
};

MovieDecoder::MovieDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    const auto& in = impl_->input;
    info_.hasVideo = in.video.decoder != nullptr;
    info_.hasAudio = in.audio.decoder != nullptr;
    if (info_.hasVideo) {
        info_.size = {double(in.video.decoder->width), double(in.video.decoder->height)};
        // The average rate is preferred, and r_frame_rate is used when its numerator is not
        // positive. frameRate stays 0 unless the chosen rate has a positive numerator and
        // denominator; 30000/1001 gives about 29.97.
        const AVRational rate = in.video.stream->avg_frame_rate.num > 0 ? in.video.stream->avg_frame_rate
                                                                         : in.video.stream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) info_.frameRate = av_q2d(rate);
    }
    info_.duration = in.duration();
}

MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::open(const std::filesystem::path& path, Options options, std::string* error) {
    // No libav function is called unless the libraries are loaded, so a machine without them gets
    // an error here rather than an abort.
    if (!mediaAvailable()) {
        if (error) *error = "the media libraries cannot be loaded";
        return nullptr;
    }
    std::string why;
    auto input = libav::openInput(path, options.video, options.audio, why, libav::Containers::written);
    if (!input) {
        if (error) *error = why;
        return nullptr;
    }
    return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::make_unique<Impl>(std::move(*input), options)));
}

std::optional<MovieDecoder::Item> MovieDecoder::next() {
    auto& d = *impl_;
    libav::FrameReader::Kind kind;
    // A picture that cannot be drawn (too large, no surface, failed scale) and sound that converts
    // to no samples are passed over, and the loop reads on. Each time is taken before the frame is
    // unref'd for the next read.
    while (d.reader.next(d.frame.get(), kind)) {
        if (kind == libav::FrameReader::Kind::video) {
            VideoFrame video{d.input.secondsOf(*d.frame, d.input.video), d.picture()};
            av_frame_unref(d.frame.get());
            if (video.picture) return video;
        } else {
            AudioChunk audio{d.input.secondsOf(*d.frame, d.input.audio), {}};
            const bool converted = d.converter.convert(*d.frame, audio.samples);
            av_frame_unref(d.frame.get());
            if (converted && !audio.samples.empty()) return audio;
        }
    }
    return std::nullopt;
}

std::optional<MovieDecoder::VideoFrame> MovieDecoder::nextVideoFrame() {
    // Sound read on the way is still converted inside next and then thrown away.
    while (auto item = next())
        if (auto* video = std::get_if<VideoFrame>(&*item)) return std::move(*video);
    return std::nullopt;
}

std::optional<MovieDecoder::DecodedPicture> MovieDecoder::decodePicture() {
    auto& d = *impl_;
    libav::FrameReader::Kind kind;
    // Unlike next, sound is unref'd without conversion. A picture's buffers are moved out, which
    // leaves d.frame empty for the next read.
    while (d.reader.next(d.frame.get(), kind)) {
        if (kind == libav::FrameReader::Kind::video) {
            DecodedPicture picture;
            picture.time_ = d.input.secondsOf(*d.frame, d.input.video);
            picture.frame_ = std::make_shared<DecodedPicture::Frame>();
            av_frame_move_ref(picture.frame_->frame.get(), d.frame.get());
            return picture;
        }
        av_frame_unref(d.frame.get());
    }
    return std::nullopt;
}

gfx::PictureRef MovieDecoder::draw(const DecodedPicture& picture, gfx::Size box) {
    if (!picture.frame_ || !picture.frame_->frame) return nullptr;
    // Uses the decoder's own scaler, so it shares the one-thread rule with the reading calls.
    return impl_->picture(*picture.frame_->frame, box);
}

gfx::Size MovieDecoder::sizeWithin(gfx::Size size, gfx::Size box) {
    // A box narrower or shorter than one pixel, or one holding NaN (the negated test catches it),
    // keeps the size. Fitting 3840 x 2160 into 1920 x 1920 gives shrink = min(1, 0.5, 0.889) =
    // 0.5, so the result is 1920 x 1080.
    if (!(box.width >= 1 && box.height >= 1) || size.width <= 0 || size.height <= 0) return size;
    const double shrink = std::min({1.0, box.width / size.width, box.height / size.height});
    if (shrink >= 1.0) return size;
    return {std::clamp(std::round(size.width * shrink), 1.0, size.width),
            std::clamp(std::round(size.height * shrink), 1.0, size.height)};
}

std::vector<std::int16_t> MovieDecoder::readAllAudio(std::size_t maxSamples, const std::function<bool()>& stop) {
    // Pictures on the way are passed over undrawn.
    auto& d = *impl_;
    std::vector<std::int16_t> all;
    libav::FrameReader::Kind kind;
    // The limit and stop are checked before each read, and maxSamples is also passed to convert.
    // Pictures are unref'd without being scaled.
    while (all.size() < maxSamples && !(stop && stop()) && d.reader.next(d.frame.get(), kind)) {
        if (kind == libav::FrameReader::Kind::audio) d.converter.convert(*d.frame, all, maxSamples);
        av_frame_unref(d.frame.get());
    }
    return all;
}

}  // namespace kits
