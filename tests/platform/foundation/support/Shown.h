#pragma once

#include "platform/foundation/Text.h"

#include <string>

namespace testsupport {

// Readable test names: control characters, quotes and ill-formed bytes are escaped.
inline std::string shown(const std::string& s) {
    const bool wellFormed = fnd::Text::fromUtf16(fnd::Text::toUtf16(s)) == s;
    std::string out = "\"";
    for (unsigned char b : s) {
        if (b < 0x20 || b == 0x7F || b == '"' || b == '\\' || (b >= 0x80 && !wellFormed)) {
            const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += static_cast<char>(b);
        }
    }
    return out + "\"";
}

}  // namespace testsupport
