#include "platform/ui/HtmlText.h"
#include "platform/foundation/Ascii.h"
#include "platform/foundation/Hex.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace ui {
namespace {

// Marks a line break produced by a block tag, so that the second pass of textFromHTML can end the
// line there while any source white space only collapses to one space.
constexpr char kBreak = '\x01';  // a line break made by the markup, kept apart from source white space

using fnd::Ascii;

// Elements whose content is never shown.
bool isHidden(std::string_view name) {
    static constexpr std::array<std::string_view, 8> names{"script", "style", "head",   "title",
                                                           "template", "iframe", "object", "svg"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Both the opening and the closing tag of these add a break, so a `<p>…</p>` yields two breaks in
// a row; the empty line between them is dropped later.
bool isBlock(std::string_view name) {
    static constexpr std::array<std::string_view, 29> names{
        "br",     "p",      "div",     "li",      "ul",     "ol",     "tr",   "table", "h1",   "h2",
        "h3",     "h4",     "h5",      "h6",      "hr",     "section", "article", "header", "footer", "nav",
        "aside",  "blockquote", "pre", "dt",      "dd",     "dl",     "form", "main",  "figure"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Invalid code points (zero, above U+10FFFF, or surrogates) become U+FFFD. For example, 0xE9 is
// below 0x800 and becomes the two bytes 0xC3 0xA9, and 0x2014 becomes 0xE2 0x80 0x94.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the reference starting at html[at] == '&'; answers the characters consumed, 0 when it is
// not a reference we know (the '&' is then kept as it is).
std::size_t decodeReference(std::string_view html, std::size_t at, std::string& out) {
    // Only a ';' at most ten characters past the '&' ends a reference. For example, "&hellip;" at
    // 0 has its ';' at 7, so the body is "hellip" and 8 characters are consumed; an '&' in plain
    // text with no ';' near it stays as it is.
    const std::size_t semi = html.find(';', at);
    if (semi == std::string_view::npos || semi - at > 10) return 0;
    const std::string_view body = html.substr(at + 1, semi - at - 1);
    if (body.empty()) return 0;
    if (body[0] == '#') {
        std::uint32_t cp = 0;
        // "&#65;" is read as decimal and "&#x41;" or "&#X41;" as hex; "&#;" and "&#x;" have no
        // digits and are not references.
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        for (char c : digits) {
            const int v = hex ? fnd::Hex::digitValue(c) : fnd::Ascii::isDigit(c) ? c - '0' : -1;
            if (v < 0) return 0;
            // The value is capped at 0x110000 so that long digit runs cannot overflow; appendUtf8
            // turns the capped value into U+FFFD.
            cp = std::min<std::uint32_t>(cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v), 0x110000);
        }
        appendUtf8(out, cp);
        return semi - at + 1;
    }
    struct Named {
        std::string_view name;
        std::uint32_t cp;
    };
    // "nbsp" maps to a plain space, which the second pass then collapses like any other white
    // space.
    static constexpr std::array<Named, 20> named{{{"amp", '&'},       {"lt", '<'},        {"gt", '>'},
                                                  {"quot", '"'},      {"apos", '\''},     {"nbsp", ' '},
                                                  {"copy", 0xA9},     {"reg", 0xAE},      {"middot", 0xB7},
                                                  {"hellip", 0x2026}, {"mdash", 0x2014},  {"ndash", 0x2013},
                                                  {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"lsquo", 0x2018},
                                                  {"rsquo", 0x2019},  {"yen", 0xA5},      {"times", 0xD7},
                                                  {"laquo", 0xAB},    {"raquo", 0xBB}}};
    for (const Named& n : named) {
        if (n.name == body) {
            appendUtf8(out, n.cp);
            return semi - at + 1;
        }
    }
    return 0;
}

// Skips past the '>' that ends the tag starting at `at`, honouring quoted attribute values.
std::size_t skipTag(std::string_view html, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return html.size();
}

}  // namespace

// In the first pass, tags and comments are dropped and references decoded into `raw`, with kBreak
// marking block boundaries. The second pass splits `raw` at the breaks, collapses white space, and
// joins the lines that are not empty with '\n'.
std::string textFromHTML(std::string_view html) {
    std::string raw;
    raw.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const std::size_t end = html.find("-->", i + 4);
                // An unclosed comment hides the rest of the document.
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            std::size_t j = i + 1;
            const bool closing = j < html.size() && html[j] == '/';
            if (closing) ++j;
            const std::size_t nameStart = j;
            while (j < html.size() && std::isalnum(static_cast<unsigned char>(html[j]))) ++j;
            // The name runs over letters and digits only. "<!DOCTYPE …>" and "<?xml …?>" are taken
            // as tags with an empty name and skipped; a '<' followed by anything else, as in "a <
            // b", stays as text.
            if (j == nameStart && !(j < html.size() && (html[j] == '!' || html[j] == '?'))) {
                raw += c;  // a lone '<' is text
                ++i;
                continue;
            }
            const std::string name = Ascii::lowered(html.substr(nameStart, j - nameStart));
            i = skipTag(html, j);
            if (!closing && isHidden(name)) {
                // Skip everything up to the matching end tag (or the end of the document).
                const std::string end = "</" + name;
                std::size_t k = i;
                while (k < html.size() && !Ascii::hasPrefixIgnoringCase(html, k, end)) ++k;
                i = k < html.size() ? skipTag(html, k) : html.size();
                continue;
            }
            if (isBlock(name)) raw += kBreak;
            continue;
        }
        if (c == '&') {
            if (const std::size_t used = decodeReference(html, i, raw)) {
                i += used;
                continue;
            }
        }
        raw += c;
        ++i;
    }

    // Collapse white space within lines; drop empty lines.
    std::string out;
    std::string line;
    bool pendingSpace = false;
    auto endLine = [&] {
        if (!line.empty()) {
            if (!out.empty()) out += '\n';
            out += line;
        }
        line.clear();
        pendingSpace = false;
    };
    for (char ch : raw) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == kBreak) {
            endLine();
        } else if (std::isspace(u) || u < 0x20 || u == 0x7f) {
            pendingSpace = !line.empty();
        } else {
            if (pendingSpace) line += ' ';
            pendingSpace = false;
            line += ch;
        }
    }
    // Flushes the last line, which has no break after it.
    endLine();
    return out;
}

}  // namespace ui
