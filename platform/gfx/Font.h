#pragma once
// A font by family, size in points, and weight. Families unknown to fontconfig fall back to
// whatever it matches, which in the program is the CJK sans family.

#include <string>

namespace gfx {

struct Font {
    static constexpr const char* systemFamily = "Noto Sans CJK SC";

    std::string family = systemFamily;
    double size = 17;  // points, from the top of the ascent to the bottom of the descent
    bool bold = false;
    bool italic = false;

    friend bool operator==(const Font&, const Font&) = default;

    static Font system(double size) { return Font{systemFamily, size, false, false}; }
    static Font boldSystem(double size) { return Font{systemFamily, size, true, false}; }
    static Font named(std::string family, double size) { return Font{std::move(family), size, false, false}; }

    Font withSize(double newSize) const {
        Font f = *this;
        f.size = newSize;
        return f;
    }

    // Metrics in points, measured with the process's shared font map.
    double ascender() const;
    double descender() const;  // positive, below the baseline
    double lineHeight() const;
};

}  // namespace gfx
