/*
 * Carries out the ASCII-only helpers: case mapping copies the text and maps each byte through
 * lower or upper, so non-letter and UTF-8 bytes pass through unchanged. Comparisons never
 * allocate: equalsIgnoringCase is an equal-size check followed by hasPrefixIgnoringCase at byte 0.
 * schemeOf validates by hand with isAlpha and isDigit and lowers its answer with lowered.
 */
#include "platform/foundation/Ascii.h"

#include <algorithm>

namespace fnd {

std::string Ascii::lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

std::string Ascii::uppered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

bool Ascii::equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && hasPrefixIgnoringCase(a, 0, b);
}

bool Ascii::hasPrefixIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
    // Testing at > size first keeps size - at from wrapping around; at == size is allowed and
    // matches only an empty prefix.
    if (at > text.size() || text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[at + i]) != lower(prefix[i])) return false;
    }
    return true;
}

std::string_view Ascii::trimmed(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    // A text made only of the trimmed characters, or an empty one, gives an empty view; the result
    // otherwise points into the caller's text and lives only as long as it.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::string Ascii::schemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return {};
    const auto scheme = url.substr(0, colon);
    const bool wellFormed = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
    });
    // A character outside the set, such as the blank in "a b:", voids the whole scheme rather than
    // cutting it short.
    return wellFormed ? lowered(scheme) : std::string();
}

}  // namespace fnd
