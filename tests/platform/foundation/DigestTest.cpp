/*
 * Checks the hex digests against known vectors and checks that raw results have 16 bytes for MD5
 * and 32 for SHA-256 and HMAC, even with empty key and data.
 */
#include "platform/foundation/Digest.h"

#include <gtest/gtest.h>

namespace {

using fnd::Digest;

// Published test vectors (RFC 1321, FIPS 180-2, RFC 4231).
TEST(DigestTest, MatchesPublishedVectors) {
    EXPECT_EQ(Digest::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Digest::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Digest::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(Digest::md5("abc").size(), 16u);
    EXPECT_EQ(Digest::sha256("abc").size(), 32u);
    EXPECT_EQ(Digest::hmacSha256("", "").size(), 32u);
}

TEST(DigestTest, ReadsEveryByteOfTheInput) {
    using namespace std::string_literals;
    // The s suffix builds a std::string that keeps the embedded zero byte. The differing hashes
    // show that key and data are read by length, not up to the first zero.
    EXPECT_NE(Digest::sha256Hex("a\0b"s), Digest::sha256Hex("a"));
    EXPECT_NE(Digest::hmacSha256Hex("k\0x"s, "d"), Digest::hmacSha256Hex("k", "d"));
}

}  // namespace
