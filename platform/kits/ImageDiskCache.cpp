#include "platform/kits/ImageDiskCache.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Log.h"
#include "platform/kits/OpenSslSetup.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace kits {
namespace {

bool isKey(const std::string& name) {
    return name.size() == 64 && std::all_of(name.begin(), name.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Pictures are keyed on the image loader's thread, which may still be at work while the process
// exits: OpenSSL must not tear itself down at exit under it. Asked before main, ahead of any use.
[[maybe_unused]] const bool openSslStaysUpAtExit = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

// What an interrupted atomic write leaves: ".<key>.tmp-XXXXXX".
bool isLeftover(const std::string& name) {
    return name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos;
}

}  // namespace

ImageDiskCache::ImageDiskCache(fs::path folder, Limits limits) : folder_(std::move(folder)), limits_(limits) {
    setUpOpenSsl();  // the keys are digests, made on the loader's queue
}

std::string ImageDiskCache::keyFor(std::string_view url) {
    return fnd::Digest::sha256Hex(url);
}

fs::path ImageDiskCache::pathFor(std::string_view url) const { return folder_ / keyFor(url); }

void ImageDiskCache::scanLocked() {
    if (scanned_) return;
    scanned_ = true;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    struct Found {
        std::string key;
        std::uint64_t bytes;
        fs::file_time_type time;
    };
    std::vector<Found> found;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isLeftover(name)) {
            fs::remove(it->path(), ec);
            ec.clear();
            continue;
        }
        if (!isKey(name) || !it->is_regular_file(ec)) continue;
        found.push_back({name, it->file_size(ec), it->last_write_time(ec)});
    }
    // Oldest first, so that the back of the list is the most recently used.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
    for (auto& f : found) {
        uses_.push_back(f.key);
        entries_[f.key] = {f.bytes, std::prev(uses_.end())};
        total_ += f.bytes;
    }
    trimLocked();
}

// By value: the key may be the very list entry this erases.
void ImageDiskCache::forgetLocked(std::string key, bool removeFile) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    total_ -= it->second.bytes;
    uses_.erase(it->second.use);
    entries_.erase(it);
    if (removeFile) {
        std::error_code ec;
        fs::remove(folder_ / key, ec);
    }
}

void ImageDiskCache::trimLocked() {
    while (total_ > limits_.maxTotalBytes && !uses_.empty()) forgetLocked(uses_.front(), true);
}

std::optional<std::string> ImageDiskCache::read(std::string_view url) {
    const std::string key = keyFor(url);
    std::lock_guard lock(mutex_);
    scanLocked();
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    fnd::ReadResult file = fnd::readWholeFile(folder_ / key);
    if (file.status != fnd::ReadStatus::ok) {
        forgetLocked(key, file.status != fnd::ReadStatus::failed);
        return std::nullopt;
    }
    uses_.splice(uses_.end(), uses_, it->second.use);
    // The file's time keeps the order of use for the next start.
    std::error_code ec;
    fs::last_write_time(folder_ / key, fs::file_time_type::clock::now(), ec);
    return std::move(file.contents);
}

bool ImageDiskCache::write(std::string_view url, std::string_view bytes) {
    if (bytes.size() > limits_.maxFileBytes) return false;
    const std::string key = keyFor(url);
    std::lock_guard lock(mutex_);
    scanLocked();
    forgetLocked(key, false);
    if (!fnd::writeFileAtomically(folder_ / key, bytes)) return false;
    uses_.push_back(key);
    entries_[key] = {bytes.size(), std::prev(uses_.end())};
    total_ += bytes.size();
    trimLocked();
    return true;
}

void ImageDiskCache::remove(std::string_view url) {
    const std::string key = keyFor(url);
    std::lock_guard lock(mutex_);
    scanLocked();
    forgetLocked(key, true);
}

std::uint64_t ImageDiskCache::size() {
    std::lock_guard lock(mutex_);
    scanLocked();
    return total_;
}

void ImageDiskCache::clear() {
    std::lock_guard lock(mutex_);
    scanLocked();
    while (!uses_.empty()) forgetLocked(uses_.front(), true);
    // Leftovers of writes that never finished go too.
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (isLeftover(it->path().filename().string())) fs::remove(it->path(), ignored);
    }
}

}  // namespace kits
