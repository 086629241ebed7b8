/*
 * Tests an RSA helper that generates a 2048-bit pair, keeps it in the shared keychain, and
 * encrypts or decrypts one block with either key. The suite installs an in-memory keychain and
 * generates one pair for all tests. Every test captures log lines, and TearDown fails any line
 * that contains "PRIVATE KEY". Because the keychain and the `rsa` instance are shared across
 * tests, tests that replace or delete the pair put a usable one back.
 */
#include "common/RSA.h"

#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// zt::RSA in full: OpenSSL has an RSA of its own.
using Bytes = zt::RSA::Bytes;

namespace {

Bytes bytes(std::size_t count, std::uint8_t seed = 7) {
    Bytes out(count);
    // The data is a fixed pattern that wraps modulo 256: seed 7 gives 7, 38, 69 and so on.
    // Different seeds give different data of the same length.
    for (std::size_t i = 0; i < count; ++i) out[i] = std::uint8_t(seed + i * 31);
    return out;
}

// One pair for the suite (2048-bit generation takes a moment), kept in a keychain in memory.
class RSATest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        keychain = std::make_shared<fnd::MemoryKeychain>();
        // The keychain is installed before the helper is built so the generated pair is stored in
        // memory.
        fnd::Keychain::setShared(keychain);
        rsa = std::make_unique<zt::RSA>();
        rsa->generateKeyPairRSA();
    }
    static void TearDownTestSuite() {
        rsa.reset();
        fnd::Keychain::setShared(nullptr);
    }
    void SetUp() override {
        fnd::setLogSink([this](std::string_view line) {
            // Appends are locked so that lines logged off the main thread do not race with each
            // other.
            std::lock_guard lock(logMutex);
            logged.emplace_back(line);
        });
    }
    void TearDown() override {
        fnd::setLogSink({});
        // Checks that no captured line contains a private key in PEM form.
        for (const auto& line : logged) EXPECT_EQ(line.find("PRIVATE KEY"), std::string::npos) << line;
    }

    static inline std::shared_ptr<fnd::MemoryKeychain> keychain;
    static inline std::unique_ptr<zt::RSA> rsa;
    std::mutex logMutex;
    std::vector<std::string> logged;
};

TEST_F(RSATest, TheKeptPairIs2048BitsInTheKeychain) {
    auto key = rsa->getPublicKeyRef();
    ASSERT_TRUE(key);
    EXPECT_EQ(EVP_PKEY_get_bits(key.get()), 2048);
    // For a 256-byte modulus, OAEP with SHA-256 allows 256 - 2 * 32 - 2 = 190 bytes, and the other
    // padding allows 256 - 11 = 245 bytes.
    EXPECT_EQ(rsa->maxPlainLength(true), 190u);   // OAEP with SHA-256
    EXPECT_EQ(rsa->maxPlainLength(false), 245u);  // signature padding

    const auto privatePem = keychain->read(zt::RSA::keychainService, zt::RSA::privateTag);
    ASSERT_TRUE(privatePem);
    EXPECT_NE(privatePem->find("BEGIN PRIVATE KEY"), std::string::npos);

    // The public bits are DER SubjectPublicKeyInfo. They must parse back to a key equal to the one
    // held in memory.
    const Bytes der = rsa->publicKeyBits();
    const unsigned char* cursor = der.data();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> parsed(d2i_PUBKEY(nullptr, &cursor, long(der.size())),
                                                               EVP_PKEY_free);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(EVP_PKEY_eq(parsed.get(), key.get()), 1);
}

TEST_F(RSATest, ThePrivateKeyIsTheOtherHalfOfThePairFromMemoryOrTheKeychain) {
    const zt::RSA later;  // nothing generated: both answers come from the keychain
    // The check runs both on the instance that generated the pair and on a fresh one that must
    // read the pair from the keychain.
    for (const zt::RSA* holder : {static_cast<const zt::RSA*>(rsa.get()), &later}) {
        auto key = holder->getPrivateKeyRef();
        ASSERT_TRUE(key);
        EXPECT_EQ(EVP_PKEY_eq(key.get(), rsa->getPublicKeyRef().get()), 1);

        const Bytes der = holder->privateKeyBits();
        const unsigned char* cursor = der.data();
        std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(
            d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, long(der.size())), PKCS8_PRIV_KEY_INFO_free);
        ASSERT_TRUE(info);
        // The cursor must stop at the end, so the PKCS#8 bytes carry nothing after the key.
        EXPECT_EQ(cursor, der.data() + der.size());
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> parsed(EVP_PKCS82PKEY(info.get()), EVP_PKEY_free);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(EVP_PKEY_eq(parsed.get(), key.get()), 1);
        // The key it hands out decrypts what the pair's public key encrypted.
        const Bytes plain = bytes(24, 3);
        const Bytes cipher = rsa->RSA_EncryptUsingPublicKeyWithData(plain);
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                         EVP_PKEY_CTX_free);
        ASSERT_EQ(EVP_PKEY_decrypt_init(ctx.get()), 1);
        // The decryption is done by OpenSSL directly with OAEP and SHA-256. It shows the helper's
        // public encryption uses that padding and digest.
        ASSERT_GT(EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING), 0);
        ASSERT_GT(EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()), 0);
        // 256 bytes is the modulus size, which is enough room for any plaintext from one block.
        Bytes out(256);
        std::size_t length = out.size();
        ASSERT_EQ(EVP_PKEY_decrypt(ctx.get(), out.data(), &length, cipher.data(), cipher.size()), 1);
        out.resize(length);
        EXPECT_EQ(out, plain);
    }
}

