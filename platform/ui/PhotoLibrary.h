#pragma once
// The user's pictures as the picker shows them: the PNG and JPEG files of one folder (not its
// sub-folders), newest first. By default the folder is $XDG_PICTURES_DIR (when it is absolute),
// else ~/Pictures. Files are told apart by their signature, whatever their names say.
//
// Pictures are decoded off the main loop, on the library's own queue, and handed back on the
// main loop; thumbnails are drawn there too, filling their square.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fnd {
class SerialQueue;
}

namespace ui {

struct PhotoAsset {
    std::filesystem::path path;
    std::filesystem::file_time_type modified;

    friend bool operator==(const PhotoAsset&, const PhotoAsset&) = default;
};

class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
public:
    static std::filesystem::path defaultFolder();
    // Made on the main thread.
    static std::shared_ptr<PhotoLibrary> create(std::filesystem::path folder = defaultFolder());
    ~PhotoLibrary();
    PhotoLibrary(const PhotoLibrary&) = delete;
    PhotoLibrary& operator=(const PhotoLibrary&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Read anew at each call; empty when the folder is missing or unreadable.
    std::vector<PhotoAsset> assets() const;

    // `done` runs once on the main loop, with nothing when the file is no picture (any more);
    // never when the library is gone by then.
    using Completion = std::function<void(gfx::PictureRef picture)>;
    void loadPicture(const PhotoAsset& asset, Completion done);
    // The picture scaled to fill a square of `side` points at the pixel scale, centred.
    void loadThumbnail(const PhotoAsset& asset, double side, double scale, Completion done);

    struct Private {};
    PhotoLibrary(Private, std::filesystem::path folder);

private:
    void run(std::function<gfx::PictureRef()> work, Completion done);

    std::filesystem::path folder_;
    std::function<bool(std::function<void()>)> toMain_;
    std::unique_ptr<fnd::SerialQueue> queue_;
};

}  // namespace ui
