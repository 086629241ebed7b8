/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 over a fresh 16-byte salt, keeping salt and hash as hex
 * along with the iteration count. verifyPassword recomputes the hash from the stored salt and
 * count, then compares the two hex texts in constant time. Random text is built from
 * rejection-sampled bytes, and a random source that yields no bytes throws.
 */
#include "sandbox/Passwords.h"

#include "platform/foundation/Hex.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

namespace sandbox {

namespace {

constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::vector<unsigned char> randomBytes(std::size_t n) {
    auto bytes = fnd::Hex::randomBytes(n);
    if (!bytes) throw std::runtime_error("no random bytes");
    return std::move(*bytes);
}

std::string toHex(const std::vector<unsigned char>& bytes) { return fnd::Hex::encode(bytes.data(), bytes.size()); }

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations) {
    std::vector<unsigned char> out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes, out.data()) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return out;
}

}  // namespace

PasswordHash hashPassword(std::string_view password) {
    auto salt = randomBytes(kSaltBytes);
    return PasswordHash{toHex(salt), toHex(derive(password, salt, kIterations)), kIterations};
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
    const auto salt = fnd::Hex::decode(stored.salt).value_or(std::vector<unsigned char>{});
    // A salt that is not hex decodes to an empty vector and fails, as does a count of zero or
    // less, before any hashing is done.
    if (salt.empty() || stored.iterations <= 0) return false;
    return equalInConstantTime(toHex(derive(password, salt, stored.iterations)), stored.hash);
}

std::string randomFrom(std::string_view alphabet, int count) {
    std::string out;
    // Rejection sampling keeps every character equally likely.
    const unsigned limit = 256 - (256 % alphabet.size());
    while (static_cast<int>(out.size()) < count) {
        // Each round draws count bytes and keeps those under limit until count characters are
        // taken; a round that comes up short draws again.
        for (unsigned char b : randomBytes(static_cast<std::size_t>(count))) {
            if (b < limit && static_cast<int>(out.size()) < count) out += alphabet[b % alphabet.size()];
        }
    }
    return out;
}

std::string randomDigits(int count) {
    return randomFrom("0123456789", count);
}

bool equalInConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace sandbox
