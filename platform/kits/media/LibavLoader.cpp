#include "platform/kits/media/LibavLoader.h"

#include "platform/foundation/Log.h"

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
};

Loaded& state() {
    static Loaded instance;
    return instance;
}

Loaded& loaded() {
    Loaded& libraries = state();
    std::call_once(libraries.once, [&libraries] {
        for (std::size_t i = 0; i < kLibraries; ++i) {
            libraries.handles[i] = dlopen(kFiles[i], RTLD_NOW | RTLD_LOCAL);
            if (!libraries.handles[i]) {
                const char* reason = dlerror();
                libraries.failure = std::string("cannot load ") + kFiles[i] + ": " + (reason ? reason : "unknown error");
                fnd::log("media: {}", libraries.failure);
                return;
            }
        }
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
    const auto index = static_cast<std::size_t>(library);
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

bool treatMediaAsMissingForTesting() {
    libav::Loaded& libraries = libav::state();
    bool applied = false;
    std::call_once(libraries.once, [&] {
        libraries.failure = std::string("cannot load ") + libav::kFiles[0] + ": missing for a test";
        applied = true;
    });
    return applied;
}

}  // namespace kits
