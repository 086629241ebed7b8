/*
 * Writes a made-up movie. Each frame is drawn as a picture and handed to MovieEncoder as a BGRA
 * frame that points at the cairo surface's pixels. One block of mono sine samples is then added
 * and the encoder is finished. On any failure the output file is removed, so only a complete movie
 * stays on disk.
 */
#include "platform/kits/media/CameraStandIn.h"

#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/media/Libav.h"
#include "platform/kits/media/MovieEncoder.h"
#include "platform/foundation/Ascii.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

namespace kits {

namespace {

// Frame i stands at time i / frameRate, and the square's x crosses from 0 to travel once every
// spec.seconds, then wraps. At 15 fps and 3 s, frame 22 is at t≈1.47, so the square is about
// halfway and two bars show (seconds 0 and 1).
gfx::PictureRef drawFrame(const CameraStandIn::MovieSpec& spec, int index) {
    const double t = index / spec.frameRate;
    const gfx::Size size{double(spec.width), double(spec.height)};
    return gfx::Picture::draw(size, 1.0, [&](gfx::Painter& p) {
        p.fillRect({{0, 0}, size}, gfx::Color::rgb(40, 90, 160));
        p.fillRect({{0, size.height * 0.75}, {size.width, size.height * 0.25}}, gfx::Color::rgb(60, 140, 70));
        const double side = std::min(size.width, size.height) / 4;
        const double travel = std::max(1.0, size.width - side);
        // The 0.1 floor keeps a zero length from dividing by zero.
        const double x = std::fmod(t / std::max(spec.seconds, 0.1), 1.0) * travel;
        p.fillRect({{x, size.height / 2 - side / 2}, {side, side}}, gfx::Color::rgb(240, 200, 40));
        for (int second = 0; second <= int(t); ++second)
            p.fillRect({{8.0 + second * 12, 8}, {8, 8}}, gfx::Color::white());
    });
}

}  // namespace

std::optional<std::string> CameraStandIn::recordMovie(const std::filesystem::path& output, const MovieSpec& spec) {
    const std::string ext = fnd::Ascii::lowered(output.extension().string());
    MovieEncoder::Config config;
    config.path = output;
    config.container = ext == ".mov" ? "mov" : "mp4";
    config.width = spec.width;
    config.height = spec.height;
    config.frameRate = spec.frameRate;
    config.sampleRate = spec.sampleRate;
    config.channels = 1;
    config.faststart = false;
    std::string error;
    auto encoder = MovieEncoder::open(config, error);
    std::error_code ignored;
    if (!encoder) {
        std::filesystem::remove(output, ignored);
        return error;
    }
    // 3 s at 15 fps gives 45 frames; a length of zero still gives one frame.
    const int frames = std::max(1, int(std::lround(spec.seconds * spec.frameRate)));
    libav::FramePtr frame(av_frame_alloc());
    bool ok = true;
    for (int i = 0; i < frames && ok; ++i) {
        const auto picture = drawFrame(spec, i);
        if (!picture) {
            ok = false;
            break;
        }
        // Flushing makes pending cairo drawing land in the surface memory before the frame's data
        // pointer is taken. The frame only borrows that memory, which `picture` holds for this
        // iteration.
        cairo_surface_flush(picture->surface());
        frame->format = AV_PIX_FMT_BGRA;
        frame->width = picture->pixelWidth();
        frame->height = picture->pixelHeight();
        frame->data[0] = cairo_image_surface_get_data(picture->surface());
        frame->linesize[0] = cairo_image_surface_get_stride(picture->surface());
        ok = encoder->addVideoFrame(*frame, i / spec.frameRate);
    }
    if (ok && spec.sampleRate > 0) {
        // 3 s at 44100 Hz gives 132300 samples, at an amplitude of 6000 out of the 16-bit range.
        std::vector<std::int16_t> tone(std::size_t(std::lround(spec.seconds * spec.sampleRate)));
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::int16_t(6000 * std::sin(2 * M_PI * spec.toneHz * double(i) / spec.sampleRate));
        ok = encoder->addAudio(tone);
    }
    // finish runs even after a failed frame. The encoder is destroyed before the file is removed,
    // and an encoder that gives no reason gets a generic one.
    if (!encoder->finish(error) || !ok) {
        encoder.reset();
        std::filesystem::remove(output, ignored);
        return error.empty() ? std::string("the movie cannot be made") : error;
    }
    return std::nullopt;
}

}  // namespace kits
