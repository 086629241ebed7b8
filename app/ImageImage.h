#pragma once
// Named pictures that tinting containers (tab bars, bar buttons) show in their own colours.

#include "platform/gfx/Picture.h"

#include <string_view>

namespace zt {

class ImageImage {
public:
    // The named picture drawn always as itself, never as a tinted template; none when the asset is
    // missing.
    static gfx::PictureRef imageWithOriginalMode(std::string_view name);
};

}  // namespace zt
