// Pictures by address for image views, against a loopback server: what keeps the placeholder,
// which answer a reused view shows, and the memory and disk caches.
#include "platform/kits/ImageLoader.h"

#include "net/support/LoopbackServer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/gfx/Painter.h"
#include "platform/kits/ImageDiskCache.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>

namespace {

using gfx::Color;
using kits::ImageLoader;

// Draws a solid picture at scale 1 and returns its PNG bytes as a string, so the server can send
// them as a body.
std::string png(Color color, gfx::Size size = {20, 10}) {
    auto bytes = gfx::Picture::draw(size, 1, [&](gfx::Painter& p) {
                     p.fillRect({0, 0, size.width, size.height}, color);
                 })->encodePNG();
    return {bytes.begin(), bytes.end()};
}

// A 16 by 16 JPEG. One route serves it under a text/plain type, so the loader has to recognise it
// by its bytes.
std::string jpeg(Color color) {
    auto bytes = gfx::Picture::draw({16, 16}, 1, [&](gfx::Painter& p) {
                     p.fillRect({0, 0, 16, 16}, color);
                 })->encodeJPEG(0.9);
    return {bytes.begin(), bytes.end()};
}

// Noise compresses badly: a PNG of some 40 KB.
std::string noisyPNG() {
    // The fixed seed makes the bytes the same on every run, well above the 20000-byte per-picture
    // cap set in SetUp.
    std::mt19937 random(7);
    auto picture = gfx::Picture::draw({100, 100}, 1, [&](gfx::Painter& p) {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                p.fillRect({double(x), double(y), 1, 1},
                           Color::rgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    });
    auto bytes = picture->encodePNG();
    return {bytes.begin(), bytes.end()};
}

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        // Builds a route handler that records the hit before answering with the given bytes, type
        // and status. The body and type are moved into the handler, so each route owns its copy.
        const auto serve = [this](std::string bytes, std::string type, int status = 200) {
            return [this, bytes = std::move(bytes), type = std::move(type), status](const httplib::Request& req,
                                                                                    httplib::Response& res) {
                count(req.path);
                res.status = status;
                res.set_content(bytes, type);
            };
        };
        s.Get("/red.png", serve(png(Color::red()), "image/png"));
        s.Get("/blue.png", serve(png(Color::blue()), "image/png"));
        s.Get("/missing.png", serve("<html>not found</html>", "text/html", 404));
        // The type says PNG but the body is HTML, so decoding has to fail.
        s.Get("/page.png", serve("<html>a page, whatever the type says</html>", "image/png"));
        s.Get("/photo", serve(jpeg(Color::green()), "text/plain"));
        s.Get("/big.png", serve(noisyPNG(), "image/png"));
        s.Get("/heavy.png", serve(png(Color::rgb(255, 255, 0)), "image/png"));
        s.Get("/large.png", serve(png(Color::red(), {1200, 900}), "image/png"));
        // The hit is recorded before blocking, so requestArrived can see the request while its
        // answer is held back until openGate.
        s.Get("/slow.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            std::unique_lock lock(mutex);
            opened.wait(lock, [&] { return gateOpen; });
            res.set_content(png(Color::green()), "image/png");
        });
        server.start();

