#pragma once
// Request building helpers shared by every screen: the field encoding (Base64 of the UTF-8 text, then
// percent-escaped), the request signature, MD5, and the reachability pre-check made before sending.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

// A request (or signature source) dictionary: field name -> text. std::map keeps the keys in
// ascending byte order, which is the order both the signature and the form body need.
using Dictionary = std::map<std::string, std::string>;

class ToolOperation {
public:
    // The shared instance, created on first use (thread-safe).
    static ToolOperation& shareTool();

    // 0 = not reachable, 1 = reachable by the mobile network, 2 = reachable by WiFi (or loopback).
    static int CheckNetWorkStatus();

    // Standard Base64 ("+", "/", "=" padding, no line breaks) of the text's UTF-8 bytes; empty for
    // no text or the empty text.
    static std::string base64StringFromText(const std::optional<std::string>& text);
    // The decoded bytes as UTF-8 text; empty for an empty input; no text when the input does not
    // decode or the bytes are not UTF-8.
    static std::optional<std::string> textFromBase64String(const std::optional<std::string>& base64);
    // Lenient decoder: white space and "=" are skipped anywhere; any other character outside the
    // alphabet, non-ASCII input or a lone trailing character gives no result.
    static std::optional<std::vector<std::uint8_t>> dataWithBase64EncodedString(std::string_view base64);
    static std::string base64EncodedStringFrom(const std::vector<std::uint8_t>& bytes);

    // MD5 of the UTF-8 bytes as 32 upper-case hexadecimal digits.
    std::string encryptMD5String(std::string_view text) const;
    // The request signature over the plain values, keyed with the configured signing key:
    // 32 lower-case hexadecimal digits, or empty for an empty source.
    std::string stringWithMD5(const Dictionary& source) const;
};

// Percent-escapes everything but ASCII letters, digits and "-", "_", ".", "~" (upper-case hex per
// UTF-8 byte). The one escaping routine that every screen uses for field values.
std::string encodeUrlString(std::string_view text);

// The field encoding of one value: encodeUrlString(base64StringFromText(text)).
std::string encodeField(const std::optional<std::string>& text);

// The signature with an explicit key (the sandbox gateway checks signatures with its own key).
std::string requestSignature(const Dictionary& source, std::string_view signingKey);

}  // namespace zt
