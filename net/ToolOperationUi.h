#pragma once
// ToolOperation's helpers that measure text, make a picture or read the platform's version. They
// need the drawing and view libraries, so they stand apart from the request helpers of
// net/ToolOperation.h, which the gateway protocol uses without any drawing. Main thread only, like
// all text layout.

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <string_view>

namespace zt {

class ToolOperationUi {
public:
    // The size the text needs inside a box of viewSize (width and height both limit it; the last
    // line that fits is truncated), not rounded.
    static gfx::Size getSizeWithStringFontViewSize(std::string_view text, const gfx::Font& font, gfx::Size viewSize);
    // The size the text needs in the system font of fontSize, wrapped at words to width, with no
    // limit to the height.
    static gfx::Size getSizeWithStrWidthFont(std::string_view text, double width, int fontSize);
    // The platform's version text read as a number ("9.3.1" gives 9.3).
    static float getSystemVersion();

    // The picture (PNG or JPEG) that the Base64 text holds; none when the text is no strict
    // Base64 (padded, nothing outside the alphabet) or the bytes are no picture. Uses no state:
    // any instance answers alike.
    gfx::PictureRef getDataFromBase64ImageString(std::string_view base64) const;
};

// The leading decimal number of a version text ("9.3.1" gives 9.3, no number gives 0).
float systemVersionNumber(std::string_view versionText);

}  // namespace zt