        ImageLoader::Options options;
        options.folder = dir.path / "images";
        // This cap is what turns /big.png away.
        options.maxPictureBytes = 20000;
        loader = ImageLoader::create(options);
    }
    // The gate is opened first so no slow.png handler is left blocked on the condition variable.
    // The loader goes before the server stops, and the main loop is drained so that no posted
    // callback outlives the test.
    void TearDown() override {
        openGate();
        loader.reset();
        server.stop();
        fnd::RunLoop::main().runUntilIdle();
    }

    // The count changes under the mutex, and the waiters are woken after the lock is released.
    void count(const std::string& path) {
        {
            std::lock_guard lock(mutex);
            ++hits[path];
        }
        requested.notify_all();
    }
    // Waits for the server thread to have seen the request.
    bool requestArrived(const std::string& path) {
        std::unique_lock lock(mutex);
        // Waits up to 20 seconds and returns false on timeout, so an ASSERT fails instead of
        // hanging. operator[] inserts a zero count for a path not seen yet.
        return requested.wait_for(lock, std::chrono::seconds(20), [&] { return hits[path] > 0; });
    }
    int hitsOf(const std::string& path) {
        std::lock_guard lock(mutex);
        return hits[path];
    }
    void openGate() {
        {
            std::lock_guard lock(mutex);
            gateOpen = true;
        }
        opened.notify_all();
    }

    std::string url(const std::string& path) { return server.url(path); }

    // Loads through the loader and waits for the answer. Loads of the same address that are still
    // under way answer before this one.
    gfx::PictureRef load(const std::string& address) {
        // Runs the main loop until the callback has fired, for up to 20 seconds. A null picture is
        // returned when the loader gave none.
        bool answered = false;
        gfx::PictureRef picture;
        loader->load(address, [&](gfx::PictureRef p) {
            answered = true;
            picture = std::move(p);
        });
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return answered; }, 20)) << address;
        return picture;
    }

    std::shared_ptr<ui::ImageView> viewOnLoader() {
        auto view = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 40, 40});
        // The view holds only a weak reference, so it never keeps the loader alive. Once the
        // loader is reset or replaced, loads from the view do nothing.
        view->setImageLoader(
            [weak = std::weak_ptr(loader)](const std::string& address, std::function<void(gfx::PictureRef)> done) {
                if (auto l = weak.lock()) l->load(address, std::move(done));
            });
        return view;
    }

    testsupport::TempDir dir;
    testsupport::LoopbackServer server;
    std::shared_ptr<ImageLoader> loader;
    // A 4 by 4 gray picture. Tests compare pointers with it to tell whether a view still shows the
    // placeholder.
    gfx::PictureRef placeholder = gfx::Picture::draw({4, 4}, 1, [](gfx::Painter& p) {
        p.fillRect({0, 0, 4, 4}, Color::gray());
    });

    // The mutex guards gateOpen and hits. opened wakes the slow.png handler and requested wakes
    // requestArrived.
    std::mutex mutex;
    std::condition_variable opened;
    std::condition_variable requested;
    bool gateOpen = false;
    std::map<std::string, int> hits;
};

TEST_F(ImageLoaderTest, StoppingEndsTheWorkUnderWayAndThenLoadsNothing) {
    // As the process ends: a picture still on its way is given up and the loader's threads are
    // gone when stopWork returns, so nothing of the loader runs on while the libraries go.
    loader->load(url("/slow.png"), [](gfx::PictureRef) {});
    // Waiting until the server has the request ensures there really is work under way when
    // stopWork runs.
    ASSERT_TRUE(requestArrived("/slow.png"));
    loader->stopWork();
    openGate();
    fnd::RunLoop::main().runUntilIdle();
    // A second cache on the same folder is built only to work out the file path. The late answer
    // released by openGate must not have been written.
    EXPECT_FALSE(std::filesystem::exists(kits::ImageDiskCache(dir.path / "images", {}).pathFor(url("/slow.png"))));

    bool answered = false;
    gfx::PictureRef after = placeholder;
    loader->load(url("/red.png"), [&](gfx::PictureRef p) {
        answered = true;
        after = std::move(p);
    });
    // After stopWork a load still answers, with a null picture and without a request (hits stay
    // 0).
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return answered; }, 5));
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(hitsOf("/red.png"), 0);
}

