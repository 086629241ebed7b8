/*
 * Resolves the user's home, data, cache, config and temp folders, preferring a test root, then an
 * absolute environment value, then the password database or a fixed fallback. The three program
 * folders pass through ensureFolder, which creates missing parts of the path with mode 0700 and
 * tightens the program's own folder to 0700. The test root sits behind a mutex and is copied out
 * on each read.
 */
#include "platform/foundation/Paths.h"

#include "platform/foundation/Log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace fnd {
namespace {

constexpr const char* kAppFolder = "zitong";

std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}

std::optional<fs::path>& rootOverride() {
    static std::optional<fs::path> root;
    return root;
}

std::optional<fs::path> testRoot() {
    std::lock_guard lock(rootMutex());
    return rootOverride();
}

std::optional<fs::path> absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset; a relative one, such as XDG_DATA_HOME=data, is rejected so
    // the caller falls back under home.
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

fs::path passwdHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when there is no fixed limit; a 16384-byte buffer is used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return fs::path(found->pw_dir);
    }
    // Reached when the lookup fails or the entry has no home folder.
    return fs::path("/");
}

// Creates every missing folder of the path with mode 0700 and makes the last one 0700 when
// `own` (the program's folder, which may hold secrets). Folders that exist already are left as
// they are, except the program's own one.
fs::path ensureFolder(const fs::path& dir, bool own) {
    std::error_code ec;
    fs::path partial;
    for (const auto& part : dir) {
        partial /= part;
        // Only the missing tail is created: for a home whose .local/share exists, only the zitong
        // folder is made.
        if (fs::is_directory(partial, ec)) continue;
        // EEXIST is tolerated because the folder may appear between the check and mkdir.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            fnd::log("could not create the folder {}: {}", partial.string(), std::strerror(errno));
            // The path is still returned; callers meet the failure when they use it.
            return dir;
        }
    }
    if (own) {
        struct stat st {};
        // The mask includes the setuid, setgid and sticky bits, so a folder of mode 2700 is also
        // reset to 0700.
        if (::stat(dir.c_str(), &st) == 0 && (st.st_mode & 07777) != 0700) {
            if (::chmod(dir.c_str(), 0700) != 0) {
                fnd::log("could not restrict the folder {}: {}", dir.string(), std::strerror(errno));
            }
        }
    }
    return dir;
}

fs::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
    // Under a test root the variable is not read: documents() becomes <root>/.local/share/zitong.
    if (auto root = testRoot()) return ensureFolder(*root / fallbackUnderHome / kAppFolder, true);
    fs::path base;
    if (auto fromEnv = absoluteEnv(variable)) {
        base = *fromEnv;
    } else {
        base = Paths::home() / fallbackUnderHome;
    }
    return ensureFolder(base / kAppFolder, true);
}

}  // namespace

fs::path Paths::home() {
    if (auto root = testRoot()) return *root;
    if (auto fromEnv = absoluteEnv("HOME")) return *fromEnv;
    return passwdHome();
}

fs::path Paths::documents() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

fs::path Paths::caches() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

fs::path Paths::config() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

fs::path Paths::temp() {
    // Only the test folder is created here; a real TMPDIR or /tmp is returned as it stands.
    if (auto root = testRoot()) return ensureFolder(*root / "tmp", false);
    if (auto fromEnv = absoluteEnv("TMPDIR")) return *fromEnv;
    return fs::path("/tmp");
}

void Paths::setRootForTesting(std::optional<fs::path> root) {
    std::lock_guard lock(rootMutex());
    rootOverride() = std::move(root);
}

}  // namespace fnd
