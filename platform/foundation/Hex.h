#pragma once
// Hexadecimal digits of bytes, and random identifiers made of them (from the crypto library's random
// source, so an identifier cannot be guessed from the ones before it).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

class Hex {
public:
    enum class Case { lower, upper };

    // Two digits per byte.
    static std::string encode(std::string_view bytes, Case digits = Case::lower);
    static std::string encode(const std::uint8_t* bytes, std::size_t count, Case digits = Case::lower);
    // The bytes of an even number of digits of either case; nothing for any other text.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view hex);
    // The value of one digit, or -1.
    static int digitValue(char c);

    // `count` random bytes; nothing when the system has no random source.
    static std::optional<std::vector<std::uint8_t>> randomBytes(std::size_t count);
    // `byteCount` random bytes as lower-case digits; empty when the system has no random source.
    static std::string randomId(std::size_t byteCount);
};

}  // namespace fnd
