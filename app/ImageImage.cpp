/*
 * Loads the named asset and returns it set to render in its original colours, or null.
 */
#include "app/ImageImage.h"

#include "platform/gfx/Assets.h"

namespace zt {

gfx::PictureRef ImageImage::imageWithOriginalMode(std::string_view name) {
    auto picture = gfx::Assets::named(name);
    return picture ? picture->withRenderingMode(gfx::RenderingMode::original) : nullptr;
}

}  // namespace zt
