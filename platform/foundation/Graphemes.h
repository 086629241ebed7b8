#pragma once
// Cutting text only between user-perceived characters (extended grapheme clusters, ICU's character
// break rules): never inside a UTF-16 pair, a combining sequence, a flag or a joined emoji such as
// a family or a skin-toned hand. Lengths are in UTF-16 units, as the rest of the program counts them.

#include <cstddef>
#include <string>
#include <string_view>

namespace fnd {

class Graphemes {
public:
    // The longest run of whole characters from the start that has at most maxUtf16Units units.
    static std::string prefixUtf16(std::string_view text, std::size_t maxUtf16Units);
    // The text without its last character (unchanged when empty).
    static std::string removingLast(std::string_view text);
    static std::size_t count(std::string_view text);
};

}  // namespace fnd
