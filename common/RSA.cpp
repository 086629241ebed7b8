/*
 * Holds one 2048-bit RSA pair for the program: generation writes both keys as PEM into the
 * keychain layer and caches the parsed pair in a shared State, and each operation takes the cached
 * key or, when there is none, parses a fresh one from the keychain. Encryption and decryption run
 * one padded block through OpenSSL's EVP interface, OAEP with SHA-256 in the public-key direction
 * and PKCS#1 v1.5 signature padding in the private-key direction. Asynchronous generation runs on
 * a serial queue and posts its completion to the main run loop, where the stored completion is
 * read under the State's mutex.
 */
#include "common/RSA.h"

#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace zt {

namespace {

using PKey = std::shared_ptr<EVP_PKEY>;
using Bytes = RSA::Bytes;

// Null stays null, so callers test one PKey instead of a raw pointer.
PKey own(EVP_PKEY* key) { return key ? PKey(key, EVP_PKEY_free) : nullptr; }

struct CtxDeleter {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_PKEY_CTX, CtxDeleter>;

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;

// A text that held key material is wiped before its memory goes back.
struct SecretText {
    std::string text;
    ~SecretText() {
        if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    }
};

// Copies the memory BIO's contents; an empty or failed BIO gives an empty string.
std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::optional<std::string> publicPem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1) return std::nullopt;
    return bioText(bio.get());
}

// PKCS#8 without a pass phrase: the keychain layer is what protects it.
bool privatePem(EVP_PKEY* key, SecretText& out) {
    // A secure-heap memory BIO, so the PEM of the private key is not left in ordinary heap memory
    // by the BIO.
    Bio bio(BIO_new(BIO_s_secmem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) return false;
    out.text = bioText(bio.get());
    return !out.text.empty();
}

PKey readPublic(const std::string& pem) {
    // A read-only BIO over pem's own buffer; pem outlives it within this function.
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return bio ? own(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr)) : nullptr;
}

PKey readPrivate(const std::string& pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return bio ? own(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)) : nullptr;
}

// Parsed anew on every call and not cached; absent, empty or unparsable text gives null, and the
// PEM copy is wiped on return.
PKey keychainKey(bool isPublic) {
    SecretText pem;
    if (auto stored = fnd::Keychain::shared()->read(RSA::keychainService, isPublic ? RSA::publicTag : RSA::privateTag)) {
        pem.text = std::move(*stored);
    }
    if (pem.text.empty()) return nullptr;
    return isPublic ? readPublic(pem.text) : readPrivate(pem.text);
}

constexpr std::size_t kOaepOverhead = 2 * 32 + 2;  // two SHA-256 digests and two bytes
constexpr std::size_t kPkcs1Overhead = 11;

// The modulus length in bytes: 256 for a 2048-bit key.
std::size_t blockSize(EVP_PKEY* key) { return key ? static_cast<std::size_t>(EVP_PKEY_get_size(key)) : 0; }

std::size_t capacity(EVP_PKEY* key, bool usePublicKey) {
    const std::size_t block = blockSize(key);
    const std::size_t overhead = usePublicKey ? kOaepOverhead : kPkcs1Overhead;
    // For 256 bytes: 256 - 66 = 190 with OAEP, 256 - 11 = 245 with signature padding; a key no
    // larger than the overhead, or none, gives 0.
    return block > overhead ? block - overhead : 0;
}

bool setOaep(EVP_PKEY_CTX* ctx) {
    // Padding, OAEP digest and MGF1 digest must all be SHA-256 on both ends, or decryption of the
    // other side's data fails.
    return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) > 0 &&
           EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) > 0 && EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) > 0;
}

bool setSignaturePadding(EVP_PKEY_CTX* ctx) { return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0; }

// One of the four RSA directions over a whole input; empty on any failure.
template <typename Init, typename Pad, typename Op>
Bytes transform(EVP_PKEY* key, const Bytes& input, Init init, Pad pad, Op op) {
    Ctx ctx(EVP_PKEY_CTX_new(key, nullptr));
    if (!ctx || init(ctx.get()) <= 0 || !pad(ctx.get())) return {};
    std::size_t length = 0;
    // The first call, with no output buffer, only reports the largest possible output length.
    if (op(ctx.get(), nullptr, &length, input.data(), input.size()) <= 0) return {};
    Bytes out(length);
    if (op(ctx.get(), out.data(), &length, input.data(), input.size()) <= 0) {
        OPENSSL_cleanse(out.data(), out.size());
        return {};
    }
    // The real length can be shorter than the reported one, as after recovering data from a
    // signature.
    out.resize(length);
    return out;
}

}  // namespace

