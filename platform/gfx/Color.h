/*
 * A plain RGBA colour value with constexpr builders: 0–255 channels or a packed 0xRRGGBB value
 * scaled to the 0–1 range, grey levels, and named constants.
 */
#pragma once
// Colours as straight (not premultiplied) RGBA with components from 0 to 1.

#include <cstdint>

namespace gfx {

struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    friend constexpr bool operator==(const Color&, const Color&) = default;

    // Components from 0 to 255, alpha from 0 to 1.
    static constexpr Color rgb(int red, int green, int blue, double alpha = 1.0) {
        // Each channel is divided by 255 and nothing is clamped. For example, rgb(255, 128, 0)
        // gives about (1, 0.502, 0) with alpha 1.
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    // 0xRRGGBB.
    static constexpr Color fromHex(std::uint32_t rgbHex, double alpha = 1.0) {
        // Bits 16–23 are red, 8–15 green and 0–7 blue. The masks drop any bits above 23.
        return rgb(int((rgbHex >> 16) & 0xff), int((rgbHex >> 8) & 0xff), int(rgbHex & 0xff), alpha);
    }
    static constexpr Color white(double level, double alpha = 1.0) { return {level, level, level, alpha}; }

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color darkGray() { return white(1.0 / 3.0); }
    static constexpr Color gray() { return white(0.5); }
    static constexpr Color lightGray() { return white(2.0 / 3.0); }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Alpha at or below zero counts as clear, and the painters skip drawing such colours.
    constexpr bool isClear() const { return a <= 0; }
};

}  // namespace gfx