TEST_F(ImageLoaderTest, ThePlaceholderStaysUnlessAPictureArrives) {
    struct Case {
        const char* name;
        std::string address;
        std::optional<Color> shown;  // none: the placeholder
    } cases[] = {
        {"a picture", url("/red.png"), Color::red()},
        {"told apart by its bytes, not the content type", url("/photo"), Color::green()},
        {"not found", url("/missing.png"), std::nullopt},
        {"a page that calls itself a picture", url("/page.png"), std::nullopt},
        {"over the cap per picture", url("/big.png"), std::nullopt},
        {"a local file", "file://" + (dir.path / "images").string(), std::nullopt},
        {"empty", "", std::nullopt},
        {"malformed", "http://[::1/red.png", std::nullopt},
    };
    // Each case gets a fresh view. load(c.address) asks for the same address as the view, so it
    // returns only after the view's own answer has come.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = viewOnLoader();
        view->setImageWithURL(c.address, placeholder);
        load(c.address);
        ASSERT_TRUE(view->picture());
        if (c.shown) {
            EXPECT_NE(view->picture(), placeholder);
            // The colour is checked channel by channel within 0.05, because the JPEG case is
            // lossy.
            EXPECT_NEAR(view->picture()->pixel(2, 2).g, c.shown->g, 0.05);
            EXPECT_NEAR(view->picture()->pixel(2, 2).r, c.shown->r, 0.05);
        } else {
            EXPECT_EQ(view->picture(), placeholder);
        }
    }
    // Only the two cases that gave a picture leave bytes on disk: the red PNG and the green JPEG.
    // Refused, failed and non-HTTP loads store nothing.
    EXPECT_EQ(loader->diskSize(), std::uint64_t(png(Color::red()).size() + jpeg(Color::green()).size()));
}

TEST_F(ImageLoaderTest, AReusedViewShowsOnlyTheLastAddress) {
    auto row = viewOnLoader();
    row->setImageWithURL(url("/slow.png"), placeholder);  // the record the row showed first
    // The first request must be in flight when the row is reused, or the test would not show a
    // late answer.
    ASSERT_TRUE(requestArrived("/slow.png"));
    row->setImageWithURL(url("/blue.png"), placeholder);  // the row is reused for another record
    load(url("/blue.png"));
    EXPECT_EQ(row->picture()->pixel(2, 2), Color::blue());

    openGate();
    // This load joins the slow request still under way, so it returns only once that late picture
    // has been delivered.
    EXPECT_TRUE(load(url("/slow.png")));                    // the late picture has arrived ...
    EXPECT_EQ(row->picture()->pixel(2, 2), Color::blue());  // ... and is not shown
}

TEST_F(ImageLoaderTest, ASecondLoadMakesNoRequestAndTheDiskCacheCanBeMeasuredAndCleared) {
    EXPECT_EQ(loader->diskSize(), 0u);
    // Overlapping loads share one request.
    int answers = 0;
    // This first load is not waited for. The next load of the same address joins its request, and
    // the earlier caller is answered first, so answers is already 1.
    loader->load(url("/red.png"), [&](gfx::PictureRef p) { answers += p ? 1 : 0; });
    ASSERT_TRUE(load(url("/red.png")));
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(hitsOf("/red.png"), 1);

    // From memory, at once.
    gfx::PictureRef again;
    // A picture held in memory is answered during the load call itself, so again is set before the
    // next line.
    loader->load(url("/red.png"), [&](gfx::PictureRef p) { again = p; });
    EXPECT_TRUE(again);
    EXPECT_EQ(again, loader->cachedPicture(url("/red.png")));

    // From disk, under the SHA-256 of the address.
    const auto file = loader->diskPathFor(url("/red.png"));
    EXPECT_EQ(file.filename().string(), kits::ImageDiskCache::keyFor(url("/red.png")));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(loader->diskSize(), std::filesystem::file_size(file));
    loader->clearMemory();
    EXPECT_EQ(loader->cachedPicture(url("/red.png")), nullptr);
    // With memory cleared, the picture comes from disk and the hit count stays at 1.
    EXPECT_TRUE(load(url("/red.png")));
    EXPECT_EQ(hitsOf("/red.png"), 1);

    ASSERT_TRUE(load(url("/blue.png")));
    // Red and blue are the same size and both solid, so the test expects their files to be equally
    // long.
    EXPECT_EQ(loader->diskSize(), 2 * std::filesystem::file_size(file));

    // Both caches are emptied, so the next load has to go to the server (hits become 2).
    loader->clearDisk();
    loader->clearMemory();
    EXPECT_EQ(loader->diskSize(), 0u);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(load(url("/red.png")));
    EXPECT_EQ(hitsOf("/red.png"), 2);
}

