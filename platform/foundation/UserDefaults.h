#pragma once
// A small key-value store that survives restarts: one JSON object in "<config folder>/defaults.json".
//
// Every change is written through to the file at once (the file is small), atomically and with
// mode 0600; synchronize() writes again if an earlier write failed. A file that cannot be read, is
// not a JSON object or nests deeper than kMaxFileDepth is renamed to "defaults.json.damaged-<time>"
// and the store starts empty: start-up never stops on it and the damaged file stays for a person
// to look at.
//
// Secrets do not belong here: the stored password lives in the keychain (Keychain.h).

#include "platform/foundation/AtomicFile.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

class UserDefaults {
public:
    // The store holds flat values, far within this; a file nested deeper is damaged (printing it
    // again would recurse once per level).
    static constexpr std::size_t kMaxFileDepth = 64;

    // The program's store in the user's config folder, opened on first use.
    static UserDefaults& standard();
    // Tests replace the standard store (e.g. with one on a temporary file). A replaced store stays
    // alive until the process ends, so references taken earlier never dangle.
    static void setStandardForTesting(std::unique_ptr<UserDefaults> defaults);

    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // A string value as stored; a number gives its decimal text, a boolean "1" or "0".
    std::optional<std::string> stringForKey(std::string_view key) const;
    void setString(std::string_view key, std::string value);

    // true for a stored true, a non-zero number, or the text "1", "true" or "yes" (any case);
    // false otherwise, also when the key is absent.
    bool boolForKey(std::string_view key) const;
    void setBool(std::string_view key, bool value);

    void removeObjectForKey(std::string_view key);

    // Writes the values to the file if the last write did not succeed. Returns whether the file
    // now holds the current values.
    bool synchronize();

    const std::filesystem::path& file() const { return file_; }

    // Seam for tests: what happens between the complete temporary file and the rename.
    void setWriteOptionsForTesting(AtomicWriteOptions options);

private:
    void load();
    bool writeLocked();
    void changedLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::unique_ptr<nlohmann::json> values_;  // always an object
    bool dirty_ = false;
    bool unreadable_ = false;  // the file could not be read at start: never written over
    AtomicWriteOptions writeOptions_;
};

}  // namespace fnd
