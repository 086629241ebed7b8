/*
 * Pure checks behind the older password form. edit judges one keystroke by its field's tag, and
 * submit judges the three finished fields, returning the toast to show.
 */
#include "account/oldpassword/OldPasswordCheck.h"

#include "platform/foundation/Text.h"

namespace zt {

OldPasswordCheck::Edit OldPasswordCheck::edit(int tag, std::string_view next, std::string_view newPassword) {
    Edit e;
    switch (tag) {
    case oldTag:
        e.accepted = true;
        break;
    case newTag:
        e.accepted = true;
        // Length counts UTF-16 units, so "abcde" warns and "abcdef" does not. The keystroke is
        // accepted either way.
        if (fnd::Text::utf16Length(next) < minimumLength) e.warning = tooShort;
        break;
    case repeatTag:
        e.accepted = true;
        e.matches = next == newPassword;
        if (!e.matches) e.warning = repeatDiffers;
        break;
    // An unknown tag leaves accepted false, so that keystroke is refused.
    default:
        break;
    }
    return e;
}

std::optional<std::string> OldPasswordCheck::submit(std::string_view oldPassword, std::string_view newPassword,
                                                    std::string_view repeat) {
    // The repeat is checked first, so when both checks fail only the mismatch toast comes back.
    if (repeat != newPassword) return mismatch;
    if (newPassword == oldPassword) return sameAsOld;
    return std::nullopt;
}

}  // namespace zt