TEST_F(RSATest, RoundTripsUpToOneBlockInEitherDirection) {
    const struct {
        bool encryptWithPublic;
        std::size_t size;
    } cases[] = {{true, 1}, {true, 100}, {true, 190}, {false, 1}, {false, 200}, {false, 245}};
    for (const auto& c : cases) {
        const Bytes plain = bytes(c.size);
        const Bytes cipher = rsa->rsaEncryptWithDataUsingPublicKey(plain, c.encryptWithPublic);
        ASSERT_EQ(cipher.size(), 256u) << c.size;
        EXPECT_EQ(rsa->rsaDecryptWithDataUsingPublicKey(cipher, !c.encryptWithPublic), plain) << c.size;
    }
    // The named forms are the same operations.
    const Bytes plain = bytes(42);
    EXPECT_EQ(rsa->RSA_DecryptUsingPrivateKeyWithData(rsa->RSA_EncryptUsingPublicKeyWithData(plain)), plain);
    EXPECT_EQ(rsa->RSA_DecryptUsingPublicKeyWithData(rsa->RSA_EncryptUsingPrivateKeyWithData(plain)), plain);
    // OAEP is randomised: the same data never gives the same block twice.
    EXPECT_NE(rsa->RSA_EncryptUsingPublicKeyWithData(plain), rsa->RSA_EncryptUsingPublicKeyWithData(plain));
}

TEST_F(RSATest, RefusesWhatDoesNotFitOneBlock) {
    // One byte over either limit gives an empty result, and so does empty input.
    EXPECT_TRUE(rsa->RSA_EncryptUsingPublicKeyWithData(bytes(191)).empty());
    EXPECT_TRUE(rsa->RSA_EncryptUsingPublicKeyWithData(bytes(500)).empty());
    EXPECT_TRUE(rsa->RSA_EncryptUsingPrivateKeyWithData(bytes(246)).empty());
    EXPECT_TRUE(rsa->RSA_EncryptUsingPublicKeyWithData({}).empty());

    const Bytes cipher = rsa->RSA_EncryptUsingPublicKeyWithData(bytes(64));
    Bytes twoBlocks = cipher;
    twoBlocks.insert(twoBlocks.end(), cipher.begin(), cipher.end());
    Bytes tampered = cipher;
    tampered[100] ^= 1;
    // Two blocks, a block one byte short, nothing at all, and a block with one flipped bit must
    // all decrypt to empty.
    for (const Bytes& input : {twoBlocks, Bytes(cipher.begin(), cipher.end() - 1), Bytes{}, tampered}) {
        EXPECT_TRUE(rsa->RSA_DecryptUsingPrivateKeyWithData(input).empty()) << input.size();
    }
    // The wrong direction does not undo the other.
    EXPECT_TRUE(rsa->RSA_DecryptUsingPublicKeyWithData(cipher).empty());
}

TEST_F(RSATest, AnotherInstanceFindsThePairInTheKeychain) {
    const Bytes plain = bytes(32, 1);
    const Bytes cipher = rsa->RSA_EncryptUsingPublicKeyWithData(plain);
    // A fresh instance loads the pair from the keychain and decrypts what the suite's instance
    // encrypted.
    zt::RSA later;
    EXPECT_EQ(later.RSA_DecryptUsingPrivateKeyWithData(cipher), plain);
    EXPECT_EQ(later.publicKeyBits(), rsa->publicKeyBits());
}

TEST_F(RSATest, GenerationInTheBackgroundReplacesThePairAndReportsOnTheMainLoop) {
    zt::RSA other;
    const Bytes before = other.publicKeyBits();
    const Bytes oldCipher = other.RSA_EncryptUsingPublicKeyWithData(bytes(16));
    bool done = false;
    // Generation runs in the background, and the completion must run on the main loop, which is
    // pumped for up to 60.
    other.generateKeyPairRSACompleteBlock([&] {
        EXPECT_TRUE(fnd::RunLoop::main().isCurrentThread());
        done = true;
    });
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 60));

    EXPECT_FALSE(other.publicKeyBits().empty());
    EXPECT_NE(other.publicKeyBits(), before);
    // The new pair can no longer open data encrypted under the old one.
    EXPECT_TRUE(other.RSA_DecryptUsingPrivateKeyWithData(oldCipher).empty());
    const Bytes plain = bytes(16);
    EXPECT_EQ(other.RSA_DecryptUsingPrivateKeyWithData(other.RSA_EncryptUsingPublicKeyWithData(plain)), plain);
    // The suite's instance still holds the old pair in memory; a fresh one reads the new pair.
    rsa = std::make_unique<zt::RSA>();
}

TEST_F(RSATest, DeletingRemovesBothKeysAndQuietlyWhenNoneIsKept) {
    zt::RSA doomed;
    // After deletion both keychain entries are gone, every accessor is empty or null, and the
    // encryption limit is 0.
    doomed.deleteAsymmetricKeys();
    EXPECT_FALSE(keychain->read(zt::RSA::keychainService, zt::RSA::privateTag));
    EXPECT_FALSE(keychain->read(zt::RSA::keychainService, zt::RSA::publicTag));
    EXPECT_TRUE(doomed.publicKeyBits().empty());
    EXPECT_FALSE(doomed.getPublicKeyRef());
    EXPECT_TRUE(doomed.privateKeyBits().empty());
    EXPECT_FALSE(doomed.getPrivateKeyRef());
    EXPECT_TRUE(doomed.RSA_EncryptUsingPublicKeyWithData(bytes(8)).empty());
    EXPECT_EQ(doomed.maxPlainLength(true), 0u);

    logged.clear();
    // A second delete, with no keys left to remove, must log nothing.
    doomed.deleteAsymmetricKeys();
    EXPECT_TRUE(logged.empty());

    rsa->generateKeyPairRSA();  // the suite's pair back for any test after this one
}

}  // namespace
