#pragma once
// Byte-level helpers for protocol texts (header names, schemes, hexadecimal digits, file extensions):
// only the ASCII letters change case and only the given ASCII characters are trimmed, so UTF-8 bytes
// pass through untouched whatever the process's locale. Texts shown to people use fnd::Text instead.

#include <string>
#include <string_view>

namespace fnd {

class Ascii {
public:
    static char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
    static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
    static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    static std::string lowered(std::string_view text);
    static std::string uppered(std::string_view text);
    static bool equalsIgnoringCase(std::string_view a, std::string_view b);
    // Whether `text` holds `prefix` at byte `at`, ignoring the case of ASCII letters.
    static bool hasPrefixIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix);

    // The blank and the tab (the white space inside an HTTP header line), and those with the carriage
    // return and the line feed.
    static constexpr std::string_view kBlanks = " \t";
    static constexpr std::string_view kSpaces = " \t\r\n";
    // The text without the given characters at either end.
    static std::string_view trimmed(std::string_view text, std::string_view characters = kSpaces);

    // A URL's scheme in lower case: the letters, digits, "+", "-" and "." before the first ":", starting
    // with a letter. Empty when the text does not start with a well-formed scheme.
    static std::string schemeOf(std::string_view url);
};

}  // namespace fnd
