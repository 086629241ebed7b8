/*
 * Strict decoding of form bodies and field values for the gateway, plus a thin pass-through to the
 * request signature. parseForm splits a body on "&" and "=" and percent-decodes each name and
 * value with percentDecode. decodeFieldValue percent-decodes one value, then takes its Base64
 * layer into text.
 */
#include "sandbox/Form.h"

#include "net/ToolOperation.h"

namespace sandbox {

namespace {
// Gives the value 0..15 of one hexadecimal digit in either case, and -1 for any other character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<std::string> percentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two characters must follow the "%": "a%4" (size 3, i = 1) is refused, while "a%41"
            // passes.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // For example "%4A" gives 4 * 16 + 10 = 74.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::map<std::string, std::string>> parseForm(std::string_view body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    // An empty body, a trailing "&" and "&&" all give empty pairs, which are skipped, so "" parses
    // to an empty map.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            auto name = percentDecode(pair.substr(0, eq), true);
            // A pair without "=" is a name with an empty value: "a&b=1" gives a = "" and b = "1".
            auto value = eq == std::string_view::npos ? std::optional<std::string>("")
                                                      : percentDecode(pair.substr(eq + 1), true);
            if (!name || !value || name->empty()) return std::nullopt;
            // A repeated name refuses the whole body.
            if (!fields.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
        }
        start = end + 1;
    }
    return fields;
}

}  // namespace sandbox

namespace sandbox {

std::optional<std::string> decodeFieldValue(std::string_view value) {
    auto unescaped = percentDecode(value, false);
    if (!unescaped) return std::nullopt;
    // Nothing comes back from here when the Base64 layer is malformed.
    return zt::ToolOperation::textFromBase64String(*unescaped);
}

std::string signatureOf(const std::map<std::string, std::string>& source, std::string_view key) {
    return zt::requestSignature(source, key);
}

}  // namespace sandbox
