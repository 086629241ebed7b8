#pragma once
// Downloaded pictures on disk, one file per address, named by the SHA-256 of the address (64
// lower-case hexadecimal digits), in a folder of their own. A file larger than the cap per
// picture is not kept; when the files together pass the total cap, the least recently used go
// first. Files are written whole or not at all, so a crash leaves no half picture.
//
// Thread-safe: the loader reads and writes on its queue while the main thread measures and clears.

#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kits {

class ImageDiskCache {
public:
    struct Limits {
        std::uint64_t maxFileBytes = 10u << 20;
        std::uint64_t maxTotalBytes = 100u << 20;
    };

    // The folder is made (mode 0700) on first use; the files already in it count from then on.
    ImageDiskCache(std::filesystem::path folder, Limits limits);
    ImageDiskCache(const ImageDiskCache&) = delete;
    ImageDiskCache& operator=(const ImageDiskCache&) = delete;

    // The file name of an address: the SHA-256 of its bytes in hexadecimal.
    static std::string keyFor(std::string_view url);
    std::filesystem::path pathFor(std::string_view url) const;
    const std::filesystem::path& folder() const { return folder_; }

    // The stored bytes, which become the most recently used; nothing when none are stored.
    std::optional<std::string> read(std::string_view url);
    // False when the bytes are over the cap per picture or cannot be written.
    bool write(std::string_view url, std::string_view bytes);
    void remove(std::string_view url);

    // Bytes of all stored pictures.
    std::uint64_t size();
    // Removes every stored picture (and what an interrupted write left behind).
    void clear();

private:
    struct Entry {
        std::uint64_t bytes = 0;
        std::list<std::string>::iterator use;  // place in uses_, most recent at the back
    };

    void scanLocked();
    void forgetLocked(std::string key, bool removeFile);
    void trimLocked();

    std::filesystem::path folder_;
    Limits limits_;
    std::mutex mutex_;
    bool scanned_ = false;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> uses_;
    std::uint64_t total_ = 0;
};

}  // namespace kits
