#include "platform/gfx/Assets.h"

#include "platform/foundation/Log.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#ifndef ZITONG_ASSET_DIR
#define ZITONG_ASSET_DIR "assets"
#endif

namespace gfx {

namespace {

struct Registry {
    std::mutex mutex;
    std::string directory;  // empty: the default
    std::map<std::string, PictureRef, std::less<>> cache;  // nullptr for names known to be missing
    std::size_t missing = 0;                                // nullptr entries in the cache
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string defaultDirectory() {
    if (const char* env = std::getenv("ZITONG_ASSETS"); env && *env) return env;
    return ZITONG_ASSET_DIR;
}

// Asset names come from code and data alike; a name never leaves the assets folder.
bool isSafeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.front() != '.' && name.find('\0') == std::string_view::npos;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

double scaleOfFileStem(std::string_view stem) {
    if (endsWith(stem, "@3x")) return 3;
    if (endsWith(stem, "@2x")) return 2;
    return 1;
}

PictureRef load(const std::filesystem::path& dir, std::string_view name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto tryFile = [&](const std::string& file) -> PictureRef {
        fs::path path = dir / fs::u8path(file);
        if (!fs::is_regular_file(path, ec)) return nullptr;
        std::string_view stem(file);
        stem = stem.substr(0, stem.rfind('.'));
        return Picture::fromFile(path.string(), scaleOfFileStem(stem));
    };
    // A name that already carries its extension names one file.
    if (endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return tryFile(std::string(name));
    std::string base(name);
    for (const char* suffix : {"@2x.png", ".png", "@3x.png", ".jpg"}) {
        if (auto picture = tryFile(base + suffix)) return picture;
    }
    return nullptr;
}

}  // namespace

PictureRef Assets::named(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.cache.find(name); it != r.cache.end()) return it->second;
    // Names may come from the gateway (a bank code): escaped in the log, so that one cannot forge
    // lines, and a refused one is not remembered, so that they cannot grow the cache.
    if (!isSafeName(name)) {
        fnd::log("gfx: no picture named {:?}", name);
        return nullptr;
    }
    PictureRef picture = load(r.directory.empty() ? defaultDirectory() : r.directory, name);
    if (!picture) {
        fnd::log("gfx: no picture named {:?}", name);
        // A safe name may still be a bank code from the gateway: only so many are remembered.
        if (r.missing >= kMissingNamesRemembered) return nullptr;
        ++r.missing;
    }
    r.cache.emplace(std::string(name), picture);
    return picture;
}

std::string Assets::directory() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.directory.empty() ? defaultDirectory() : r.directory;
}

void Assets::setDirectory(const std::string& path) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.directory = path;
    r.cache.clear();
    r.missing = 0;
}

void Assets::clearCache() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.cache.clear();
    r.missing = 0;
}

}  // namespace gfx