TEST_F(ImageLoaderTest, AForgottenAddressIsFetchedAfreshTheOthersStay) {
    ASSERT_TRUE(load(url("/red.png")));
    ASSERT_TRUE(load(url("/blue.png")));
    const std::size_t both = loader->memoryBytes();
    const auto file = loader->diskPathFor(url("/red.png"));
    ASSERT_TRUE(std::filesystem::exists(file));

    loader->forget(url("/red.png"));
    EXPECT_EQ(loader->cachedPicture(url("/red.png")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Both pictures are 20 by 10, so each accounts for half of the memory total.
    EXPECT_EQ(loader->memoryBytes(), both / 2);
    EXPECT_TRUE(loader->cachedPicture(url("/blue.png")));
    EXPECT_TRUE(std::filesystem::exists(loader->diskPathFor(url("/blue.png"))));

    EXPECT_TRUE(load(url("/red.png")));
    EXPECT_EQ(hitsOf("/red.png"), 2);
    EXPECT_EQ(hitsOf("/blue.png"), 1);
    // After red is reloaded the memory total is back to both, and forgetting an empty address
    // leaves it there.
    loader->forget("");  // no address: nothing to do
    EXPECT_EQ(loader->memoryBytes(), both);
}

// A picture slow to decode (a large one of many scans; here one whose decode waits until the test
// lets it go) holds up one worker: pictures asked for after it, by address or by file, come meanwhile.
TEST_F(ImageLoaderTest, APictureSlowToDecodeHoldsUpNoOther) {
    const std::string heavy = png(Color::rgb(255, 255, 0));
    std::mutex gate;
    std::condition_variable changed;
    bool decodingHeavy = false;
    bool letGo = false;
    ImageLoader::Options options;
    options.folder = dir.path / "slow";
    // Only a body equal to the heavy PNG blocks, and only until letGo. Every other body decodes at
    // once on its worker.
    options.decode = [&](std::span<const std::uint8_t> bytes) {
        if (std::string(bytes.begin(), bytes.end()) == heavy) {
            std::unique_lock lock(gate);
            decodingHeavy = true;
            changed.notify_all();
            changed.wait(lock, [&] { return letGo; });
        }
        return gfx::Picture::decode(bytes);
    };
    loader = ImageLoader::create(options);
    const auto release = [&] {
        std::lock_guard lock(gate);
        letGo = true;
        changed.notify_all();
    };
    // The destructor releases the blocked decode even when an ASSERT returns early, so the worker
    // is not left waiting while the loader is destroyed.
    struct Release {
        std::function<void()> release;
        ~Release() { release(); }
    } releaseAtEnd{release};

    gfx::PictureRef heavyPicture;
    loader->load(url("/heavy.png"), [&](gfx::PictureRef p) { heavyPicture = std::move(p); });
    {
        std::unique_lock lock(gate);
        // Red and the file are loaded only once a worker is inside the heavy decode, so that they
        // really overlap it.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return decodingHeavy; }));
    }
    const auto red = load(url("/red.png"));
    ASSERT_TRUE(red);
    EXPECT_EQ(red->pixel(2, 2), Color::red());
    const auto file = dir.path / "blue.png";
    {
        std::ofstream out(file, std::ios::binary);
        out << png(Color::blue());
    }
    gfx::PictureRef fromFile;
    bool answered = false;
    loader->decodeFile(file.string(), [&](gfx::PictureRef p) {
        answered = true;
        fromFile = std::move(p);
    });
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return answered; }, 20));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->pixel(2, 2), Color::blue());
    // The heavy picture has still not been answered when the other two have.
    EXPECT_FALSE(heavyPicture);

    release();
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return heavyPicture != nullptr; }, 20));
    EXPECT_EQ(heavyPicture->pixel(2, 2), Color::rgb(255, 255, 0));
    // A file that is missing or no picture gives nothing.
    for (const auto& path : {(dir.path / "missing.png").string(), (dir.path / "slow").string()}) {
        answered = false;
        fromFile = red;
        loader->decodeFile(path, [&](gfx::PictureRef p) {
            answered = true;
            fromFile = std::move(p);
        });
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return answered; }, 20)) << path;
        EXPECT_FALSE(fromFile) << path;
    }
}

