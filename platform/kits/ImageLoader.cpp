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

void ImageLoader::load(const std::string& url, Completion done) {
    if (!done) done = [](gfx::PictureRef) {};
    const std::string key = normalised(url);
    if (key.empty()) {
        toMain_([done = std::move(done)] { done(nullptr); });
        return;
    }
    if (auto it = memory_.find(key); it != memory_.end()) {
        memoryUses_.splice(memoryUses_.end(), memoryUses_, it->second.use);
        done(it->second.picture);
        return;
    }
    if (!workers_) {  // stopped: the process is ending
        toMain_([done = std::move(done)] { done(nullptr); });
        return;
    }
    auto& waiting = waiting_[key];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return;  // the first load's fetch answers this one too
    workers_->async([weak = weak_from_this(), key] {
        if (auto self = weak.lock()) self->readFromDisk(key);
    });
}

void ImageLoader::decodeFile(const std::string& path, Completion done) {
    if (!done) return;
    if (!workers_) {
        toMain_([done = std::move(done)] { done(nullptr); });
        return;
    }
    workers_->async([weak = weak_from_this(), path, done = std::move(done)]() mutable {
        const auto self = weak.lock();
        if (!self) return;
        gfx::PictureRef picture;
        if (const auto read = fnd::readWholeFile(path); read.status == fnd::ReadStatus::ok)
            picture = self->decode(bytesOf(read.contents));
        self->toMain_([done = std::move(done), picture = std::move(picture)] { done(picture); });
    });
}

gfx::PictureRef ImageLoader::decode(std::span<const std::uint8_t> bytes) const {
    return options_.decode ? options_.decode(bytes) : gfx::Picture::decode(bytes);
}

void ImageLoader::readFromDisk(const std::string& key) {
    if (auto bytes = disk_->read(key)) {
        if (auto picture = decode(bytesOf(*bytes))) {
            postToMain([key, picture](ImageLoader& self) { self.finish(key, picture); });
            return;
        }
        disk_->remove(key);  // damaged: fetch it again
    }
    fetch(key);
}

void ImageLoader::stopWork() {
    {
        std::lock_guard lock(sendMutex_);
        stopped_ = true;
    }
    client_.reset();
    workers_.reset();
}

void ImageLoader::fetch(const std::string& key) {
    std::lock_guard lock(sendMutex_);
    if (stopped_) return;
    client_->send(HttpRequest::get(key, {}), [weak = weak_from_this(), key](HttpOutcome outcome) {
        auto self = weak.lock();
        if (!self) return;
        if (outcome.error) {
            fnd::log("image loader: no picture from {}: {}", key, outcome.error->message);
        } else if (outcome.response->status < 200 || outcome.response->status > 299) {
            fnd::log("image loader: status {} from {}", outcome.response->status, key);
        } else {
            self->decodeFetched(key, std::move(outcome.response->body));
            return;
        }
        self->postToMain([key](ImageLoader& loader) { loader.finish(key, nullptr); });
    });
}

void ImageLoader::decodeFetched(const std::string& key, std::string bytes) {
    gfx::PictureRef picture = decode(bytesOf(bytes));
    if (picture) {
        disk_->write(key, bytes);
    } else {
        fnd::log("image loader: {} is neither PNG nor JPEG", key);
    }
    postToMain([key, picture](ImageLoader& self) { self.finish(key, picture); });
}

void ImageLoader::postToMain(std::function<void(ImageLoader&)> task) {
    toMain_([weak = weak_from_this(), task = std::move(task)] {
        if (auto self = weak.lock()) task(*self);
    });
}

void ImageLoader::finish(const std::string& key, gfx::PictureRef picture) {
    if (picture) remember(key, picture);
    auto it = waiting_.find(key);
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
    if (auto it = memory_.find(key); it != memory_.end()) {
        memoryBytes_ -= it->second.bytes;
        memoryUses_.erase(it->second.use);
        memory_.erase(it);
    }
    disk_->remove(key);
}

void ImageLoader::clearMemory() {
    memory_.clear();
    memoryUses_.clear();
    memoryBytes_ = 0;
}

}  // namespace kits
