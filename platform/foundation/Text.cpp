/*
 * UTF-8 string helpers: they measure and cut text in UTF-16 units, convert between UTF-8 and
 * UTF-16, trim, change case, split, join, and parse leading numbers. Every walk over the bytes
 * goes through one strict decoder, decode(). It maps each ill-formed subsequence to -1; callers
 * count that as one unit and, when they emit text, replace it with U+FFFD, so the results of
 * wellFormed, toUtf16 and fromUtf16 are well-formed whatever the input. boundary() turns UTF-16
 * offsets into byte offsets without splitting a character. Case mapping uses ICU's root locale
 * except for ASCII, and number parsing does not depend on the process locale.
 */
#include "platform/foundation/Text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace fnd {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

constexpr char32_t kReplacement = 0xFFFD;

bool isTrail(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the character at byte i and moves i past it. An ill-formed sequence gives -1 and moves past
// its maximal subpart only (the Unicode recommendation), so that decoding resynchronises on the very
// next byte that could start a character.
std::int32_t decode(std::string_view s, std::size_t& i) {
    const auto n = s.size();
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    // 80–C1 are trail bytes or leads of overlong two-byte forms, and anything above F4 would
    // exceed U+10FFFF. Such a byte fails alone, and only that byte is consumed.
    if (b0 < 0xC2 || b0 > 0xF4) return -1;
    // The lead byte sets the length: C2–DF take one trail byte, E0–EF two, F0–F4 three.
    int trails = b0 < 0xE0 ? 1 : b0 < 0xF0 ? 2 : 3;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three trail
    // bytes.
    std::int32_t c = b0 & (0x3F >> trails);
    unsigned char lo = 0x80, hi = 0xBF;  // range of the first trail byte
    // Narrower ranges for the first trail byte after E0 and F0 rule out overlong forms, for
    // example E0 80 80 for U+0000.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    for (int k = 0; k < trails; ++k) {
        // A sequence cut off at the end fails, and i stays after the bytes already accepted, so
        // they form one ill-formed unit.
        if (i >= n) return -1;
        const auto b = static_cast<unsigned char>(s[i]);
        // A failing byte is not consumed, so it is decoded afresh as a possible lead. For example,
        // E2 82 41 gives -1 for E2 82, then 'A'.
        if (k == 0 ? (b < lo || b > hi) : !isTrail(b)) return -1;
        c = (c << 6) | (b & 0x3F);
        ++i;
    }
    return c;
}

// A character above U+FFFF takes a surrogate pair. An ill-formed unit (-1) counts as one, like the
// U+FFFD that replaces it.
std::size_t unitsOf(std::int32_t c) { return c > 0xFFFF ? 2 : 1; }

// The byte count follows the 0x80, 0x800 and 0x10000 thresholds; for example U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The bytes as well-formed UTF-8, each ill-formed subsequence replaced by U+FFFD.
std::string wellFormed(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto start = i;
        const auto c = decode(s, i);
        if (c < 0) {
            appendUtf8(out, kReplacement);
        } else {
            // Well-formed characters are copied byte for byte, not re-encoded.
            out.append(s.substr(start, i - start));
        }
    }
    return out;
}

// Byte offset of the UTF-16 offset u. Inside a surrogate pair, roundUp picks the end of the character
// and otherwise its start.
std::size_t boundary(std::string_view s, std::size_t u, bool roundUp) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        // An offset that lands on a character's start, or 0, returns here.
        if (units >= u) return i;
        const auto start = i;
        const auto w = unitsOf(decode(s, i));
        // For "a😀b", u = 2 falls inside the pair that starts at unit 1. Rounding down gives byte
        // 1, rounding up gives byte 5.
        if (u < units + w) return roundUp ? i : start;
        units += w;
    }
    // An offset at or past the end clamps to the text's length.
    return s.size();
}

std::size_t saturatingAdd(std::size_t a, std::size_t b) {
    // A huge length then reaches the end of the text instead of wrapping to a small offset.
    return b > std::numeric_limits<std::size_t>::max() - a ? std::numeric_limits<std::size_t>::max() : a + b;
}

