#include "platform/kits/media/MoviePoster.h"

#include "platform/gfx/Painter.h"
#include "platform/kits/media/MovieDecoder.h"

#include <algorithm>
#include <cmath>

namespace kits {

std::optional<MoviePoster::Poster> MoviePoster::posterOfMovie(const std::filesystem::path& path, double maxSide) {
    auto decoder = MovieDecoder::open(path, MovieDecoder::Options{.video = true, .audio = false});
    if (!decoder) return std::nullopt;
    const auto first = decoder->nextVideoFrame();
    if (!first || !first->picture) return std::nullopt;
    const gfx::Size full = first->picture->size();
    const double shrink = std::min(1.0, std::max(1.0, maxSide) / std::max({full.width, full.height, 1.0}));
    const gfx::Size small{std::max(1.0, std::round(full.width * shrink)), std::max(1.0, std::round(full.height * shrink))};
    auto picture = shrink < 1.0 ? gfx::Picture::draw(small, 1.0, [&](gfx::Painter& painter) {
        painter.drawPicture(*first->picture, gfx::Rect{{0, 0}, small});
    })
                                : first->picture;
    if (!picture) return std::nullopt;
    return Poster{std::move(picture), decoder->info().size};
}

}  // namespace kits
