#include "account/oldusercenter/HeadPictureFile.h"

#include "common/ImageFixOrientation.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <string_view>
#include <system_error>

namespace zt {

std::filesystem::path HeadPictureFile::path() { return fnd::Paths::documents() / fileName; }

gfx::PictureRef HeadPictureFile::process(const gfx::PictureRef& picked) {
    if (!picked) return nullptr;
    const std::vector<std::uint8_t> jpeg = picked->encodeJPEG(jpegQuality);
    // The encodings carry the stored pixels only: the decoded picture takes the orientation back.
    gfx::PictureRef decoded = jpeg.empty() ? nullptr : gfx::Picture::decode(jpeg, picked->scale());
    if (!decoded) return nullptr;
    const gfx::PictureRef upright = ImageFixOrientation::fixOrientation(decoded->withOrientation(picked->orientation()));
    // Kept upright: a PNG has no orientation of its own.
    const std::vector<std::uint8_t> png = upright->encodePNG();
    std::error_code error;
    std::filesystem::create_directories(path().parent_path(), error);
    if (png.empty() ||
        !fnd::writeFileAtomically(path(), std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        fnd::log("user centre: the head picture was not kept");
    }
    return upright;
}

}  // namespace zt
