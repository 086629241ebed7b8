/*
 * Implements the request helpers: Base64 encoding through OpenSSL's EVP_EncodeBlock, a lenient
 * table-driven decoder, UTF-8 checking of decoded text, MD5 hex digests, percent-escaping and the
 * request signature. The signature joins the key-sorted dictionary as key=value pairs, appends the
 * signing key, hashes it with the shared instance's upper-case MD5 and lowers the digits.
 * encodeField chains Base64 and escaping to give the field encoding. The reachability check maps
 * the probe of the configured host to 0, 1 or 2.
 */
#include "net/ToolOperation.h"

#include "net/FirmSettings.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Log.h"
#include "platform/kits/Reachability.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace zt {

namespace {

// Indexed by a nibble from 0 to 15, it gives the upper-case digit for percent-escaping.
constexpr char kHexUpper[] = "0123456789ABCDEF";

// Decoder table: every byte invalid (0xFF) except the 64 alphabet characters.
constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    // 0xFF marks an invalid byte and cannot clash with a real value, which is always 0 to 63.
    for (auto& entry : table) entry = 0xFF;
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Each character maps to its alphabet position, so 'A' gives 0, 'a' gives 26 and '/' gives 63.
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}
constexpr auto kDecodeTable = makeDecodeTable();

bool isBase64Space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // A lead byte 110xxxxx starts a two-byte sequence and keeps five payload bits;
            // 1110xxxx and 11110xxx keep four and three.
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // Continuation bytes (10xxxxxx) and lead bytes from 0xF8 up cannot start a character.
            return false;
        }
        // Needs bytes i through i + extra, so a sequence cut off by the end of the text is
        // rejected.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits; for example, C3 A9 gives (0x03 << 6) | 0x29 =
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

std::string md5Hex(std::string_view text, bool upper) {
    return fnd::Hex::encode(fnd::Digest::md5(text), upper ? fnd::Hex::Case::upper : fnd::Hex::Case::lower);
}

}  // namespace

ToolOperation& ToolOperation::shareTool() {
    // A function-local static is initialised once, on the first call, even when calls are
    // concurrent.
    static ToolOperation instance;
    return instance;
}

int ToolOperation::CheckNetWorkStatus() {
    // A host that resolves and has a route also implies an internet connection, so one probe of
    // the configured host answers both questions; flight mode answers 0 for both.
    const auto status = kits::Reachability::currentStatusForHost(FirmSettings::current().reachabilityHost());
    switch (status) {
    case kits::NetworkStatus::ReachableViaWWAN: return 1;
    case kits::NetworkStatus::ReachableViaWiFi: return 2;
    default: return 0;
    }
}

std::string ToolOperation::base64StringFromText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return {};
    return base64EncodedStringFrom(std::vector<std::uint8_t>(text->begin(), text->end()));
}

std::optional<std::string> ToolOperation::textFromBase64String(const std::optional<std::string>& base64) {
    // An absent or empty input gives the empty text; no text is kept for undecodable or non-UTF-8
    // input.
    if (!base64 || base64->empty()) return std::string{};
    auto bytes = dataWithBase64EncodedString(*base64);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!isValidUtf8(text)) return std::nullopt;
    return text;
}

std::optional<std::vector<std::uint8_t>> ToolOperation::dataWithBase64EncodedString(std::string_view base64) {
    std::vector<std::uint8_t> out;
    if (base64.empty()) return out;
    // Four characters give three bytes, plus room for a partial group; for example, 8 characters
    // reserve 8 bytes.
    out.reserve(base64.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int count = 0;
    for (const char ch : base64) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) return std::nullopt;
        // '=' is skipped wherever it appears, so padding never counts toward a group.
        if (c == '=' || isBase64Space(c)) continue;
        const auto value = kDecodeTable[c];
        if (value == 0xFF) return std::nullopt;
        // Each character adds six bits; after four characters, the 24-bit group splits into three
        // bytes, high byte first.
        group = (group << 6) | value;
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    switch (count) {
    case 0: break;
    case 1: return std::nullopt;  // a lone character cannot carry a whole byte
    // Two characters carry 12 bits: the top 8 make one byte and the low 4 are dropped. For
    // example, "QQ" gives 0x410 >> 4 = 0x41.
    case 2: out.push_back(static_cast<std::uint8_t>(group >> 4)); break;
    case 3:
        // Three characters carry 18 bits: the top 16 make two bytes and the low 2 are dropped.
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
        break;
    }
    return out;
}

std::string ToolOperation::base64EncodedStringFrom(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return {};
    // Four characters per three-byte group, rounded up, plus one for the NUL that EVP_EncodeBlock
    // writes; for example, 4 bytes reserve 9.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    // Trims to the returned count, which excludes the NUL; a non-positive count leaves the string
    // empty.
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::string ToolOperation::encryptMD5String(std::string_view text) const {
    return md5Hex(text, true);
}

std::string ToolOperation::stringWithMD5(const Dictionary& source) const {
    return requestSignature(source, FirmSettings::current().signingKey);
}

std::string encodeUrlString(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2 + 8);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Keeps only the RFC 3986 unreserved set; each other byte, including each byte of a
        // multi-byte UTF-8 character, becomes %XX.
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            // Writes the high nibble, then the low one, so a space (0x20) becomes %20.
            out += kHexUpper[c >> 4];
            out += kHexUpper[c & 0x0F];
        }
    }
    return out;
}

std::string encodeField(const std::optional<std::string>& text) {
    return encodeUrlString(ToolOperation::base64StringFromText(text));
}

std::string requestSignature(const Dictionary& source, std::string_view signingKey) {
    // An empty dictionary gives an empty signature, not a hash of the key alone.
    if (source.empty()) return {};
    std::string text;
    bool first = true;
    // The map walks keys in ascending order with values unescaped; for example, {a:1, b:2} gives
    // "a=1&b=2&key=" followed by the key.
    for (const auto& [key, value] : source) {
        if (!first) text += '&';
        first = false;
        text += key;
        text += '=';
        text += value;
    }
    text += "&key=";
    text += signingKey;
    // The digest is computed upper-case and sent lower-case, as the gateway expects.
    std::string digits = ToolOperation::shareTool().encryptMD5String(text);
    for (auto& c : digits)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return digits;
}

}  // namespace zt
