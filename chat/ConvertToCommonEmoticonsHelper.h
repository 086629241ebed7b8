#pragma once
// Chat text on the wire carries its faces as bracketed text emoticons ("[:D]"); on screen they are
// emoji. The two conversions between them over the table of 35 faces. Matching is exact (no case
// folding, no normalisation); no emoticon lies inside another, so one pass gives the final text.
// Stateless: safe on any thread.

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class ConvertToCommonEmoticonsHelper {
public:
    // Emoji to text emoticons; an absent text gives "".
    static std::string convertToCommonEmoticons(std::optional<std::string_view> text);
    // Text emoticons to emoji; an absent or empty text gives "".
    static std::string convertToSystemEmoticons(std::optional<std::string_view> text);
};

}  // namespace zt
