#pragma once
// Message digests and keyed digests through the crypto library. Each returns the raw digest bytes;
// Hex::encode gives their digits. An empty result means the crypto library could not make it.

#include <string>
#include <string_view>

namespace fnd {

class Digest {
public:
    static std::string md5(std::string_view data);
    static std::string sha256(std::string_view data);
    static std::string hmacSha256(std::string_view key, std::string_view data);

    // The same as lower-case hexadecimal digits.
    static std::string md5Hex(std::string_view data);
    static std::string sha256Hex(std::string_view data);
    static std::string hmacSha256Hex(std::string_view key, std::string_view data);
};

}  // namespace fnd
