#pragma once
// What the older user centre does with a picked head picture: a JPEG round trip at quality 0.1
// (what an upload would carry), redrawn upright, shown, and kept as "pic.png" in the program's own
// documents folder (private, replaced whole; a failed write is only logged).

#include "platform/gfx/Picture.h"

#include <filesystem>

namespace zt {

class HeadPictureFile {
public:
    static constexpr const char* fileName = "pic.png";
    static constexpr double jpegQuality = 0.1;

    static std::filesystem::path path();
    // The upright picture to show; nothing (and no file) for no picture or one that cannot be encoded.
    static gfx::PictureRef process(const gfx::PictureRef& picked);
};

}  // namespace zt