struct RSA::State {
    // Guards the two cached keys and the stored completion; the generation thread and the main
    // loop both touch them.
    mutable std::mutex mutex;
    // The pair made by the last generation; empty until then.
    PKey publicKeyRef;
    PKey privateKeyRef;
    std::function<void()> success;

    PKey key(bool isPublic) const {
        {
            std::lock_guard lock(mutex);
            // The lock is dropped before the keychain read, so a slow read does not block
            // generation.
            if (const PKey& stored = isPublic ? publicKeyRef : privateKeyRef) return stored;
        }
        return keychainKey(isPublic);
    }

    void forgetPair() {
        std::lock_guard lock(mutex);
        publicKeyRef.reset();
        privateKeyRef.reset();
    }

    void deleteKeys() {
        auto keychain = fnd::Keychain::shared();
        // The keychain layer reports no status code of its own.
        constexpr long kFailed = -1;
        if (!keychain->remove(keychainService, privateTag)) {
            fnd::log("Error removing private key, OSStatus == {}.", kFailed);
        }
        if (!keychain->remove(keychainService, publicTag)) {
            fnd::log("Error removing public key, OSStatus == {}.", kFailed);
        }
        forgetPair();
    }

    void generate() {
        forgetPair();
        // Old keys are gone before the new pair exists, so a failed generation leaves no pair at
        // all, neither old nor new.
        deleteKeys();

        PKey pair = own(EVP_RSA_gen(keyBits));
        std::optional<std::string> pub;
        SecretText priv;
        bool ok = pair && (pub = publicPem(pair.get())) && privatePem(pair.get(), priv);
        if (ok) {
            auto keychain = fnd::Keychain::shared();
            // The private key is stored first; if the public store fails, the cleanup below also
            // removes the private one.
            ok = keychain->store(keychainService, privateTag, priv.text) &&
                 keychain->store(keychainService, publicTag, *pub);
        }
        // The cached public key is parsed back from its PEM, so it matches what the keychain
        // holds.
        PKey pubKey = ok ? readPublic(*pub) : nullptr;
        if (!ok || !pubKey) {
            fnd::log("Something really bad went wrong with generating the key pair.");
            // Half a pair is no use: nothing stays behind.
            auto keychain = fnd::Keychain::shared();
            keychain->remove(keychainService, privateTag);
            keychain->remove(keychainService, publicTag);
            return;
        }
        // The cache is filled only after both keys are stored; until then key() falls back to the
        // keychain.
        std::lock_guard lock(mutex);
        publicKeyRef = std::move(pubKey);
        privateKeyRef = std::move(pair);
    }
};

namespace {

// Serial: one generation at a time, in the order they were asked for.
fnd::SerialQueue& cryptoQueue() {
    // One queue for every instance, so generations never overlap and run in the order requested.
    static fnd::SerialQueue queue("org.zitong.rsa.keygen");
    return queue;
}

}  // namespace

RSA::RSA() : state_(std::make_shared<State>()) {}

RSA::~RSA() = default;

RSA& RSA::shareInstance() {
    // A function-local static, created exactly once even under concurrent first calls.
    static RSA instance;
    return instance;
}

std::shared_ptr<EVP_PKEY> RSA::getPublicKeyRef() const { return state_->key(true); }

// Always reads the keychain and ignores the cached pair; i2d_PUBKEY with a null output only
// measures, and the second call advances cursor over out.
RSA::Bytes RSA::publicKeyBits() const {
    PKey key = keychainKey(true);
    if (!key) return {};
    const int length = i2d_PUBKEY(key.get(), nullptr);
    if (length <= 0) return {};
    Bytes out(static_cast<std::size_t>(length));
    unsigned char* cursor = out.data();
    if (i2d_PUBKEY(key.get(), &cursor) != length) return {};
    return out;
}

std::shared_ptr<EVP_PKEY> RSA::getPrivateKeyRef() const { return state_->key(false); }

