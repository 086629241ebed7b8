/*
 * Loads the five libav libraries with dlopen on first need, in dependency order, and looks up
 * their functions by name. loaded() runs the loading once through a once_flag, and the atomics
 * `tried` and `missing` let other threads read the outcome without joining the load.
 * loadMediaInBackground starts the load on a serial queue, and mediaAvailable reports a failed
 * load without aborting. resolve aborts the process when a library or function is missing. A test
 * can take the once_flag first so that the libraries count as missing.
 */
#include "platform/kits/media/LibavLoader.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SerialQueue.h"

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

namespace kits {
namespace libav {
namespace {

constexpr std::size_t kLibraries = 5;

// The files of the versions the program was built against, in the order they depend on each other.
constexpr std::array<const char*, kLibraries> kFiles = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
};

struct Loaded {
    std::once_flag once;
    std::array<void*, kLibraries> handles{};
    std::string failure;  // empty when every library is loaded
    // Set once the load has ended, so that they can be read without taking part in it.
    std::atomic<bool> missing{false};
    std::atomic<bool> tried{false};
    std::thread::id thread;  // written before `tried`
};

void ended(Loaded& libraries) {
    libraries.thread = std::this_thread::get_id();
    // The thread id and `missing` are written before `tried` is stored, so a reader that sees
    // `tried` set also sees them.
    libraries.missing.store(!libraries.failure.empty());
    libraries.tried.store(true);
}

Loaded& state() {
    static Loaded instance;
    return instance;
}

Loaded& loaded() {
    Loaded& libraries = state();
    std::call_once(libraries.once, [&libraries] {
        for (std::size_t i = 0; i < kLibraries; ++i) {
            // RTLD_NOW resolves every symbol at load time, so a library that cannot be linked
            // fails here rather than at a later call.
            libraries.handles[i] = dlopen(kFiles[i], RTLD_NOW | RTLD_LOCAL);
            if (!libraries.handles[i]) {
                const char* reason = dlerror();
                libraries.failure = std::string("cannot load ") + kFiles[i] + ": " + (reason ? reason : "unknown error");
                fnd::log("media: {}", libraries.failure);
                // Loading stops at the first failure, and the handles after it stay null.
                break;
            }
        }
        ended(libraries);
    });
    return libraries;
}

}  // namespace

void* resolve(Library library, const char* name) {
    Loaded& libraries = loaded();
    if (!libraries.failure.empty()) {
        fnd::log("media: {} is needed but {}", name, libraries.failure);
        std::abort();
    }
    // The Library value is the index into both handles and kFiles.
    const auto index = static_cast<std::size_t>(library);
    // Clears any earlier error before the lookup.
    dlerror();
    void* function = dlsym(libraries.handles[index], name);
    if (!function) {
        fnd::log("media: {} has no function {}", kFiles[index], name);
        std::abort();
    }
    return function;
}

}  // namespace libav

bool mediaAvailable() { return libav::loaded().failure.empty(); }

void loadMediaInBackground() {
    // This only skips queueing once the load has ended. A call during the load still queues a
    // task, which waits in call_once and then does nothing.
    if (libav::state().tried.load()) return;
    static fnd::SerialQueue loader("media libraries");
    loader.async([] { mediaAvailable(); });
}

bool mediaKnownMissing() { return libav::state().missing.load(); }

// Reports the thread that ended the load, and nothing before it has ended.
std::optional<std::thread::id> mediaLoadThreadForTesting() {
    const libav::Loaded& libraries = libav::state();
    if (!libraries.tried.load()) return std::nullopt;
    return libraries.thread;
}

bool treatMediaAsMissingForTesting() {
    libav::Loaded& libraries = libav::state();
    bool applied = false;
    // This takes effect only if no load has begun. If one already ran, the lambda is skipped and
    // false is returned; if one is running, call_once waits for it first.
    std::call_once(libraries.once, [&] {
        libraries.failure = std::string("cannot load ") + libav::kFiles[0] + ": missing for a test";
        libav::ended(libraries);
        applied = true;
    });
    return applied;
}

}  // namespace kits
