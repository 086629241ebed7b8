#pragma once
// Whole-file writes that a reader, or the next start after a crash, sees either completely or not
// at all: the bytes go to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is then renamed over the target.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

struct AtomicWriteOptions {
    mode_t mode = 0600;
    // Runs after the temporary file is complete and before the rename. Tests use it to stand for
    // a crash at the worst moment (it may throw; the temporary file is then removed and the
    // exception goes on to the caller).
    std::function<void(const std::filesystem::path& temporary)> beforeRename;
};

// Returns false, with one log line, when the file could not be written; the previous file is then
// unchanged.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         const AtomicWriteOptions& options = {});

// `failed` is a passing condition (no permission, no file descriptor left, an I/O error): the file
// may be fine, so callers must neither set it aside nor write over it. `notRegularFile` means
// something else stands where the file should be.
enum class ReadStatus { ok, missing, notRegularFile, failed };

struct ReadResult {
    ReadStatus status = ReadStatus::failed;
    std::string contents;
    std::string error;  // why it failed, for the log
};

ReadResult readWholeFile(const std::filesystem::path& file);

// Renames a damaged file to "<name>.damaged-<UTC time>" beside it so that nothing is lost and the
// program can start afresh. Returns the new path, or nothing when the rename failed.
std::optional<std::filesystem::path> setFileAside(const std::filesystem::path& file);

}  // namespace fnd
