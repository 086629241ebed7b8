/*
 * Converts text between emoji and emoticons using one table of pairs, built once from
 * kEmoticonTable, with each emoji made from its code by Emoji::emojiWithCode. Both directions
 * share one left-to-right scan. The scan tries the table only where the given lead character
 * occurs, so text without that character comes back as a copy.
 */
#include "chat/ConvertToCommonEmoticonsHelper.h"

#include "chat/Emoji.h"
#include "chat/EmoticonTable.h"

#include <array>

namespace zt {

namespace {

struct Pair {
    std::string emoticon;
    std::string emoji;
};

// A code that Emoji cannot resolve gives an empty emoji string for that row.
const std::array<Pair, kEmoticonTable.size()>& pairs() {
    static const auto table = [] {
        std::array<Pair, kEmoticonTable.size()> list;
        for (std::size_t i = 0; i < kEmoticonTable.size(); ++i)
            list[i] = {std::string(kEmoticonTable[i].emoticon), Emoji::emojiWithCode(kEmoticonTable[i].code).value_or("")};
        return list;
    }();
    return table;
}

// One left-to-right pass: at each place the first row whose `from` starts there is replaced. Rows
// never overlap, so this equals replacing row after row over the whole text.
template <typename From, typename To>
std::string replaceAll(std::string_view text, char lead, From from, To to) {
    if (text.find(lead) == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == lead) {
            bool replaced = false;
            for (const auto& pair : pairs()) {
                const std::string& pattern = from(pair);
                // compare stops at the end of the text, so a pattern that runs past the end does
                // not match. The first matching row in table order wins.
                if (text.compare(i, pattern.size(), pattern) == 0) {
                    out += to(pair);
                    i += pattern.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced) continue;
        }
        // Characters that match nothing, including an unmatched lead character, are copied one at
        // a time.
        out += text[i++];
    }
    return out;
}

}  // namespace

// A missing text gives an empty string.
std::string ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(std::optional<std::string_view> text) {
    if (!text) return {};
    return replaceAll(*text, '\xF0', [](const Pair& p) -> const std::string& { return p.emoji; },
                      [](const Pair& p) -> const std::string& { return p.emoticon; });
}

// Only emoticons that begin with '[' can match, because the scan tries the table only at that
// character.
std::string ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(std::optional<std::string_view> text) {
    if (!text || text->empty()) return {};
    return replaceAll(*text, '[', [](const Pair& p) -> const std::string& { return p.emoticon; },
                      [](const Pair& p) -> const std::string& { return p.emoji; });
}

}  // namespace zt
