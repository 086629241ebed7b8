/*
 * Computes MD5, SHA-256 and HMAC-SHA-256 through OpenSSL's EVP interface and returns the raw
 * digest bytes, with hex variants that pass those bytes to Hex::encode. Each algorithm object is
 * fetched once into a function-local static owned by a unique_ptr. digestOf and hmacSha256 both
 * get it from algorithm() and return an empty string when it is missing or the library call fails.
 */
#include "platform/foundation/Digest.h"

#include "platform/foundation/Hex.h"
#include "platform/foundation/Log.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

namespace fnd {

namespace {

// Deleter that lets a unique_ptr release a fetched EVP_MD with EVP_MD_free.
struct MdFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
using Md = std::unique_ptr<EVP_MD, MdFree>;

// Fetched once: a crypto library in a restricted mode may lack an algorithm (MD5 above all).
const EVP_MD* algorithm(const char* name) {
    static const Md md5{EVP_MD_fetch(nullptr, "MD5", nullptr)};
    static const Md sha256{EVP_MD_fetch(nullptr, "SHA256", nullptr)};
    // Any name other than "MD5" selects SHA-256; this file passes only these two names.
    const EVP_MD* md = std::string_view(name) == "MD5" ? md5.get() : sha256.get();
    if (!md) log("{} is not available from the crypto library", name);
    return md;
}

std::string digestOf(const char* name, std::string_view data) {
    const EVP_MD* md = algorithm(name);
    if (!md) return {};
    // EVP_MAX_MD_SIZE bounds every digest, so one buffer fits either algorithm; length receives
    // the real size, 16 bytes for MD5 and 32 for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, md, nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

std::string Digest::md5(std::string_view data) { return digestOf("MD5", data); }

std::string Digest::sha256(std::string_view data) { return digestOf("SHA256", data); }

std::string Digest::hmacSha256(std::string_view key, std::string_view data) {
    const EVP_MD* md = algorithm("SHA256");
    if (!md) return {};
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC returns a null pointer on failure, which becomes the empty result.
    if (!HMAC(md, key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
              data.size(), out, &length)) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(out), length);
}

// An empty raw digest encodes to empty text, so failure still reads as empty here.
std::string Digest::md5Hex(std::string_view data) { return Hex::encode(md5(data)); }

std::string Digest::sha256Hex(std::string_view data) { return Hex::encode(sha256(data)); }

std::string Digest::hmacSha256Hex(std::string_view key, std::string_view data) {
    return Hex::encode(hmacSha256(key, data));
}

}  // namespace fnd
