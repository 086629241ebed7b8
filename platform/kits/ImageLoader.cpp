#include "platform/kits/ImageLoader.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/kits/HttpClient.h"
#include "platform/kits/ImageDiskCache.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <span>
#include <utility>

namespace kits {

// Serial queues of their own; a task goes to the one with the fewest tasks waiting or under way,
// so that a slow decode on one does not hold up the tasks given after it while another is free.
class ImageLoader::Workers {
public:
    explicit Workers(int count) {
        for (int i = 0; i < count; ++i)
            workers_.push_back({std::make_unique<fnd::SerialQueue>("image loader " + std::to_string(i + 1)),
                                std::make_shared<std::atomic<int>>(0)});
    }

    // Any thread.
    void async(std::function<void()> task) {
        auto& worker = *std::min_element(workers_.begin(), workers_.end(), [](const Worker& a, const Worker& b) {
            return a.pending->load() < b.pending->load();
        });
        worker.pending->fetch_add(1);
        worker.queue->async([pending = worker.pending, task = std::move(task)] {
            struct Done {
                std::atomic<int>& pending;
                ~Done() { pending.fetch_sub(1); }
            } done{*pending};
            task();
        });
    }

private:
    struct Worker {
        std::unique_ptr<fnd::SerialQueue> queue;
        std::shared_ptr<std::atomic<int>> pending;
    };
    std::vector<Worker> workers_;
};

namespace {

// Pictures decoded at once. Each may hold up to 256 MB of pixels while it is decoded.
constexpr int kDecodeWorkers = 3;

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

// The shared loader stops its threads as the process ends, from the thread that ends it: were it
// only released, a task of its workers could hold the last reference and run on while the process's
// libraries are torn down.
struct SharedLoader {
    std::shared_ptr<ImageLoader> loader;
    ~SharedLoader() {
        if (loader) loader->stopWork();
    }
};

std::shared_ptr<ImageLoader>& sharedLoader() {
    static SharedLoader slot;
    return slot.loader;
}

std::span<const std::uint8_t> bytesOf(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// An address's picture for a target, as memory keeps it: the address alone without one. A normalised
// address holds no line break.
std::string entryKey(const std::string& key, const gfx::PictureTarget& target) {
    return target.isEmpty() ? key : key + '\n' + target.text();
}

std::size_t pixelBytes(const gfx::Picture& picture) {
    return static_cast<std::size_t>(picture.pixelWidth()) * static_cast<std::size_t>(picture.pixelHeight()) * 4;
}

}  // namespace

std::shared_ptr<ImageLoader> ImageLoader::create() { return create(Options{}); }

std::shared_ptr<ImageLoader> ImageLoader::create(Options options) {
    return std::make_shared<ImageLoader>(Private{}, std::move(options));
}

ImageLoader::ImageLoader(Private, Options options) : options_(std::move(options)) {
    if (options_.folder.empty()) options_.folder = fnd::Paths::caches() / "images";
    ImageDiskCache::Limits limits;
    limits.maxFileBytes = options_.maxPictureBytes;
    limits.maxTotalBytes = options_.maxDiskBytes;
    disk_ = std::make_unique<ImageDiskCache>(options_.folder, limits);
    // Made here, on the main thread: the workers must never be the first to ask for the main loop.
    toMain_ = fnd::RunLoop::main().poster();
    workers_ = std::make_unique<Workers>(kDecodeWorkers);
    HttpClient::Options http;
    http.connectTimeoutSeconds = options_.connectTimeoutSeconds;
    http.totalTimeoutSeconds = options_.totalTimeoutSeconds;
    http.maxBodyBytes = options_.maxPictureBytes;
    // Replies are decoded on the workers, off the main loop. The client is gone before the workers.
    http.deliver = [workers = workers_.get()](std::function<void()> task) { workers->async(std::move(task)); };
    client_ = std::make_unique<HttpClient>(std::move(http));
}

ImageLoader::~ImageLoader() = default;

std::shared_ptr<ImageLoader> ImageLoader::shared() {
    std::lock_guard lock(sharedMutex());
    auto& loader = sharedLoader();
    if (!loader) loader = create();
    return loader;
}

void ImageLoader::setShared(std::shared_ptr<ImageLoader> loader) {
    std::shared_ptr<ImageLoader> replaced;
    {
        std::lock_guard lock(sharedMutex());
        replaced = std::exchange(sharedLoader(), std::move(loader));
    }
    // Its threads end here rather than with its last reference, which a task of its own workers may
    // hold: workers left to finish by themselves could outlive the process's libraries.
    if (replaced) replaced->stopWork();
}

std::string ImageLoader::normalised(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return {};
    std::string out;
    const std::string escaped = HttpClient::escapeUrl(url);
    if (curl_url_set(parsed, CURLUPART_URL, escaped.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* whole = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_URL, &whole, 0) == CURLUE_OK) {
            const std::string s = scheme;
            if ((s == "http" || s == "https") && *host) out = whole;
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(whole);
    }
    curl_url_cleanup(parsed);
    return out;
}

void ImageLoader::load(const std::string& url, Completion done) { load(url, {}, std::move(done)); }

void ImageLoader::load(const std::string& url, const gfx::PictureTarget& target, Completion done) {
    if (!done) done = [](gfx::PictureRef) {};
    const std::string key = normalised(url);
    if (key.empty()) {
        toMain_([done = std::move(done)] { done(nullptr); });
        return;
    }
    const Request request{key, entryKey(key, target), target};
    if (auto it = memory_.find(request.entry); it != memory_.end()) {
        memoryUses_.splice(memoryUses_.end(), memoryUses_, it->second.use);
        done(it->second.picture);
        return;
    }
    if (!workers_) {  // stopped: the process is ending
        toMain_([done = std::move(done)] { done(nullptr); });
        return;
    }
    auto& waiting = waiting_[request.entry];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return;  // the first load's fetch answers this one too
    workers_->async([weak = weak_from_this(), request] {
        if (auto self = weak.lock()) self->readFromDisk(request);
    });
}

void ImageLoader::decodeFile(const std::string& path, Completion done) { decodeFile(path, {}, std::move(done)); }

void ImageLoader::decodeFile(const std::string& path, const gfx::PictureTarget& target, Completion done) {
    if (!done) return;
    if (!workers_) {
        toMain_([done = std::move(done)] { done(nullptr); });
        return;
    }
    workers_->async([weak = weak_from_this(), path, target, done = std::move(done)]() mutable {
        const auto self = weak.lock();
        if (!self) return;
        gfx::PictureRef picture;
        if (const auto read = fnd::readWholeFile(path); read.status == fnd::ReadStatus::ok)
            picture = target.scaled(self->decode(bytesOf(read.contents)));
        self->toMain_([done = std::move(done), picture = std::move(picture)] { done(picture); });
    });
}

gfx::PictureRef ImageLoader::decode(std::span<const std::uint8_t> bytes) const {
    return options_.decode ? options_.decode(bytes) : gfx::Picture::decode(bytes);
}

void ImageLoader::readFromDisk(const Request& request) {
    if (auto bytes = disk_->read(request.key)) {
        if (auto picture = decode(bytesOf(*bytes))) {
            picture = request.target.scaled(picture);
            postToMain([entry = request.entry, picture](ImageLoader& self) { self.finish(entry, picture); });
            return;
        }
        disk_->remove(request.key);  // damaged: fetch it again
    }
    fetch(request);
}

void ImageLoader::stopWork() {
    {
        std::lock_guard lock(sendMutex_);
        stopped_ = true;
    }
    client_.reset();
    workers_.reset();
}

void ImageLoader::fetch(const Request& request) {
    std::lock_guard lock(sendMutex_);
    if (stopped_) return;
    client_->send(HttpRequest::get(request.key, {}), [weak = weak_from_this(), request](HttpOutcome outcome) {
        auto self = weak.lock();
        if (!self) return;
        const std::string& key = request.key;
        if (outcome.error) {
            fnd::log("image loader: no picture from {}: {}", key, outcome.error->message);
        } else if (outcome.response->status < 200 || outcome.response->status > 299) {
            fnd::log("image loader: status {} from {}", outcome.response->status, key);
        } else {
            self->decodeFetched(request, std::move(outcome.response->body));
            return;
        }
        self->postToMain([entry = request.entry](ImageLoader& loader) { loader.finish(entry, nullptr); });
    });
}

void ImageLoader::decodeFetched(const Request& request, std::string bytes) {
    gfx::PictureRef picture = decode(bytesOf(bytes));
    if (picture) {
        disk_->write(request.key, bytes);
        picture = request.target.scaled(picture);
    } else {
        fnd::log("image loader: {} is neither PNG nor JPEG", request.key);
    }
    postToMain([entry = request.entry, picture](ImageLoader& self) { self.finish(entry, picture); });
}

void ImageLoader::postToMain(std::function<void(ImageLoader&)> task) {
    toMain_([weak = weak_from_this(), task = std::move(task)] {
        if (auto self = weak.lock()) task(*self);
    });
}

void ImageLoader::finish(const std::string& entry, gfx::PictureRef picture) {
    if (picture) remember(entry, picture);
    auto it = waiting_.find(entry);
    if (it == waiting_.end()) return;
    std::vector<Completion> completions = std::move(it->second);
    waiting_.erase(it);
    for (auto& done : completions) done(picture);
}

void ImageLoader::remember(const std::string& key, const gfx::PictureRef& picture) {
    const std::size_t bytes = pixelBytes(*picture);
    if (auto it = memory_.find(key); it != memory_.end()) {
        memoryBytes_ -= it->second.bytes;
        memoryUses_.erase(it->second.use);
        memory_.erase(it);
    }
    if (bytes > options_.maxMemoryBytes) return;
    memoryUses_.push_back(key);
    memory_[key] = {picture, bytes, std::prev(memoryUses_.end())};
    memoryBytes_ += bytes;
    while (memoryBytes_ > options_.maxMemoryBytes && !memoryUses_.empty()) {
        auto oldest = memory_.find(memoryUses_.front());
        memoryBytes_ -= oldest->second.bytes;
        memory_.erase(oldest);
        memoryUses_.pop_front();
    }
}

gfx::PictureRef ImageLoader::cachedPicture(const std::string& url) const {
    auto it = memory_.find(normalised(url));
    return it == memory_.end() ? nullptr : it->second.picture;
}

std::uint64_t ImageLoader::diskSize() const { return disk_->size(); }

std::filesystem::path ImageLoader::diskPathFor(const std::string& url) const { return disk_->pathFor(normalised(url)); }

void ImageLoader::clearDisk() { disk_->clear(); }

void ImageLoader::forget(const std::string& url) {
    const std::string key = normalised(url);
    if (key.empty()) return;
    // The address's picture for every target it was loaded for.
    for (auto it = memory_.begin(); it != memory_.end();) {
        if (it->first == key || it->first.starts_with(key + '\n')) {
            memoryBytes_ -= it->second.bytes;
            memoryUses_.erase(it->second.use);
            it = memory_.erase(it);
        } else {
            ++it;
        }
    }
    disk_->remove(key);
}

void ImageLoader::clearMemory() {
    memory_.clear();
    memoryUses_.clear();
    memoryBytes_ = 0;
}

}  // namespace kits