TEST_F(ImageLoaderTest, MemoryKeepsTheMostRecentlyUsedPicturesUpToItsCap) {
    ImageLoader::Options options;
    options.folder = dir.path / "small";
    // The test counts memory at 4 bytes per pixel: 2 × 20 × 10 × 4 = 1600, plus 16 × 16 × 4 =
    // 1024, minus 1 gives 2623. Only two of the three pictures fit.
    options.maxMemoryBytes = 2 * 20 * 10 * 4 + 16 * 16 * 4 - 1;  // not quite all three
    loader = ImageLoader::create(options);
    load(url("/red.png"));
    load(url("/blue.png"));
    load(url("/red.png"));  // red is now the more recent
    // Adding the photo goes over 2623, so blue, the least recently used, is dropped while red and
    // the photo stay.
    load(url("/photo"));    // 16 x 16: blue must go
    EXPECT_TRUE(loader->cachedPicture(url("/red.png")));
    EXPECT_FALSE(loader->cachedPicture(url("/blue.png")));
    EXPECT_TRUE(loader->cachedPicture(url("/photo")));
    EXPECT_LE(loader->memoryBytes(), options.maxMemoryBytes);
}

// A picture by address, or a file of the program's own, comes scaled on the workers to the pixels
// where it will be drawn, its point size kept. Memory keeps it for its target beside the whole
// picture; the disk keeps the bytes once; forgetting the address drops both.
TEST_F(ImageLoaderTest, PicturesComeScaledToThePixelsOfTheirTarget) {
    // Going by the results: with true, the 1200 by 900 picture covers the 240 by 240 box, so its
    // shorter side becomes 240 and the width 1200 × 240 / 900 = 320. With false, as in the file
    // case below, it fits inside 100 by 100 and becomes 100 by 75.
    const gfx::PictureTarget row{{240, 240}, true};
    const auto loadFor = [&](const gfx::PictureTarget& target, bool* atOnce = nullptr) {
        bool answered = false;
        gfx::PictureRef picture;
        loader->load(url("/large.png"), target, [&](gfx::PictureRef p) {
            answered = true;
            picture = std::move(p);
        });
        if (atOnce) *atOnce = answered;
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return answered; }, 20));
        return picture;
    };
    const auto scaled = loadFor(row);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixelWidth(), 320);
    EXPECT_EQ(scaled->pixelHeight(), 240);
    // The pixel count shrinks, but the size in points stays 1200 wide.
    EXPECT_NEAR(scaled->size().width, 1200, 1e-6);
    EXPECT_EQ(scaled->pixel(160, 120), Color::red());

    const auto whole = load(url("/large.png"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->pixelWidth(), 1200);
    EXPECT_EQ(hitsOf("/large.png"), 1);  // the second read the disk
    bool atOnce = false;
    // The scaled picture for this target comes from memory: the same pointer, answered during the
    // call.
    EXPECT_EQ(loadFor(row, &atOnce), scaled);
    EXPECT_TRUE(atOnce);

    loader->forget(url("/large.png"));
    EXPECT_FALSE(loader->cachedPicture(url("/large.png")));
    // Forgetting dropped the scaled copy too, so this load waits for a fresh request (hits become
    // 2) and is scaled again.
    const auto again = loadFor(row, &atOnce);
    EXPECT_FALSE(atOnce);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelWidth(), 320);
    EXPECT_EQ(hitsOf("/large.png"), 2);

    const auto file = dir.path / "large.png";
    {
        std::ofstream out(file, std::ios::binary);
        out << png(Color::blue(), {1200, 900});
    }
    gfx::PictureRef fromFile;
    // A file is scaled for its target the same way an address is.
    loader->decodeFile(file.string(), gfx::PictureTarget{{100, 100}, false}, [&](gfx::PictureRef p) { fromFile = std::move(p); });
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return fromFile != nullptr; }, 20));
    EXPECT_EQ(fromFile->pixelWidth(), 100);
    EXPECT_EQ(fromFile->pixelHeight(), 75);
    EXPECT_EQ(fromFile->pixel(50, 37), Color::blue());
}

}  // namespace
