#pragma once
// Where secrets live (the stored password of the automatic login, and the like).
//
// Keychain::shared() is the desktop's Secret Service when one answers on the session bus, else a
// JSON file of mode 0600 in the user's data folder. No operation ever logs a secret.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace fnd {

class Keychain {
public:
    virtual ~Keychain() = default;

    virtual std::optional<std::string> read(std::string_view service, std::string_view account) = 0;
    // Replaces any secret stored under the same service and account.
    virtual bool store(std::string_view service, std::string_view account, std::string_view secret) = 0;
    // true when nothing is stored under the service and account afterwards (also when nothing was).
    virtual bool remove(std::string_view service, std::string_view account) = 0;

    static std::shared_ptr<Keychain> shared();
    // Tests install a MemoryKeychain or a FileKeychain on a temporary file; nullptr chooses again.
    static void setShared(std::shared_ptr<Keychain> keychain);
};

class MemoryKeychain : public Keychain {
public:
    std::optional<std::string> read(std::string_view service, std::string_view account) override;
    bool store(std::string_view service, std::string_view account, std::string_view secret) override;
    bool remove(std::string_view service, std::string_view account) override;

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> items_;
};

// The file is read at every call, so two instances on the same file agree. A damaged file (one
// that does not parse, is not an object or nests deeper than kMaxFileDepth) is set aside (renamed
// with a ".damaged-<time>" suffix) and counts as empty.
class FileKeychain : public Keychain {
public:
    // The file is {service: {account: secret}}, far within this; a file nested deeper is damaged
    // (printing it again would recurse once per level).
    static constexpr std::size_t kMaxFileDepth = 64;

    explicit FileKeychain(std::filesystem::path file);
    // "<documents>/keychain.json"
    static std::filesystem::path defaultFile();

    std::optional<std::string> read(std::string_view service, std::string_view account) override;
    // false for a secret that is not UTF-8 text (it could not be kept faithfully) or a failed write.
    bool store(std::string_view service, std::string_view account, std::string_view secret) override;
    bool remove(std::string_view service, std::string_view account) override;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

// The desktop's Secret Service through libsecret, items of the schema "org.zitong.Secret" with the
// attributes "service" and "account".
class SecretServiceKeychain : public Keychain {
public:
    // Whether a Secret Service runs on the session bus now. Never starts one, and answers within
    // about half a second; without a session bus it answers false at once.
    static bool available();

    std::optional<std::string> read(std::string_view service, std::string_view account) override;
    bool store(std::string_view service, std::string_view account, std::string_view secret) override;
    bool remove(std::string_view service, std::string_view account) override;
};

}  // namespace fnd
