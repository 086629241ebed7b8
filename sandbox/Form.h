#pragma once
// The gateway's view of a request body: strict form decoding and the field encoding's two layers
// (the field's own percent escaping, then Base64 of UTF-8 text).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// Percent-decoding that refuses a "%" not followed by two hexadecimal digits. In a form body "+"
// stands for a blank; inside a field value it is itself.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsBlank);

// Parses an application/x-www-form-urlencoded body. Refuses a bad escape, a pair without a name and
// a name given twice (which value was meant would be a guess).
std::optional<std::map<std::string, std::string>> parseForm(std::string_view body);

// Undoes the field encoding of one value: its percent escapes, then Base64 into UTF-8 text.
// Nothing when either layer is malformed.
std::optional<std::string> decodeFieldValue(std::string_view value);

// The request signature over plain values, with the given key.
std::string signatureOf(const std::map<std::string, std::string>& source, std::string_view key);

}  // namespace sandbox
