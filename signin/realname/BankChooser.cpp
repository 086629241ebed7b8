/*
 * Computes the bank chooser's grid frames, its content height, its menu height and which bank
 * names may name a picture, all from the constants in the class.
 */
#include "signin/realname/BankChooser.h"

#include "platform/foundation/Text.h"

#include <algorithm>

namespace zt {

gfx::Rect BankChooser::buttonFrame(std::size_t index, double sx, double sy) {
    // Index 3 at scale 1: column 3 % 2 = 1 gives x 160, row 3 / 2 = 1 gives y 40, and the size is
    // 110 x 30.
    return {static_cast<double>(index % 2) * columnStep * sx, static_cast<double>(index / 2) * rowStep * sy,
            buttonSize.width * sx, buttonSize.height * sy};
}

double BankChooser::contentHeight(std::size_t count, double sy) {
    // Rows are rounded up: 5 banks give (5 + 1) / 2 = 3 rows, so 120 at scale 1; 0 banks give 0.
    return static_cast<double>((count + 1) / 2) * rowStep * sy;
}

double BankChooser::menuHeight(double screenHeight) {
    // Only these three heights are matched exactly; any other screen height gets 150.
    if (screenHeight == 568) return 180;
    if (screenHeight == 736) return 250;
    if (screenHeight == 667) return 200;
    return 150;
}

std::optional<std::string> BankChooser::pictureName(std::string_view bankName) {
    std::string name = fnd::Text::toLower(bankName);
    // An empty name, or one longer than 32, names no picture.
    if (name.empty() || name.size() > longestPictureName) return std::nullopt;
    // Only ASCII lower-case letters, digits and '_' pass, so a name with any other byte, such as a
    // Chinese name, falls back to text.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) return std::nullopt;
    return name;
}

}  // namespace zt
