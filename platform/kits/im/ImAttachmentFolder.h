#pragma once
// The private folder (0700) of one messaging user's attachments. The kit names every file in it
// itself: 32 random hexadecimal digits and an extension of its own list. A name or path that comes
// from elsewhere (a message, the store) is turned into a path only when it is such a name, so
// nothing outside can steer a write or a read to another place.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kits {

class ImAttachmentFolder {
public:
    explicit ImAttachmentFolder(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    // Creates the folder (and its parents) with mode 0700; false when it cannot.
    bool create() const;

    // A new path for a file of the kind the extension names ("jpg", "png", "amr", "mp4"; anything
    // else becomes "bin"). Nothing is created.
    std::string newFilePath(std::string_view extension) const;
    // The path of a kit-made name; empty for any other name.
    std::string pathOfName(std::string_view name) const;
    // The name of a kit-made path inside this folder; empty for any other path.
    std::string nameOfPath(std::string_view path) const;

    // Writes the bytes to a kit-made path of this folder with mode 0600 (through a temporary file,
    // so a reader never sees half a file). False for any other path or a failed write.
    bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes) const;
    // Copies a file of the device (a recording, an exported movie) in under a new name; the new
    // path, or empty when the source cannot be read.
    std::string copyIn(const std::string& sourcePath, std::string_view extension) const;

    static bool isKitFileName(std::string_view name);

private:
    std::filesystem::path folder_;
};

}  // namespace kits
