#pragma once
// Emoji texts of the face list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class Emoji {
public:
    // The UTF-8 text of one code point; nothing for a value that is no code point (a surrogate,
    // above U+10FFFF, or negative).
    static std::optional<std::string> emojiWithCode(std::int64_t code);
    // The face list (EmojiEmoticons::allEmoticons), a new list on every call.
    static std::vector<std::string> allEmoji();
};

}  // namespace zt
