/*
 * Stores secrets keyed by service and account behind the Keychain interface, with a memory-map
 * backend and a JSON-file backend. shared() chooses the process-wide instance lazily under a
 * mutex: the desktop Secret Service when it is available, otherwise the default file. setShared
 * replaces that instance. FileKeychain loads the whole file on every call and rewrites it
 * atomically with mode 0600 on each change, holding its own mutex, so the file alone carries state
 * between calls.
 */
#include "platform/foundation/Keychain.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonDepth.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace fnd {

// ---- shared ----

namespace {
std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<Keychain>& sharedKeychain() {
    static std::shared_ptr<Keychain> k;
    return k;
}
}  // namespace

std::shared_ptr<Keychain> Keychain::shared() {
    std::lock_guard lock(sharedMutex());
    auto& k = sharedKeychain();
    // After setShared(nullptr), the next call chooses a backend again.
    if (!k) {
        if (SecretServiceKeychain::available()) {
            fnd::log("keychain: the desktop's Secret Service");
            k = std::make_shared<SecretServiceKeychain>();
        } else {
            k = std::make_shared<FileKeychain>(FileKeychain::defaultFile());
            fnd::log("keychain: no Secret Service; using the file {}", FileKeychain::defaultFile().string());
        }
    }
    return k;
}

void Keychain::setShared(std::shared_ptr<Keychain> keychain) {
    std::lock_guard lock(sharedMutex());
    sharedKeychain() = std::move(keychain);
}

// ---- MemoryKeychain ----

std::optional<std::string> MemoryKeychain::read(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    auto it = items_.find({std::string(service), std::string(account)});
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeychain::store(std::string_view service, std::string_view account, std::string_view secret) {
    std::lock_guard lock(mutex_);
    // Storing an existing item overwrites its secret.
    items_[{std::string(service), std::string(account)}] = std::string(secret);
    return true;
}

bool MemoryKeychain::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    // Removing an item that is absent still reports success.
    items_.erase({std::string(service), std::string(account)});
    return true;
}

// ---- FileKeychain ----

namespace {

// The file's items: {"<service>": {"<account>": "<secret>"}}. A missing file is empty; a damaged
// one (not an object, or nested too deeply to print again) is set aside and is empty too. Returns
// nothing when the file exists but cannot be read at the moment (then nothing must be written over
// it either: it may hold every stored secret).
std::optional<json> loadItems(const fs::path& file) {
    ReadResult read = readWholeFile(file);
    if (read.status == ReadStatus::missing) return json::object();
    if (read.status == ReadStatus::failed) {
        fnd::log("keychain file {} cannot be read now ({}); left as it is", file.string(), read.error);
        return std::nullopt;
    }
    if (read.status == ReadStatus::ok) {
        auto parsed = parseJsonWithin(read.contents, FileKeychain::kMaxFileDepth);
        // The text must parse within the depth bound and be an object; an array or a scalar counts
        // as damaged.
        if (!parsed.is_discarded() && parsed.is_object()) return parsed;
    }
    // The contents are secrets: only the fact is logged.
    auto aside = setFileAside(file);
    // When the file cannot be set aside, nothing is returned, so store and remove write nothing
    // over it.
    if (!aside) {
        fnd::log("keychain file {} is damaged or unreadable and could not be set aside", file.string());
        return std::nullopt;
    }
    fnd::log("keychain file {} was damaged or unreadable; set aside as {}", file.string(),
             aside->filename().string());
    return json::object();
}

bool saveItems(const fs::path& file, const json& items) {
    std::string text;
    try {
        // dump throws on invalid UTF-8 by default.
        text = items.dump(2);  // strict: a secret must be kept exactly or not at all
    } catch (const json::exception&) {
        return false;
    }
    text.push_back('\n');
    return writeFileAtomically(file, text, AtomicWriteOptions{.mode = 0600});
}

bool isUtf8(std::string_view text) {
    try {
        (void)json(std::string(text)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

}  // namespace

FileKeychain::FileKeychain(fs::path file) : file_(std::move(file)) {}

fs::path FileKeychain::defaultFile() { return Paths::documents() / "keychain.json"; }

std::optional<std::string> FileKeychain::read(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    auto items = loadItems(file_);
    if (!items) return std::nullopt;
    auto s = items->find(service);
    // A file that cannot be read gives nothing, the same as a missing item.
    if (s == items->end() || !s->is_object()) return std::nullopt;
    auto a = s->find(account);
    if (a == s->end() || !a->is_string()) return std::nullopt;
    return a->get<std::string>();
}

bool FileKeychain::store(std::string_view service, std::string_view account, std::string_view secret) {
    // Checked before loading, so a refused item leaves the file untouched and saveItems never
    // meets bytes it cannot print.
    if (!isUtf8(service) || !isUtf8(account) || !isUtf8(secret)) {
        fnd::log("keychain: refused an item that is not UTF-8 text");
        return false;
    }
    std::lock_guard lock(mutex_);
    auto items = loadItems(file_);
    if (!items) return false;
    auto& entry = (*items)[std::string(service)];
    // A service entry that is not an object is replaced, and its old value is lost.
    if (!entry.is_object()) entry = json::object();
    entry[std::string(account)] = std::string(secret);
    return saveItems(file_, *items);
}

bool FileKeychain::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    auto items = loadItems(file_);
    if (!items) return false;
    auto s = items->find(service);
    // When nothing matches, nothing is written, and removal counts as done.
    if (s == items->end() || !s->is_object()) return true;
    if (s->erase(std::string(account)) == 0) return true;
    // A service left with no accounts is dropped from the file.
    if (s->empty()) items->erase(s);
    return saveItems(file_, *items);
}

}  // namespace fnd
