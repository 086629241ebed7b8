/*
 * Lists the picture files of one folder and decodes them on a serial background queue, handing
 * each result back on the main run loop. assets() scans the folder synchronously at each call,
 * keeps regular files whose leading bytes match a PNG or JPEG signature, and sorts them newest
 * first. loadPicture and loadThumbnail both hand their decoding to run(), which holds the library
 * only weakly, so queued work is skipped and completions are dropped once the library is gone.
 */
#include "platform/ui/PhotoLibrary.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace ui {
namespace {

// PNG or JPEG by the first bytes of the file.
bool hasPictureSignature(const fs::path& path) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char jpeg[3] = {0xff, 0xd8, 0xff};
    unsigned char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    // head starts zeroed and a short read still reports its byte count; fewer than 3 bytes cannot
    // match either signature.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) && in.gcount() < 3) return false;
    const auto got = static_cast<std::size_t>(in.gcount());
    // The PNG check needs all 8 bytes, the JPEG check only the first 3.
    return (got >= 8 && std::memcmp(head, png, 8) == 0) || std::memcmp(head, jpeg, 3) == 0;
}

}  // namespace

fs::path PhotoLibrary::defaultFolder() {
    const char* configured = std::getenv("XDG_PICTURES_DIR");
    // An unset, empty or relative value falls back to the Pictures folder under the home folder.
    if (configured && *configured && fs::path(configured).is_absolute()) return fs::path(configured);
    return fnd::Paths::home() / "Pictures";
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::create(fs::path folder) {
    return std::make_shared<PhotoLibrary>(Private{}, std::move(folder));
}

PhotoLibrary::PhotoLibrary(Private, fs::path folder)
    : folder_(std::move(folder)),
      toMain_(fnd::RunLoop::main().poster()),
      queue_(std::make_unique<fnd::SerialQueue>("photo library")) {}

PhotoLibrary::~PhotoLibrary() = default;

std::vector<PhotoAsset> PhotoLibrary::assets() const {
    std::vector<PhotoAsset> found;
    std::error_code ec;
    // Errors stop the scan instead of throwing, so an unreadable folder yields only what was found
    // before the error.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        // A per-file error skips just that file.
        if (!it->is_regular_file(fileError) || !hasPictureSignature(it->path())) continue;
        const auto modified = it->last_write_time(fileError);
        if (fileError) continue;
        found.push_back({it->path(), modified});
    }
    // Newest first; equal times fall back to the file name, so the order is the same from call to
    // call.
    std::sort(found.begin(), found.end(), [](const PhotoAsset& a, const PhotoAsset& b) {
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.path.filename() < b.path.filename();
    });
    return found;
}

void PhotoLibrary::run(std::function<gfx::PictureRef()> work, Completion done) {
    std::weak_ptr<PhotoLibrary> weak = weak_from_this();
    // self keeps the library alive only while work() runs on the queue.
    queue_->async([weak, work = std::move(work), done = std::move(done)]() mutable {
        auto self = weak.lock();
        if (!self) return;
        gfx::PictureRef picture = work();
        // The completion is posted to the main loop and checks the library again there, so done is
        // not called if the library went away during decoding.
        self->toMain_([weak, picture, done = std::move(done)] {
            if (weak.lock() && done) done(picture);
        });
    });
}

void PhotoLibrary::loadPicture(const PhotoAsset& asset, Completion done) {
    run([path = asset.path] { return gfx::Picture::fromFile(path.string()); }, std::move(done));
}

void PhotoLibrary::loadThumbnail(const PhotoAsset& asset, double side, double scale, Completion done) {
    run(
        [path = asset.path, side, scale]() -> gfx::PictureRef {
            auto picture = gfx::Picture::fromFile(path.string());
            // A file that does not decode, or a side that is not positive (NaN included), gives a
            // null picture.
            if (!picture || !(side > 0)) return nullptr;
            return gfx::Picture::draw({side, side}, scale, [&](gfx::Painter& painter) {
                painter.drawPicture(*picture, {0, 0, side, side}, gfx::ContentMode::aspectFill);
            });
        },
        std::move(done));
}

}  // namespace ui
