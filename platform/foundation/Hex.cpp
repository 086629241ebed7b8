/*
 * Converts between bytes and hexadecimal digits and makes random identifiers. Encoding maps each
 * byte's high and then low half through a 16-digit alphabet. Decoding takes the digits in pairs
 * and rejects the whole text on any non-digit. Random bytes come from OpenSSL's RAND_bytes, and
 * randomId encodes them in lower case.
 */
#include "platform/foundation/Hex.h"

#include <openssl/rand.h>

#include <climits>

namespace fnd {

std::string Hex::encode(std::string_view bytes, Case digits) {
    return encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), digits);
}

std::string Hex::encode(const std::uint8_t* bytes, std::size_t count, Case digits) {
    const char* alphabet = digits == Case::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high half comes first, so 0x3A gives "3a".
        out += alphabet[bytes[i] >> 4];
        out += alphabet[bytes[i] & 0x0f];
    }
    return out;
}

int Hex::digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::vector<std::uint8_t>> Hex::decode(std::string_view hex) {
    // Odd lengths are rejected before any digit is read.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digitValue(hex[i]), low = digitValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Example: "fF" gives 15 * 16 + 15 = 255.
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Hex::randomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    // RAND_bytes takes an int count, so larger requests fail here.
    if (count > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    // A count of 0 skips RAND_bytes and returns an empty vector.
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return std::nullopt;
    return bytes;
}

std::string Hex::randomId(std::size_t byteCount) {
    const auto bytes = randomBytes(byteCount);
    // randomId(16) gives 32 lower-case digits; failure gives empty text.
    return bytes ? encode(bytes->data(), bytes->size()) : std::string();
}

}  // namespace fnd
