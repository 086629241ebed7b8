#pragma once
// One RSA key pair (2048 bits) kept in the keychain layer, and encryption with it.
//
// Encryption with the public key uses OAEP with SHA-256, and one call encrypts one block: at most
// B - 66 bytes for a key of B bytes (190 for 2048 bits). Longer data is refused (the answer is
// empty): independently encrypted blocks could be dropped or reordered unnoticed. Decryption takes
// exactly one block of B bytes. The private-key direction is the RSA signature primitive with
// message recovery (PKCS#1 v1.5 signature padding, at most B - 11 bytes), which the public key
// "decrypts". Every failure answers empty data.
//
// The private key leaves the keychain layer only inside the operations that need it and through
// getPrivateKeyRef and privateKeyBits, which the program never calls; it is never logged. Key
// generation runs on the instance's own queue; its completion runs on the main run loop.
// Encryption and decryption run on the caller's thread.

#include <openssl/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zt {

class RSA {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr int keyBits = 2048;
    // The keychain service and the two accounts (the keys' tags) the pair is kept under.
    static constexpr const char* keychainService = "org.zitong.rsa";
    static constexpr const char* publicTag = "org.zitong.rsa.publickey";
    static constexpr const char* privateTag = "org.zitong.rsa.privatekey";

    RSA();
    ~RSA();
    RSA(const RSA&) = delete;
    RSA& operator=(const RSA&) = delete;

    // Created once, also under concurrent first calls.
    static RSA& shareInstance();

    // The key of the last generation, else the one in the keychain (not kept); none when there is
    // none.
    std::shared_ptr<EVP_PKEY> getPublicKeyRef() const;
    std::shared_ptr<EVP_PKEY> getPrivateKeyRef() const;
    // The public key as DER (SubjectPublicKeyInfo), read from the keychain; empty when none is kept.
    Bytes publicKeyBits() const;
    // The private key as DER (PKCS#8 PrivateKeyInfo), read from the keychain; empty when none is kept.
    Bytes privateKeyBits() const;

    // Generates a new pair on the instance's queue, replacing the kept one; the completion (kept
    // until the next call) then runs on the main run loop.
    void generateKeyPairRSACompleteBlock(std::function<void()> completion);
    // The generation itself, on the caller's thread.
    void generateKeyPairRSA();
    // Removes both keys from the keychain (the private one first) and forgets the generated pair.
    void deleteAsymmetricKeys();

    Bytes rsaEncryptWithDataUsingPublicKey(const Bytes& data, bool usePublicKey) const;
    Bytes rsaDecryptWithDataUsingPublicKey(const Bytes& data, bool usePublicKey) const;
    Bytes RSA_EncryptUsingPublicKeyWithData(const Bytes& data) const;
    Bytes RSA_EncryptUsingPrivateKeyWithData(const Bytes& data) const;
    Bytes RSA_DecryptUsingPublicKeyWithData(const Bytes& data) const;
    Bytes RSA_DecryptUsingPrivateKeyWithData(const Bytes& data) const;

    // The most bytes one encryption takes with that key (0 without a key).
    std::size_t maxPlainLength(bool usePublicKey) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zt
