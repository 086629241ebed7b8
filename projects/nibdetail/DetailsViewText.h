#pragma once
// The rules of the interface-file figures view apart from drawing: its share-count stepper, the
// fonts of the yield text by character position, the green figure inside a grey sentence, and the
// layout chosen by the screen's height.

#include "platform/gfx/TextStyle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zt::detailsviewtext {

// The count a text stands for: its leading digits, 0 without any, at most the largest 32-bit count.
std::int32_t countOf(std::string_view text);
// Plus: an empty text becomes "1"; otherwise the count plus one (not past the largest count).
std::string plus(std::string_view text);
// Minus: an empty text and "0" stay; otherwise the count minus one, not below 0.
std::string minus(std::string_view text);

// The yield text with its fonts by position: characters 1 and 4 "Helvetica-Bold" 40, 2 and 5 size
// 16, 3 size 20; the rest unchanged.
gfx::AttributedText rateText(const std::string& rate);
// before + figure + after, the figure green and the rest grey, all in one font size.
gfx::AttributedText figureText(const std::string& before, const std::string& figure, const std::string& after,
                               double size);

std::string_view layoutName(double screenHeight);  // "Detail4s", "Details5" or "Details6"

}  // namespace zt::detailsviewtext
