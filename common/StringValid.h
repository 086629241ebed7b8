#pragma once
// Whether a text is Chinese only: one or more characters, all from U+4E00 to U+9FA5.

#include <string_view>

namespace zt {

class StringValid {
public:
    static bool isChinese(std::string_view text);
};

}  // namespace zt
