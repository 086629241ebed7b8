#pragma once
// The poster of a movie: its first picture, made small for a chat bubble, with the movie's own size.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <filesystem>
#include <optional>

namespace kits {

class MoviePoster {
public:
    struct Poster {
        gfx::PictureRef picture;  // fits a square of maxSide points; never enlarged
        gfx::Size movieSize;      // pixels of the movie's pictures
    };

    // Nothing when the file is not a movie with a picture that decodes.
    static std::optional<Poster> posterOfMovie(const std::filesystem::path& path, double maxSide);
};

}  // namespace kits
