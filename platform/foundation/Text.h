#pragma once
// Text helpers for UTF-8 std::string: UTF-16 counting and ranges, trimming, case, splitting and the
// reading of a number at the start of a text.
//
// Lengths and ranges that the program reasons about are in UTF-16 code units (a character outside the
// Basic Multilingual Plane, such as most emoji, counts 2). A range boundary that falls between the two
// halves of a surrogate pair moves outward, so that the whole character is kept: a range never splits
// a character, and its result may therefore be one unit longer at either end than asked. Ranges past
// the end of the text are cut at the end.
//
// Ill-formed UTF-8 never crashes anything. The UTF-16 functions (length, ranges, offsets, case,
// conversion) read each maximal ill-formed subsequence as one U+FFFD, and the texts they return are
// well-formed with U+FFFD in those places. The byte-level functions (trimming, split, join, contains,
// prefix and suffix tests, number reading) leave ill-formed bytes untouched and never match them as
// white space or digits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

class Text {
public:
    // UTF-16 length, offsets and ranges.
    static std::size_t utf16Length(std::string_view text);
    static std::u16string toUtf16(std::string_view text);
    static std::string fromUtf16(std::u16string_view text);  // lone surrogates become U+FFFD

    // Byte offset of a UTF-16 offset; an offset inside a pair gives the start of its character, an
    // offset past the end gives the byte length.
    static std::size_t byteOffsetOfUtf16(std::string_view text, std::size_t utf16Offset);
    // UTF-16 offset of a byte offset; a byte inside a character gives the start of that character.
    static std::size_t utf16OffsetOfByte(std::string_view text, std::size_t byteOffset);

    static std::string substringUtf16(std::string_view text, std::size_t location, std::size_t length);
    static std::string prefixUtf16(std::string_view text, std::size_t length);
    static std::string suffixUtf16(std::string_view text, std::size_t length);
    // The text with the units [location, location + length) replaced, as a text field applies an edit.
    static std::string replaceUtf16(std::string_view text, std::size_t location, std::size_t length,
                                    std::string_view replacement);

    // Trimming. White space is the blank, the tab and the other Unicode space separators; line breaks
    // (U+000A to U+000D, U+0085, U+2028, U+2029) are kept by trimWhitespace and removed as well by
    // trimWhitespaceAndNewlines, whose set is exactly Unicode White_Space.
    static std::string trimWhitespace(std::string_view text);
    static std::string trimWhitespaceAndNewlines(std::string_view text);
    static bool isWhitespace(char32_t c);
    static bool isNewline(char32_t c);

    // Case mapping without regard to the process's locale (root rules).
    static std::string toUpper(std::string_view text);
    static std::string toLower(std::string_view text);

    // Splitting at every occurrence of a separator. An empty separator, or one that does not occur,
    // gives the whole text as the only piece; an empty text gives one empty piece.
    static std::vector<std::string> split(std::string_view text, std::string_view separator);
    static std::string join(const std::vector<std::string>& pieces, std::string_view separator);

    // An empty needle is never found, as the phone platform's text searches answer.
    static bool contains(std::string_view text, std::string_view needle);
    static bool hasPrefix(std::string_view text, std::string_view prefix);
    static bool hasSuffix(std::string_view text, std::string_view suffix);

    // The number at the start of a text, read the way the phone platform's texts read themselves:
    // leading Unicode white space is skipped, then an optional sign and ASCII digits; the decimal
    // readers also take a "." with digits and an exponent ("e" or "E", optional sign, digits). Reading
    // stops at the first other character; no hexadecimal, no "inf" or "nan", no locale. A text without
    // a number reads as 0 (so does an absent one: pass value_or("")). Integers saturate at their
    // type's limits and drop a fraction ("2.7" reads 2, "1e3" reads 1); decimals out of range become
    // infinity, or 0 when too small.
    static std::int64_t leadingInteger(std::string_view text);
    static std::int32_t leadingInt32(std::string_view text);
    static double leadingDouble(std::string_view text);
    static float leadingFloat(std::string_view text);

    // Version texts compared part by part as numbers ("10.0" is above "8.0", "7" equals "7.0"):
    // below zero when a comes first, zero when equal, above zero otherwise.
    static int compareVersions(std::string_view a, std::string_view b);
};

}  // namespace fnd
