#include "platform/kits/media/MoviePoster.h"

#include "platform/kits/media/MovieDecoder.h"

#include <algorithm>

namespace kits {

std::optional<MoviePoster::Poster> MoviePoster::posterOfMovie(const std::filesystem::path& path, double maxSide) {
    auto decoder = MovieDecoder::open(path, MovieDecoder::Options{.video = true, .audio = false});
    if (!decoder) return std::nullopt;
    const auto first = decoder->decodePicture();
    if (!first) return std::nullopt;
    // Made small in the decoder's own conversion: a poster is made where the message is, and a
    // picture as large as the bound drawn whole first would cost that thread far more than a frame.
    const double side = std::max(1.0, maxSide);
    auto picture = decoder->draw(*first, gfx::Size{side, side});
    if (!picture) return std::nullopt;
    return Poster{std::move(picture), decoder->info().size};
}

}  // namespace kits
