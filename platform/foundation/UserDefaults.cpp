/*
 * Keeps one JSON object in memory behind a mutex, loaded once by the constructor and written back
 * whole after every change. Reads only consult the in-memory object; setters and removal mark it
 * dirty and write at once, and only a successful write clears the flag, so synchronize and the
 * destructor merely retry a failed write. A file that cannot be read sets unreadable_, which
 * blocks every write for the store's life. A damaged file is set aside and the store starts empty.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/JsonDepth.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Ascii.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

namespace fs = std::filesystem;

namespace fnd {
namespace {

// Every store ever made standard stays owned here, so a reference from standard() outlives a later
// swap.
struct StandardHolder {
    std::mutex mutex;
    UserDefaults* current = nullptr;
    std::vector<std::unique_ptr<UserDefaults>> all;  // never shrinks: see setStandardForTesting
};

StandardHolder& holder() {
    static StandardHolder h;
    return h;
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    // A null passed to setStandardForTesting clears current, so the next call opens a fresh store
    // on the config file.
    if (h.current == nullptr) {
        h.all.push_back(std::make_unique<UserDefaults>(Paths::config() / "defaults.json"));
        h.current = h.all.back().get();
    }
    return *h.current;
}

void UserDefaults::setStandardForTesting(std::unique_ptr<UserDefaults> defaults) {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    h.current = defaults.get();
    if (defaults) h.all.push_back(std::move(defaults));
}

UserDefaults::UserDefaults(fs::path file)
    : file_(std::move(file)), values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    load();
}

// dirty_ is still set only when the last write failed, so this retries it once.
UserDefaults::~UserDefaults() {
    std::lock_guard lock(mutex_);
    try {
        if (dirty_) writeLocked();
    } catch (...) {
        // Only a test's write seam throws; a destructor must not.
    }
}

void UserDefaults::load() {
    ReadResult read = readWholeFile(file_);
    // values_ stays an empty object and writes stay allowed, so the first change creates the file.
    if (read.status == ReadStatus::missing) return;  // first start

    if (read.status == ReadStatus::failed) {
        // The file may be fine and hold everything: keep it, and write nothing over it this run.
        unreadable_ = true;
        fnd::log("user defaults {} cannot be read now ({}); starting with empty defaults that are not saved",
                 file_.string(), read.error);
        return;
    }
    std::string problem;
    if (read.status == ReadStatus::notRegularFile) {
        problem = "is not a regular file";
    } else {
        auto parsed = parseJsonWithin(read.contents, kMaxFileDepth);
        if (parsed.is_discarded()) {
            problem = read.contents.empty() ? "empty" : "not JSON or nested too deeply";
        } else if (!parsed.is_object()) {
            problem = "not a JSON object";
        } else {
            *values_ = std::move(parsed);
            return;
        }
    }

    // Reached for a non-regular file or contents that are not a JSON object; with the file moved
    // away, the next write can create a new one.
    auto aside = setFileAside(file_);
    fnd::log("user defaults {} {}; {}, starting with empty defaults", file_.string(), problem,
             aside ? "set aside as " + aside->filename().string() : std::string("could not be set aside"));
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_->find(key);
    if (it == values_->end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // true gives "1"; a number gives its JSON text, e.g. 3.5 gives "3.5"; null, arrays and objects
    // read like an absent key.
    if (it->is_boolean()) return std::string(it->get<bool>() ? "1" : "0");
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

void UserDefaults::setString(std::string_view key, std::string value) {
    std::lock_guard lock(mutex_);
    (*values_)[std::string(key)] = std::move(value);
    changedLocked();
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_->find(key);
    if (it == values_->end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    if (it->is_string()) {
        // Lowering first makes "YES" read true; "on" or "2" as text read false, while the number 2
        // reads true.
        std::string text = Ascii::lowered(it->get<std::string>());
        return text == "1" || text == "true" || text == "yes";
    }
    return false;
}

void UserDefaults::setBool(std::string_view key, bool value) {
    std::lock_guard lock(mutex_);
    (*values_)[std::string(key)] = value;
    changedLocked();
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_->find(key);
    // Removing an absent key writes nothing, so it cannot create or rewrite the file.
    if (it == values_->end()) return;
    values_->erase(it);
    changedLocked();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    return writeLocked();
}

void UserDefaults::setWriteOptionsForTesting(AtomicWriteOptions options) {
    std::lock_guard lock(mutex_);
    writeOptions_ = std::move(options);
}

void UserDefaults::changedLocked() {
    // Set before writing, so a failed write leaves it set for synchronize.
    dirty_ = true;
    writeLocked();
}

bool UserDefaults::writeLocked() {
    // Returns false with dirty_ left set, so synchronize keeps reporting false all run.
    if (unreadable_) return false;
    // Bytes that are not UTF-8 are replaced rather than lost with the whole file.
    std::string text = values_->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    if (!writeFileAtomically(file_, text, writeOptions_)) return false;
    dirty_ = false;
    return true;
}

}  // namespace fnd
