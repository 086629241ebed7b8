// The picture picker over a folder of generated photographs: the grid, and the square crop of
// one picture.
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Painter.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CropView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace shell::shots {
namespace {

namespace fs = std::filesystem;

// A folder of pictures that goes with the shot.
struct PictureFolder {
    // Stays empty if mkdtemp fails, and then the destructor removes nothing.
    fs::path path;
    PictureFolder() {
        // mkdtemp overwrites the XXXXXX in place, hence the writable copy of the pattern.
        std::string pattern = (fnd::Paths::temp() / "zitong-shot-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~PictureFolder() {
        std::error_code ignored;
        // The error code form is used so that a failed removal never throws out of the destructor.
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

// A landscape of sky, sun, hills and a house, its colours turned by `n`.
gfx::PictureRef photo(int n) {
    // Every fourth picture (n = 3, 7, 11 …) is portrait 480x640 and the rest landscape 640x480, so
    // the grid and the crop both get each shape.
    const bool tall = n % 4 == 3;
    const gfx::Size size = tall ? gfx::Size{480, 640} : gfx::Size{640, 480};
    const double w = size.width, h = size.height;
    return gfx::Picture::draw(size, 1, [&](gfx::Painter& p) {
        // The hue shift is in 0 to 119: n = 3 gives 111 and n = 4 gives 148 % 120 = 28.
        const int hue = (n * 37) % 120;
        for (int band = 0; band < 12; ++band) {
            // The sky fills the top 60% in twelve bands, each one point taller than its share so
            // rounding leaves no gaps between them.
            p.fillRect({0, h * 0.6 * band / 12, w, h * 0.6 / 12 + 1},
                       gfx::Color::rgb(60 + band * 12 + hue / 3, 120 + band * 8, 200 + band * 4 - hue / 4));
        }
        p.fillEllipse({w * (0.15 + 0.06 * (n % 5)), h * 0.1, w * 0.18, w * 0.18}, gfx::Color::rgb(255, 214, 90));
        p.fillRect({0, h * 0.6, w, h * 0.4}, gfx::Color::rgb(70 + hue, 150, 70));
        p.fillEllipse({-w * 0.2, h * 0.45, w * 0.8, h * 0.4}, gfx::Color::rgb(50 + hue, 120, 60));
        p.fillEllipse({w * 0.4, h * 0.5, w * 0.9, h * 0.35}, gfx::Color::rgb(40 + hue, 105, 55));
        // The house moves sideways with n % 3, and the sun with n % 5, so neighbouring pictures
        // differ in more than colour.
        const double hx = w * (0.3 + 0.05 * (n % 3)), hy = h * 0.52;
        p.fillRect({hx, hy, w * 0.28, h * 0.2}, gfx::Color::rgb(235, 225, 205));
        p.fillRect({hx - w * 0.02, hy - h * 0.06, w * 0.32, h * 0.07}, gfx::Color::rgb(170, 60 + hue, 50));
        p.fillRect({hx + w * 0.11, hy + h * 0.1, w * 0.06, h * 0.1}, gfx::Color::rgb(110, 80, 60));
        p.fillRect({hx + w * 0.03, hy + h * 0.04, w * 0.05, h * 0.05}, gfx::Color::rgb(150, 200, 235));
    });
}

std::shared_ptr<PictureFolder> folderOfPhotos(int count) {
    auto folder = std::make_shared<PictureFolder>();
    const auto now = fs::file_time_type::clock::now();
    for (int n = 0; n < count; ++n) {
        // Every third file (n = 0, 3, 6 …) is PNG and the rest JPEG at quality 0.85, so both
        // formats are read.
        const bool asPNG = n % 3 == 0;
        const auto bytes = asPNG ? photo(n)->encodePNG() : photo(n)->encodeJPEG(0.85);
        const fs::path file = folder->path / ("IMG_" + std::to_string(1000 + n) + (asPNG ? ".png" : ".jpg"));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // File n is dated n minutes before now, so IMG_1000 is the newest and the dates never tie.
        fs::last_write_time(file, now - std::chrono::minutes(n));
    }
    return folder;
}

// Presents the picker over a plain screen and waits for the thumbnails in view.
std::shared_ptr<ui::ImagePickerController> presentPicker(Headless& h, const fs::path& folder, bool editing) {
    auto root = std::make_shared<ui::ViewController>();
    ui::setRootViewController(*h.window(), root);
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setLibrary(ui::PhotoLibrary::create(folder));
    picker->setAllowsEditing(editing);
    root->presentViewController(picker, false);
    h.runUntilIdle();
    h.window()->layoutIfNeeded();
    auto grid = h.find<ui::CollectionView>();
    // Waits, for at most 20, until every visible cell has an image view with a picture loaded; a
    // cell with no image view or no picture yet keeps it waiting.
    fnd::RunLoop::main().runUntil(
        [&] {
            for (const auto& cell : grid->visibleCells()) {
                auto image = h.find<ui::ImageView>([&](ui::ImageView& v) { return v.isDescendantOfView(cell.get()); });
                if (!image || !image->picture()) return false;
            }
            return true;
        },
        20);
    return picker;
}

std::shared_ptr<void> buildGrid(Headless& h) {
    // 22 photos, more than one screen of thumbnails.
    auto folder = folderOfPhotos(22);
    presentPicker(h, folder->path, false);
    return folder;
}

std::shared_ptr<void> buildCrop(Headless& h) {
    auto folder = folderOfPhotos(6);
    auto picker = presentPicker(h, folder->path, true);
    auto grid = h.find<ui::CollectionView>();
    // Item 2 of section 0 is tapped only if the grid has a cell for it.
    if (auto cell = grid->cellForItemAtIndexPath({0, 2})) h.tap(*cell);
    // The picker's stack growing past one controller means the crop screen has been pushed.
    fnd::RunLoop::main().runUntil([&] { return picker->viewControllers().size() > 1; }, 20);
    // One more second, for the push to finish.
    h.advance(1);
    // Moves the picture 60 to the left inside the crop, so the shot shows a crop that has been
    // dragged.
    if (auto crop = h.find<ui::CropView>()) crop->movePicture({-60, 0});
    return folder;
}

// The folder is handed back as a shared_ptr<void>, so whatever keeps that result keeps the photos
// on disk; the folder's destructor deletes them.
[[maybe_unused]] const bool grid = addHolding("imagePicker", buildGrid);
[[maybe_unused]] const bool crop = addHolding("imagePickerCrop", buildCrop);

}  // namespace
}  // namespace shell::shots