template <typename Pred>
std::string trimWith(std::string_view s, Pred isSpace) {
    std::size_t first = s.size();
    std::size_t last = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto start = i;
        const auto c = decode(s, i);
        // Ill-formed bytes never count as space, so they are kept as content.
        if (c >= 0 && isSpace(static_cast<char32_t>(c))) continue;
        if (first == s.size()) first = start;
        // first is the start of the earliest non-space character and last the end of the latest
        // one. When every character is space, first stays at the text's size and the result is
        // empty.
        last = i;
    }
    if (first >= last) return {};
    return std::string(s.substr(first, last - first));
}

locale_t cLocale() {
    // A C locale is made once, so strtod_l and strtof_l always read '.' as the decimal point,
    // whatever setlocale the process has called.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

std::size_t skipSpace(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto start = i;
        const auto c = decode(s, i);
        // Also stops at an ill-formed byte, which counts as non-space.
        if (c < 0 || !(Text::isWhitespace(static_cast<char32_t>(c)) || Text::isNewline(static_cast<char32_t>(c)))) {
            return start;
        }
    }
    return s.size();
}

bool isDigit(std::string_view s, std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }

// The decimal number at the start of s (after white space) as plain ASCII text, or empty.
std::string decimalPrefix(std::string_view s) {
    std::size_t i = skipSpace(s);
    const std::size_t begin = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (isDigit(s, i)) ++i, digits = true;
    // "5." and ".5" both count as numbers, but "." or a lone sign does not.
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        while (isDigit(s, j)) ++j, digits = true;
        i = j;
    }
    if (!digits) return {};
    // An exponent is taken only when it has digits, so "1e" and "1e+" both yield "1".
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (isDigit(s, j)) {
            while (isDigit(s, j)) ++j;
            i = j;
        }
    }
    return std::string(s.substr(begin, i - begin));
}

}  // namespace

std::size_t Text::utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) units += unitsOf(decode(text, i));
    return units;
}

std::u16string Text::toUtf16(std::string_view text) {
    std::u16string out;
    // The byte count is an upper bound: each character takes at least as many UTF-8 bytes as
    // UTF-16 units.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = decode(text, i);
        if (c < 0) c = kReplacement;
        if (c > 0xFFFF) {
            // U+1F600 gives 0xF600 after subtracting 0x10000, so the pair is D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Text::fromUtf16(std::u16string_view text) {
    std::string out;
    // Each UTF-16 unit takes at most three UTF-8 bytes; a pair takes four bytes for its two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::size_t Text::byteOffsetOfUtf16(std::string_view text, std::size_t utf16Offset) {
    return boundary(text, utf16Offset, false);
}

std::size_t Text::utf16OffsetOfByte(std::string_view text, std::size_t byteOffset) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size() && i < byteOffset) {
        const auto w = unitsOf(decode(text, i));
        // A byte offset inside a character rounds down to that character's start: in "a😀", byte 2
        // gives 1.
        if (i > byteOffset) break;  // the byte lies inside this character
        units += w;
    }
    return units;
}

std::string Text::substringUtf16(std::string_view text, std::size_t location, std::size_t length) {
    // A zero length gives an empty result even past the end. Otherwise begin rounds down and end
    // rounds up, so a range that cuts a surrogate pair takes the whole character.
    if (length == 0) return {};
    const auto begin = boundary(text, location, false);
    const auto end = boundary(text, saturatingAdd(location, length), true);
    return wellFormed(text.substr(begin, end - begin));
}

std::string Text::prefixUtf16(std::string_view text, std::size_t length) {
    return substringUtf16(text, 0, length);
}

std::string Text::suffixUtf16(std::string_view text, std::size_t length) {
    const auto total = utf16Length(text);
    // Asking for the whole length or more returns the whole text, made well-formed.
    if (length >= total) return wellFormed(text);
    return substringUtf16(text, total - length, length);
}

std::string Text::replaceUtf16(std::string_view text, std::size_t location, std::size_t length,
                               std::string_view replacement) {
    const auto begin = boundary(text, location, false);
    // With length zero nothing is removed, and the replacement goes in before the character that
    // holds location.
    const auto end = length == 0 ? begin : boundary(text, saturatingAdd(location, length), true);
    // Each piece is made well-formed on its own, so a broken sequence at an edge cannot join with
    // the replacement's bytes.
    std::string out = wellFormed(text.substr(0, begin));
    out += wellFormed(replacement);
    out += wellFormed(text.substr(end));
    return out;
}

