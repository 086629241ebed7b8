#pragma once
// The older profile editor's rules, apart from drawing: what a keystroke may leave in a field, the
// checks of "确定", and the size a picked picture is scaled to before the cropper.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class OlderProfileRules {
public:
    // The form's fields, by tag.
    static constexpr int nameTag = 0, idNumberTag = 1, phoneTag = 2, addressTag = 3, emailTag = 4;

    static constexpr const char* idNumberLength = "身份证号长度是18或者15位";
    static constexpr const char* phoneKeystroke = "请输入正确的手机号";
    static constexpr const char* badPhone = "请输入正确有效的手机号";
    static constexpr const char* badEmail = "请输入正确有效的邮箱";
    static constexpr const char* badIdNumber = "请输入正确有效的身份证号";

    // The short side a large picture is brought to, and the bounds every scaled picture keeps:
    // its longer side and its pixel count (a long strip would otherwise grow to millions of pixels).
    static constexpr double shortSide = 640;
    static constexpr double maxLongSide = 2048;
    static constexpr double maxPixels = 640.0 * 2048.0;

    struct Keystroke {
        bool accepted = true;
        std::optional<std::string> toast;  // why it was refused
    };
    // The text the field would hold after the keystroke, judged for the field of `tag`.
    static Keystroke edit(int tag, std::string_view next);

    // The first failing check of phone, e-mail and identity number, in that order; none when all pass.
    static std::optional<std::string> confirmProblem(std::string_view phone, std::string_view email,
                                                     std::string_view idNumber);

    // The size a picture of `size` points is drawn at: unchanged below 640 points wide, else with
    // its short side at 640; in both cases within the two bounds, keeping the aspect (a side never
    // below one point). Nothing for an empty or non-finite size.
    static std::optional<gfx::Size> scaledSize(gfx::Size size);
    // The picture drawn at scaledSize (the very picture when the size stays); nothing, with the log
    // line "could not scale image", when it cannot be drawn.
    static gfx::PictureRef scaledPicture(const gfx::PictureRef& picture);
};

}  // namespace zt
