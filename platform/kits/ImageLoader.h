#pragma once
// Pictures by address, for image views: a memory cache of decoded pictures, a disk cache of the
// downloaded bytes (ImageDiskCache) and downloads through an HTTP client of its own.
//
// load() is called on the main thread and calls its completion once, on the main thread, with
// the picture or with nothing (an address that is not http(s) or does not parse, a failed
// transfer, a status other than 2xx, a reply over the cap per picture, bytes that are neither PNG
// nor JPEG by their signature, whatever the reply's content type says). A picture in memory is
// handed over before load() returns; otherwise the disk is read and the bytes decoded on the
// loader's workers, and only on a disk miss is the address fetched. Loads of one address that
// overlap share one fetch. Failures are not remembered: the next load tries again.
//
// Pictures are decoded by a few workers at once, each picture by one: a slow one (a large
// picture of many scans) holds up only the worker it is on.
//
// The memory cache keeps the most recently used pictures up to its cap of decoded bytes. The
// settings screen measures the disk cache (diskSize) and clears both caches.
//
// Shutdown: when the last owner lets go, fetches in flight are dropped without a callback.

#include "platform/gfx/Picture.h"
#include "platform/gfx/PictureTarget.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kits {

class HttpClient;
class ImageDiskCache;

class ImageLoader : public std::enable_shared_from_this<ImageLoader> {
public:
    struct Options {
        // Empty: "images" in the user's cache folder.
        std::filesystem::path folder;
        // A download larger than this is refused and never stored.
        std::size_t maxPictureBytes = 10u << 20;
        std::uint64_t maxDiskBytes = 100u << 20;
        // Decoded pixels (4 bytes each) kept in memory.
        std::size_t maxMemoryBytes = 64u << 20;
        double connectTimeoutSeconds = 15;
        double totalTimeoutSeconds = 60;
        // How bytes become a picture; empty: gfx::Picture::decode. Any thread.
        std::function<gfx::PictureRef(std::span<const std::uint8_t>)> decode;
    };
    using Completion = std::function<void(gfx::PictureRef picture)>;

    static std::shared_ptr<ImageLoader> create();
    static std::shared_ptr<ImageLoader> create(Options options);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The process-wide loader, made on first use (on the main thread); tests may replace it.
    static std::shared_ptr<ImageLoader> shared();
    // The loader replaced stops its work (stopWork) at once.
    static void setShared(std::shared_ptr<ImageLoader> loader);

    // Main thread.
    void load(const std::string& url, Completion done);
    // The same, the picture scaled on the workers to the pixels of `target` (gfx::PictureTarget::scaled),
    // where it will be drawn, so that drawing it costs about a copy. Kept in memory for that target:
    // loads of one address for one target share one fetch.
    void load(const std::string& url, const gfx::PictureTarget& target, Completion done);
    // The picture in memory for the address (loaded without a target), without loading anything.
    gfx::PictureRef cachedPicture(const std::string& url) const;
    // Main thread: a picture file of the program's own (an attachment a kit stored) decoded on the
    // workers, handed to `done` on the main thread; nothing when it cannot be read or decoded. It is
    // kept in no cache. With a target, the worker also scales it to the pixels it will be drawn at
    // (gfx::PictureTarget::scaled), so that the main thread only copies it.
    void decodeFile(const std::string& path, Completion done);
    void decodeFile(const std::string& path, const gfx::PictureTarget& target, Completion done);

    // Bytes on disk; any thread.
    std::uint64_t diskSize() const;
    // Where the bytes of an address are (or would be) stored.
    std::filesystem::path diskPathFor(const std::string& url) const;
    void clearDisk();
    // Main thread.
    void clearMemory();
    // Main thread: drops the address's picture from memory and disk, so that the next load
    // fetches it afresh (new bytes were put at an address that was seen before).
    void forget(const std::string& url);
    std::size_t memoryBytes() const { return memoryBytes_; }

private:
    struct Private {};

public:
    ImageLoader(Private, Options options);

    // Ends the loader's threads from the calling thread: nothing more is fetched, the HTTP client's
    // worker and then the decoding workers finish what they hold. The shared loader does this as the process
    // ends, so that no worker still runs (hashing, decoding) while the libraries are torn down.
    void stopWork();

private:
    class Workers;

    // The address as fetched and as the caches know it; empty when it is none to load.
    static std::string normalised(const std::string& url);
    // One picture asked for: the address (the disk's key), and the address with the target (the
    // memory's key and the loads waiting for it).
    struct Request {
        std::string key;
        std::string entry;
        gfx::PictureTarget target;
    };
    gfx::PictureRef decode(std::span<const std::uint8_t> bytes) const;
    void readFromDisk(const Request& request);
    void fetch(const Request& request);
    void decodeFetched(const Request& request, std::string bytes);
    // Main thread: hands the outcome to every load waiting for the address and target.
    void finish(const std::string& entry, gfx::PictureRef picture);
    void remember(const std::string& key, const gfx::PictureRef& picture);
    void postToMain(std::function<void(ImageLoader&)> task);

    Options options_;
    std::unique_ptr<ImageDiskCache> disk_;

    // Main thread only.
    struct Remembered {
        gfx::PictureRef picture;
        std::size_t bytes = 0;
        std::list<std::string>::iterator use;
    };
    std::unordered_map<std::string, Remembered> memory_;
    std::list<std::string> memoryUses_;  // most recent at the back
    std::size_t memoryBytes_ = 0;
    std::unordered_map<std::string, std::vector<Completion>> waiting_;

    std::function<bool(std::function<void()>)> toMain_;
    // The client goes before the workers it delivers to.
    std::unique_ptr<Workers> workers_;
    std::unique_ptr<HttpClient> client_;
    // Guards the client's sending against stopWork.
    std::mutex sendMutex_;
    bool stopped_ = false;
};

}  // namespace kits
