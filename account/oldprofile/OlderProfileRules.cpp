/*
 * Judges keystrokes in the identity-number and phone fields, checks the form on confirm through
 * Validate, and computes the size a picked picture is scaled and redrawn to.
 */
#include "account/oldprofile/OlderProfileRules.h"

#include "common/Validate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cmath>

namespace zt {

OlderProfileRules::Keystroke OlderProfileRules::edit(int tag, std::string_view next) {
    // Characters as the text field counts them.
    const std::size_t length = fnd::Text::utf16Length(next);
    // A would-be length of 19 or more is refused, so the field holds at most 18 characters.
    if (tag == idNumberTag && length >= 19) return {false, idNumberLength};
    // The phone field takes at most 11 characters and must start with 1; empty text passes, so the
    // field can still be cleared.
    if (tag == phoneTag && (length >= 12 || (!next.empty() && next.front() != '1'))) return {false, phoneKeystroke};
    return {};
}

std::optional<std::string> OlderProfileRules::confirmProblem(std::string_view phone, std::string_view email,
                                                             std::string_view idNumber) {
    if (!Validate::validatePhoneNum(phone)) return badPhone;
    if (!Validate::perfectUserInformationForEmail(email)) return badEmail;
    if (!Validate::validateIdentifyID(idNumber)) return badIdNumber;
    return std::nullopt;
}

std::optional<gfx::Size> OlderProfileRules::scaledSize(gfx::Size size) {
    const double w = size.width, h = size.height;
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
    double k = 1;
    // Only the width decides whether a picture is large; a large one keeps 640 on its short side.
    if (w >= shortSide) k = w > h ? shortSide / h : shortSide / w;
    k = std::min(k, maxLongSide / std::max(w, h));
    // A 640x4096 strip gets k = 1 from the short side, 2048/4096 = 0.5 from the long side and
    // sqrt(1310720/2621440) = 0.707 from the pixel count, so k = 0.5 and it becomes 320x2048.
    k = std::min(k, std::sqrt(maxPixels / (w * h)));
    // A k of exactly 1 means no rule changed it, so the given size is returned untouched.
    if (k == 1) return size;
    return gfx::Size{std::max(1.0, w * k), std::max(1.0, h * k)};
}

gfx::PictureRef OlderProfileRules::scaledPicture(const gfx::PictureRef& picture) {
    if (!picture) return nullptr;
    const auto target = scaledSize(picture->size());
    // A size that stays the same returns the same picture, not a redrawn one.
    if (target && *target == picture->size()) return picture;
    gfx::PictureRef scaled;
    if (target) {
        const gfx::Rect bounds{0, 0, target->width, target->height};
        // The picture fills the new size, centred in the axis that overflows.
        const gfx::Rect drawn = gfx::contentModeRect(gfx::ContentMode::aspectFill, picture->size(), bounds);
        scaled = gfx::Picture::draw(*target, 1.0, [&](gfx::Painter& painter) { painter.drawPicture(*picture, drawn); });
    }
    // Both a size that cannot be scaled and a failed draw end here with a null picture.
    if (!scaled) fnd::log("could not scale image");
    return scaled;
}

}  // namespace zt
