/*
 * Writes a whole file by filling a temporary sibling, flushing it and renaming it over the target;
 * reads a regular file in one piece; and renames a damaged file out of the way under a unique
 * UTC-stamped name. writeFileAtomically keeps a fixed order: create, set mode, write, fsync,
 * close, optional hook, rename, then sync the folder so the rename itself lasts. Each failing step
 * removes the temporary file and logs one line. readWholeFile reports through ReadStatus why it
 * failed, so callers can tell a missing file from one they must leave alone.
 */
#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace fs = std::filesystem;

namespace fnd {
namespace {

// Loops because write may accept fewer bytes than asked. An interrupted call (EINTR) is retried;
// any other error returns false and leaves errno for the caller's log. Empty input returns true at
// once.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Flushes the folder's entry so the rename survives a crash. A failure to open or sync the folder
// is not reported, because the file's bytes were already synced before the rename.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const fs::path& target, std::string_view contents, const AtomicWriteOptions& options) {
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // The dot-prefixed temporary name sits in the target's own folder, so the rename stays within
    // one file system. For example, "data/a.json" gives "data/.a.json.tmp-XXXXXX", and mkostemp
    // replaces the six X's.
    std::string pattern = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp rewrites the template in place, so it needs a writable, NUL-terminated buffer of
    // its own.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fnd::log("could not write {}: {}", target.string(), std::strerror(errno));
        return false;
    }
    const fs::path temporary(name.data());
    // errno is captured first because close and unlink may change it. fd is set to -1 once closed,
    // so fail never closes it twice.
    auto fail = [&](const char* step) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        fnd::log("could not write {} ({}): {}", target.string(), step, std::strerror(err));
        return false;
    };

    // mkostemp gives 0600 already; fchmod makes the mode independent of that and of the umask.
    if (::fchmod(fd, options.mode) != 0) return fail("mode");
    if (!writeAll(fd, contents)) return fail("write");
    if (::fsync(fd) != 0) return fail("flush");
    // A failed close has still released the descriptor, so fd is cleared before fail runs.
    if (::close(fd) != 0) {
        fd = -1;
        return fail("close");
    }
    fd = -1;

    // The hook sees a complete, flushed and closed temporary file. If it throws, the file is
    // removed and the exception goes on without a log line or a false return.
    if (options.beforeRename) {
        try {
            options.beforeRename(temporary);
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
    }

    // Until this succeeds the target keeps its old contents; rename replaces it in one step.
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("rename");
    syncFolder(dir);
    return true;
}

ReadResult readWholeFile(const fs::path& file) {
    ReadResult result;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as missing. Every other open error, such as no permission or no
        // descriptor left, is failed.
        result.status = errno == ENOENT ? ReadStatus::missing : ReadStatus::failed;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat st {};
    // A failing fstat is reported as notRegularFile too, like a directory or a device in the
    // file's place.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::notRegularFile;
        result.error = "not a regular file";
        ::close(fd);
        return result;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read error returns with status still at its default, failed, while contents may
        // already hold the bytes read before it.
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.status = ReadStatus::ok;
    return result;
}

std::optional<fs::path> setFileAside(const fs::path& file) {
    // The stamp is UTC to the second, so names sort by the time they were set aside.
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string base = file.string() + ".damaged-" + stamp;

    // Two damaged files in the same second must not overwrite each other.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Attempt 0 uses the bare name; later attempts add "-1" through "-99".
        fs::path aside = attempt == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        int rc = ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        // EINVAL or ENOSYS means RENAME_NOREPLACE is not supported here. symlink_status makes even
        // a dangling link at the name count as taken.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without no-replace renames: check first, then rename.
            std::error_code ec;
            if (fs::exists(fs::symlink_status(aside, ec))) continue;
            rc = ::rename(file.c_str(), aside.c_str());
        }
        if (rc == 0) return aside;
        // EEXIST means the name is taken, so the next suffix is tried.
        if (errno == EEXIST) continue;
        fnd::log("could not set {} aside: {}", file.string(), std::strerror(errno));
        return std::nullopt;
    }
    // Once all 100 names are taken, it gives up without a log line.
    return std::nullopt;
}

}  // namespace fnd
