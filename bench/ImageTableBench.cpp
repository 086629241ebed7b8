// Scrolling a table of pictures from the network once they are in memory: 15 rows, each with a
// 750x400 JPEG shown through an image view's address and the image loader's memory cache, moved
// through one screen's height at 375x667 @2. Reports the median time of a frame (layout, the rows
// that come into view asking the loader again, and drawing into a reused canvas).
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/kits/ImageLoader.h"
#include "platform/shell/Headless.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 15;
// Rows are 240 high: the 200-high picture, then the title at y 208 with height 24, which ends at
// 232 and leaves 8 below it.
constexpr double kRowHeight = 240;  // the picture at 375 x 200, and a title under it
// The offset moves in steps of one thirtieth of the screen height and covers 31 positions, from 0
// up to a full screen. With a height of 667, step 15 gives 667 * 15 / 30 = 333.5, and step 31
// wraps back to 0.
constexpr int kFramesPerScreen = 30;

// A given row number always yields the same address. That is how the files written in Screen, the
// warm-up loads and the loads made by rows in view all name the same picture.
std::string address(int row) { return "http://127.0.0.1:9/pictures/" + std::to_string(row) + ".jpg"; }

// The reuse identifier "picture" passed to the base class must match the one Rows dequeues with,
// or no cell is ever reused.
class PictureRow : public ui::TableViewCell {
public:
    PictureRow() : TableViewCell(ui::TableViewCellStyle::defaultStyle, "picture") {
        // The 750x400 covers have the same 15:8 shape as this 375x200 view, so aspectFill scales
        // them by exactly one half and the clipping cuts nothing.
        picture = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, 375, 200});
        picture->setContentMode(gfx::ContentMode::aspectFill);
        picture->setClipsToBounds(true);
        contentView()->addSubview(picture);
        title = ui::View::create<ui::Label>(gfx::Rect{15, 208, 345, 24});
        title->setFont(gfx::Font::system(16));
        contentView()->addSubview(title);
    }
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> title;
};

class Rows : public ui::TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return kRows; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) override {
        // A reused cell that is not a PictureRow casts to null and is replaced by a new one.
        // Either way the cell is set up again below, so each row that comes into view asks the
        // loader once more.
        auto cell = std::dynamic_pointer_cast<PictureRow>(table.dequeueReusableCellWithIdentifier("picture"));
        if (!cell) cell = std::make_shared<PictureRow>();
        cell->picture->setImageWithURL(address(path.row), nullptr);
        cell->title->setText("北京朝阳区精品公寓众筹 第" + std::to_string(path.row + 1) + "期");
        return cell;
    }
};

// A street of houses in 750 x 400, as a project's cover might be.
std::vector<std::uint8_t> cover(int n) {
    // Row n tints the sky's blue channel (220 - 5n, so 150 at n = 14), the ground's green and the
    // house heights, so no two rows encode to the same JPEG.
    return gfx::Picture::
        draw({750, 400}, 1,
             [&](gfx::Painter& p) {
                 // Bands start every 13 pixels but are 14 high, so they overlap by one and the sky
                 // covers 0 to 261. The ground from 260 then closes the gap.
                 for (int band = 0; band < 20; ++band)
                     p.fillRect({0, band * 13.0, 750, 14}, gfx::Color::rgb(80 + band * 6, 140 + band * 4, 220 - n * 5));
                 p.fillRect({0, 260, 750, 140}, gfx::Color::rgb(90, 150 - n * 3, 80));
                 for (int h = 0; h < 6; ++h) {
                     // A house's top drops by (7h + n) mod 40. For h = 2 and n = 3 that is 17,
                     // putting the top at y 153.
                     p.fillRect({30.0 + h * 120, 170.0 - (h * 7 + n) % 40, 90, 130},
                                gfx::Color::rgb(230, 220 - h * 10, 200));
                     p.fillRect({55.0 + h * 120, 230, 30, 70}, gfx::Color::rgb(120, 80, 60));
                 }
             })
            ->encodeJPEG(0.85);
}

struct Screen {
    std::filesystem::path folder;
    shell::Headless headless;
    std::shared_ptr<kits::ImageLoader> loader;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ui::TableView> table;
    // The canvas is declared after headless, so headless is already built when its size and scale
    // are read here.
    gfx::Canvas canvas{headless.size(), headless.scale()};

    Screen() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zitong-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        kits::ImageLoader::Options options;
        options.folder = folder;
        loader = kits::ImageLoader::create(options);
        // The pictures as an earlier download left them on disk; loading each once brings it into
        // memory, where the frames find it.
        for (int row = 0; row < kRows; ++row) {
            const auto bytes = cover(row);
            // The bytes go to the very path the loader would read for that address, so the loads
            // below find them on disk.
            std::ofstream(loader->diskPathFor(address(row)), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        int loaded = 0;
        for (int row = 0; row < kRows; ++row) {
            // Only non-null pictures are counted, so a failed decode leaves loaded short of kRows
            // and triggers the throw below.
            loader->load(address(row), [&](gfx::PictureRef picture) { loaded += picture ? 1 : 0; });
        }
        fnd::RunLoop::main().runUntil([&] { return loaded == kRows; }, 60);
        if (loaded != kRows) throw std::runtime_error("the pictures did not load");
        // Capturing the loader weakly keeps ImageView from holding it alive. Once Screen has
        // dropped it, requests do nothing.
        ui::ImageView::setDefaultImageLoader([weak = std::weak_ptr(loader)](const std::string& url, auto done) {
            if (auto l = weak.lock()) l->load(url, std::move(done));
        });

        table = ui::View::create<ui::TableView>(gfx::Rect{{0, 0}, headless.size()}, ui::TableViewStyle::plain);
        table->setRowHeight(kRowHeight);
        table->setDataSource(rows);
        headless.setRootView(table);
    }
    ~Screen() {
        // The destructor clears the loader hook first, before any member is destroyed, so no image
        // view can reach a loader that is going away.
        ui::ImageView::setDefaultImageLoader({});
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void frame(double offset) {
        table->setContentOffset({0, offset});
        canvas.clear(gfx::Color::white());
        gfx::Painter painter(canvas);
        // Layout runs after the new offset is set, so rows entering view are dequeued and
        // configured inside the timed frame, not before it.
        headless.window()->layoutIfNeeded();
        headless.window()->renderTree(painter);
    }
};

void BM_ImageTableScroll(benchmark::State& state) {
    Screen screen;
    const double screenHeight = screen.headless.size().height;
    // This untimed first frame builds the first screenful of cells, so the timed frames start with
    // them in place.
    screen.frame(0);
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        const double offset = screenHeight * (step % (kFramesPerScreen + 1)) / kFramesPerScreen;
        ++step;
        const auto start = std::chrono::steady_clock::now();
        screen.frame(offset);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Reading back a pixel keeps the drawing from counting as unused work.
        benchmark::DoNotOptimize(screen.canvas.rawPixel(10, 10));
    }
    // nth_element places only the middle element in sorted position. With 10 frames it picks index
    // 5, the sixth smallest, so for an even count this is the upper of the two middles.
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    // This check runs after timing, so the median is still reported even when the run is marked as
    // failed.
    if (screen.loader->memoryBytes() == 0) state.SkipWithError("the pictures were not in memory");
}
BENCHMARK(BM_ImageTableScroll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