bool Text::isWhitespace(char32_t c) {
    // Tab plus the Unicode space separators (space, no-break space, ideographic space and the
    // like). Line breaks are left to isNewline.
    return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool Text::isNewline(char32_t c) {
    // LF, VT, FF, CR, NEL, the line separator and the paragraph separator.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::string Text::trimWhitespace(std::string_view text) { return trimWith(text, isWhitespace); }

std::string Text::trimWhitespaceAndNewlines(std::string_view text) {
    return trimWith(text, [](char32_t c) { return isWhitespace(c) || isNewline(c); });
}

// ASCII text maps letter by letter in the root locale, without ICU's set-up (a status check in
// every gateway reply goes through here).
std::string Text::toUpper(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return out;
    }
    // ICU applies full case mapping, so the length can change: "ß" upper-cases to "SS".
    auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::string out;
    u.toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string Text::toLower(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::string out;
    u.toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::vector<std::string> Text::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator gives the whole text as one piece, since find would match it at every
    // position.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        if (at == std::string_view::npos) break;
        pieces.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    // The rest after the last separator is always added: "a,,b" gives three pieces, "" gives one
    // empty piece, and "a," ends with an empty one.
    pieces.emplace_back(text.substr(from));
    return pieces;
}

std::string Text::join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k > 0) out += separator;
        out += pieces[k];
    }
    return out;
}

bool Text::contains(std::string_view text, std::string_view needle) {
    // An empty needle is never found here, although string_view::find finds it at 0.
    return !needle.empty() && text.find(needle) != std::string_view::npos;
}

bool Text::hasPrefix(std::string_view text, std::string_view prefix) {
    // As with contains, an empty prefix answers false.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

bool Text::hasSuffix(std::string_view text, std::string_view suffix) {
    return !suffix.empty() && text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::int64_t Text::leadingInteger(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    // Text with no digits, or a lone sign, gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The magnitude is kept unsigned so that the most negative value is reachable.
    const std::uint64_t limit = std::uint64_t{1} << 63;
    const std::uint64_t max = negative ? limit : limit - 1;
    std::uint64_t value = 0;
    for (; isDigit(text, i); ++i) {
        const auto d = static_cast<std::uint64_t>(text[i] - '0');
        // Saturates: once another digit would pass max, value stays at max. "99999999999999999999"
        // gives INT64_MAX, and with a minus sign INT64_MIN.
        value = value > (max - d) / 10 ? max : value * 10 + d;
    }
    // A magnitude of 2^63 cannot be negated as int64, hence the separate case.
    if (negative) return value == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(value);
    return static_cast<std::int64_t>(value);
}

std::int32_t Text::leadingInt32(std::string_view text) {
    const auto v = leadingInteger(text);
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double Text::leadingDouble(std::string_view text) {
    const auto number = decimalPrefix(text);
    // Text that does not start with a decimal number gives 0, including hex, "inf" and "nan",
    // which decimalPrefix does not take.
    if (number.empty()) return 0.0;
    return strtod_l(number.c_str(), nullptr, cLocale());
}

float Text::leadingFloat(std::string_view text) {
    const auto number = decimalPrefix(text);
    if (number.empty()) return 0.0f;
    return strtof_l(number.c_str(), nullptr, cLocale());
}

int Text::compareVersions(std::string_view a, std::string_view b) {
    // Reads the part before the next dot as a leading integer, then drops that part and its dot.
    // Once nothing is left, each further part reads as 0.
    auto next = [](std::string_view& text) {
        const auto dot = text.find('.');
        const std::int64_t value = leadingInteger(text.substr(0, dot));
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
        return value;
    };
    // The shorter version is padded with zeros, so "1.2" equals "1.2.0", "1.10" comes after "1.9",
    // and "1.2a" equals "1.2".
    while (!a.empty() || !b.empty()) {
        const std::int64_t x = next(a);
        const std::int64_t y = next(b);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace fnd
