#pragma once
// Pictures by asset name from the assets folder. "name" is looked up as name@2x.png, name.png,
// name@3x.png and name.jpg, in that order; the scale follows the file name. Found pictures are
// cached; a missing name gives nullptr and is logged once, as long as no more than
// kMissingNamesRemembered missing names are remembered (past that, at each lookup). A name that
// could leave the folder gives nullptr and is logged each time, and never cached.

#include "platform/gfx/Picture.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace gfx {

class Assets {
public:
    // Missing names may come from the gateway (bank codes): only this many are remembered.
    static constexpr std::size_t kMissingNamesRemembered = 256;

    static PictureRef named(std::string_view name);

    // ZITONG_ASSETS from the environment if set, else the source tree's assets folder.
    static std::string directory();
    // Replaces the folder (and empties the cache); an empty path restores the default.
    static void setDirectory(const std::string& path);
    static void clearCache();
};

}  // namespace gfx
