#pragma once
// The arithmetic of the bank chooser on the real-name screen: banks in two columns, row by row, in
// a scroll view tall enough for all of them, a menu whose height follows the screen, and which
// bank names may name a picture. No views here.

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

class BankChooser {
public:
    static constexpr double columnStep = 160;
    static constexpr double rowStep = 40;
    static constexpr gfx::Size buttonSize{110, 30};
    static constexpr std::size_t longestPictureName = 32;

    // The frame of bank `index` (from 0) in the chooser's scroll view.
    static gfx::Rect buttonFrame(std::size_t index, double sx, double sy);
    // The scroll view's content height for `count` banks: every row of two.
    static double contentHeight(std::size_t count, double sy);
    // The menu's height on a main screen `screenHeight` points high.
    static double menuHeight(double screenHeight);
    // The bank's name lower-cased, when that is a plain picture name ([a-z0-9_], 1 to 32
    // characters); none for anything else, which is then shown as text.
    static std::optional<std::string> pictureName(std::string_view bankName);
};

}  // namespace zt
