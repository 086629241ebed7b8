/*
 * Every file of the folder carries a name the kit made: 32 lowercase hexadecimal digits, a dot and
 * one extension of kExtensions. newFilePath makes such names, while pathOfName and nameOfPath turn
 * an outside name or path back only when it has that shape (nameOfPath also wants this folder as
 * its parent). writeFile takes only such a path and writes it as a ".part" file that is synced and
 * then renamed into place. copyIn reads a whole source file and passes it through newFilePath and
 * writeFile.
 */
#include "platform/kits/im/ImAttachmentFolder.h"

#include "platform/foundation/Hex.h"
#include "platform/foundation/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace kits {

namespace {

// The one list both for naming and for checking names; "bin" is in it as well as being the
// fallback, so any extension given to newFilePath yields a name isKitFileName accepts.
constexpr std::array<std::string_view, 5> kExtensions = {"jpg", "png", "amr", "mp4", "bin"};
// Sixteen random bytes, two hexadecimal digits each.
constexpr std::size_t kHexDigits = 32;

std::string_view knownExtension(std::string_view extension) {
    for (auto known : kExtensions)
        if (known == extension) return known;
    return "bin";
}

std::string randomHex() {
    // A failed random source becomes an empty vector, which the branch below fills instead.
    std::vector<std::uint8_t> bytes = fnd::Hex::randomBytes(kHexDigits / 2).value_or(std::vector<std::uint8_t>{});
    if (bytes.empty()) {
        // Never expected; the counter still keeps names apart within this run.
        static std::uint64_t counter = 0;
        const auto value = ++counter;
        bytes.resize(kHexDigits / 2);
        // The counter's eight bytes, lowest first, fill the sixteen bytes twice over: for value 1,
        // bytes 0 and 8 are 1 and all others 0.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * (i % 8)));
    }
    return fnd::Hex::encode(bytes.data(), bytes.size());
}

}  // namespace

ImAttachmentFolder::ImAttachmentFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool ImAttachmentFolder::create() const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The error of create_directories is ignored; only whether a directory now stands there
    // counts, so an existing folder passes. The mode is set on this folder only, not on parents
    // made with it.
    if (!std::filesystem::is_directory(folder_)) return false;
    return ::chmod(folder_.c_str(), 0700) == 0;
}

bool ImAttachmentFolder::isKitFileName(std::string_view name) {
    // At least 34 characters: 32 digits, the dot and one character of extension.
    if (name.size() < kHexDigits + 2 || name[kHexDigits] != '.') return false;
    for (std::size_t i = 0; i < kHexDigits; ++i) {
        const char c = name[i];
        // Uppercase digits are refused.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    // Everything after the dot must equal a listed extension, so a leftover "….jpg.part" temporary
    // is never taken for a kit name.
    const auto extension = name.substr(kHexDigits + 1);
    for (auto known : kExtensions)
        if (known == extension) return true;
    return false;
}

std::string ImAttachmentFolder::newFilePath(std::string_view extension) const {
    return (folder_ / (randomHex() + "." + std::string(knownExtension(extension)))).string();
}

std::string ImAttachmentFolder::pathOfName(std::string_view name) const {
    if (!isKitFileName(name)) return {};
    // The name is a bare kit name with no separator, so the joined path stays directly in folder_.
    return (folder_ / std::string(name)).string();
}

std::string ImAttachmentFolder::nameOfPath(std::string_view path) const {
    const std::filesystem::path given(path);
    const auto name = given.filename().string();
    // The parent is compared lexically, with no resolving of relative parts or links, so only a
    // path spelled from folder_ itself passes.
    if (!isKitFileName(name) || given.parent_path() != folder_) return {};
    return name;
}

bool ImAttachmentFolder::writeFile(const std::string& path, std::span<const std::uint8_t> bytes) const {
    // Only a kit name directly in this folder; anything else is refused before a file is opened.
    if (nameOfPath(path).empty()) return false;
    const std::string temporary = path + ".part";
    // O_NOFOLLOW refuses a link placed at the temporary name; O_TRUNC drops what a failed earlier
    // write left; 0600 applies when the file is created.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        fnd::log("attachment could not be written");
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // An error or a zero-byte write ends the loop short, which makes ok false below.
        if (n <= 0) break;
        written += std::size_t(n);
    }
    // The data is synced before the rename, so the file that appears under the final name already
    // has its bytes on disk.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    // The rename replaces any file at path in one step; on any failure the temporary is removed
    // and the final path left as it was.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        fnd::log("attachment could not be written");
        return false;
    }
    return true;
}

std::string ImAttachmentFolder::copyIn(const std::string& sourcePath, std::string_view extension) const {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) return {};
    // The whole source is held in memory; an empty source gives an empty attachment.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto path = newFilePath(extension);
    // Empty as well when the write fails, not only when the source cannot be opened.
    return writeFile(path, bytes) ? path : std::string();
}

}  // namespace kits
