/*
 * Encodes one Unicode scalar value as UTF-8 and hands out the face list from EmojiEmoticons.
 */
#include "chat/Emoji.h"

#include "chat/EmojiEmoticons.h"

namespace zt {

std::optional<std::string> Emoji::emojiWithCode(std::int64_t code) {
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    const auto c = std::uint32_t(code);
    std::string out;
    // One to four bytes by range; example: 0xE9 takes two, 0xC0 | (0xE9 >> 6) = 0xC3 and 0x80 |
    // (0xE9 & 0x3F) = 0xA9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::vector<std::string> Emoji::allEmoji() { return EmojiEmoticons::allEmoticons(); }

}  // namespace zt