RSA::Bytes RSA::privateKeyBits() const {
    PKey key = keychainKey(false);
    if (!key) return {};
    // The key is wrapped as PKCS#8 first, then serialised with the same measure-then-write
    // pattern; a failed write wipes the buffer.
    std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(EVP_PKEY2PKCS8(key.get()),
                                                                                 PKCS8_PRIV_KEY_INFO_free);
    if (!info) return {};
    const int length = i2d_PKCS8_PRIV_KEY_INFO(info.get(), nullptr);
    if (length <= 0) return {};
    Bytes out(static_cast<std::size_t>(length));
    unsigned char* cursor = out.data();
    if (i2d_PKCS8_PRIV_KEY_INFO(info.get(), &cursor) != length) {
        OPENSSL_cleanse(out.data(), out.size());
        return {};
    }
    return out;
}

void RSA::generateKeyPairRSACompleteBlock(std::function<void()> completion) {
    {
        std::lock_guard lock(state_->mutex);
        // A later call replaces this completion, so each finished generation runs whatever
        // completion is stored when it reaches the main loop: two quick calls run the second
        // completion twice.
        state_->success = std::move(completion);
    }
    // The queue keeps the state alive for the generation; the completion needs it no longer.
    std::shared_ptr<State> state = state_;
    cryptoQueue().async([state] {
        state->generate();
        std::weak_ptr<State> weak = state;
        // Only a weak reference crosses to the main loop, so the completion is skipped once the
        // State is gone.
        fnd::RunLoop::main().post([weak] {
            auto s = weak.lock();
            if (!s) return;
            std::function<void()> success;
            {
                std::lock_guard lock(s->mutex);
                success = s->success;
            }
            if (success) success();
        });
    });
}

// Runs directly on the caller's thread, outside the serial queue, and blocks for the whole
// generation.
void RSA::generateKeyPairRSA() { state_->generate(); }

void RSA::deleteAsymmetricKeys() { state_->deleteKeys(); }

std::size_t RSA::maxPlainLength(bool usePublicKey) const {
    PKey key = state_->key(usePublicKey);
    return capacity(key.get(), usePublicKey);
}

RSA::Bytes RSA::rsaEncryptWithDataUsingPublicKey(const Bytes& data, bool usePublicKey) const {
    // Empty input is refused before any key is read.
    if (data.empty()) return {};
    PKey key = state_->key(usePublicKey);
    if (!key) return {};
    const std::size_t limit = capacity(key.get(), usePublicKey);
    // With a 2048-bit key, 191 bytes are refused in the public direction and 246 in the private
    // one.
    if (data.size() > limit) {
        fnd::log("RSA: refused {} bytes, more than one block takes ({})", data.size(), limit);
        return {};
    }
    if (usePublicKey) return transform(key.get(), data, EVP_PKEY_encrypt_init, setOaep, EVP_PKEY_encrypt);
    // Signing without a digest set pads the raw input with PKCS#1 v1.5 and applies the private
    // key, which the public key can reverse.
    return transform(key.get(), data, EVP_PKEY_sign_init, setSignaturePadding, EVP_PKEY_sign);
}

RSA::Bytes RSA::rsaDecryptWithDataUsingPublicKey(const Bytes& data, bool usePublicKey) const {
    PKey key = state_->key(usePublicKey);
    if (!key) return {};
    // Only exactly one block passes, 256 bytes for a 2048-bit key; shorter or longer input is
    // refused.
    if (data.size() != blockSize(key.get())) {
        fnd::log("RSA: refused {} bytes to decrypt, not one block of {}", data.size(), blockSize(key.get()));
        return {};
    }
    if (usePublicKey) {
        // Reverses the private-key direction: verify-recover strips the signature padding and
        // returns the original bytes.
        return transform(key.get(), data, EVP_PKEY_verify_recover_init, setSignaturePadding, EVP_PKEY_verify_recover);
    }
    return transform(key.get(), data, EVP_PKEY_decrypt_init, setOaep, EVP_PKEY_decrypt);
}

RSA::Bytes RSA::RSA_EncryptUsingPublicKeyWithData(const Bytes& data) const {
    // The four wrappers below only fix the direction flag of the two general operations.
    return rsaEncryptWithDataUsingPublicKey(data, true);
}

RSA::Bytes RSA::RSA_EncryptUsingPrivateKeyWithData(const Bytes& data) const {
    return rsaEncryptWithDataUsingPublicKey(data, false);
}

RSA::Bytes RSA::RSA_DecryptUsingPublicKeyWithData(const Bytes& data) const {
    return rsaDecryptWithDataUsingPublicKey(data, true);
}

RSA::Bytes RSA::RSA_DecryptUsingPrivateKeyWithData(const Bytes& data) const {
    return rsaDecryptWithDataUsingPublicKey(data, false);
}

}  // namespace zt
