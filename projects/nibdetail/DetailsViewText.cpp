/*
 * Holds the text rules of the figures view. It parses the share count and steps it up and down,
 * and it builds attributed texts whose ranges count UTF-16 units. Each range is measured per
 * character from the UTF-8 text, never per byte.
 */
#include "projects/nibdetail/DetailsViewText.h"

#include <limits>
#include <vector>

namespace zt::detailsviewtext {

namespace {

constexpr gfx::Color kGreen = gfx::Color::rgb(57, 196, 131);
constexpr gfx::Color kGrey = gfx::Color::rgb(170, 170, 170);
constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

// UTF-16 code units of each character of a UTF-8 text, in order.
std::vector<std::size_t> utf16Units(std::string_view text) {
    std::vector<std::size_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, and only 4-byte sequences take two UTF-16
        // units. For example, "6%" gives {1,1} and a 3-byte CJK character gives 1.
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units.push_back(bytes == 4 ? 2 : 1);
        i += bytes;
    }
    return units;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t u : utf16Units(text)) n += u;
    return n;
}

}  // namespace

std::int32_t countOf(std::string_view text) {
    // A 64-bit sum keeps count * 10 + digit from overflowing before the cap check. Parsing stops
    // at the first non-digit, so "12a3" gives 12, and "a3" or "-5" give 0.
    std::int64_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        count = count * 10 + (c - '0');
        if (count >= kLargest) return kLargest;
    }
    return static_cast<std::int32_t>(count);
}

std::string plus(std::string_view text) {
    if (text.empty()) return "1";
    const std::int32_t count = countOf(text);
    // At the cap the count stays at the largest value instead of wrapping.
    return std::to_string(count == kLargest ? count : count + 1);
}

std::string minus(std::string_view text) {
    // Other text at count 0, such as "abc", becomes "0"; "5" becomes "4".
    if (text.empty() || text == "0") return std::string(text);
    const std::int32_t count = countOf(text);
    return std::to_string(count > 0 ? count - 1 : 0);
}

gfx::AttributedText rateText(const std::string& rate) {
    gfx::AttributedText text{rate, {}};
    const gfx::Font fonts[] = {gfx::Font::named("Helvetica-Bold", 40), gfx::Font::system(16), gfx::Font::system(20),
                               gfx::Font::named("Helvetica-Bold", 40), gfx::Font::system(16)};
    std::size_t location = 0;
    const auto units = utf16Units(rate);
    // Only the first five characters get fonts, at UTF-16 offsets. For "6%-12%": "6" is bold 40,
    // "%" is 16, "-" is 20, "1" is bold 40 and "2" is 16, while the last "%" is left unchanged.
    for (std::size_t i = 0; i < units.size() && i < 5; ++i) {
        text.attributes.push_back({.location = location, .length = units[i], .font = fonts[i]});
        location += units[i];
    }
    return text;
}

gfx::AttributedText figureText(const std::string& before, const std::string& figure, const std::string& after,
                               double size) {
    // Lengths count UTF-16 units. For "每份", "1000" and "元" they are 2, 4 and 1, giving grey 0–2,
    // green 2–6 and grey 6–7.
    const std::size_t a = utf16Length(before), b = utf16Length(figure), c = utf16Length(after);
    const gfx::Font font = gfx::Font::system(size);
    return {before + figure + after,
            {{.location = 0, .length = a, .font = font, .color = kGrey},
             {.location = a, .length = b, .font = font, .color = kGreen},
             {.location = a + b, .length = c, .font = font, .color = kGrey}}};
}

std::string_view layoutName(double screenHeight) {
    // The heights are compared exactly; any other height, such as 667, gets "Details6".
    if (screenHeight == 480) return "Detail4s";
    if (screenHeight == 568) return "Details5";
    return "Details6";
}

}  // namespace zt::detailsviewtext
