// The picture picker: the pictures it lists, choosing with and without the crop, cancelling, and
// the sources it offers on the desktop.
#include "platform/ui/ImagePickerController.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/TempFiles.h"
#include "platform/gfx/Painter.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CropView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gfx::Color;
using ui::ImagePickerController;
using ui::ImagePickerSourceType;

std::string bytesOf(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// 200 x 100: the left half in `left`, the right half in `right`.
gfx::PictureRef halves(Color left, Color right) {
    // With the split at x = 100, a crop of {0, 0, 100, 100} holds only the left colour, which is
    // what the editing test checks at pixel (90, 50).
    return gfx::Picture::draw({200, 100}, 1, [&](gfx::Painter& p) {
        p.fillRect({0, 0, 100, 100}, left);
        p.fillRect({100, 0, 100, 100}, right);
    });
}

// Writes a file dated `age` hours ago.
void put(const fs::path& path, const std::string& bytes, int age) {
    testsupport::spill(path, bytes);
    // Backdating the modification time fixes the order the listing test expects, newest first:
    // new.png at 1 hour, middle.JPG at 24 hours, old.png at 48 hours.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(age));
}

// Spins the main run loop until done returns true or runUntil gives up at its limit of 10; the
// bool says which, so callers wrap it in ASSERT_TRUE.
bool waitFor(const std::function<bool()>& done) { return fnd::RunLoop::main().runUntil(done, 10); }

// Records each delegate call and then dismisses the picker without animation, so tests can check
// both what was reported and that root no longer presents anything.
struct Outcome : ui::ImagePickerControllerDelegate {
    std::vector<ui::PickedPicture> picked;
    int cancelled = 0;
    void imagePickerControllerDidFinishPickingPicture(ImagePickerController& picker,
                                                      const ui::PickedPicture& p) override {
        picked.push_back(p);
        picker.dismissViewController(false);
    }
    void imagePickerControllerDidCancel(ImagePickerController& picker) override {
        ++cancelled;
        picker.dismissViewController(false);
    }
};

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        headless.installManualClock();
        // notes.png has a picture name but text contents, and album/inner.png sits in a subfolder;
        // the listing test expects neither, so only files whose bytes decode as pictures in the
        // top folder count.
        put(folder.path / "old.png", bytesOf(halves(Color::green(), Color::green())->encodePNG()), 48);
        put(folder.path / "new.png", bytesOf(halves(Color::red(), Color::blue())->encodePNG()), 1);
        put(folder.path / "middle.JPG", bytesOf(halves(Color::white(), Color::black())->encodeJPEG(0.9)), 24);
        put(folder.path / "notes.png", "not a picture at all", 0);
        fs::create_directory(folder.path / "album");
        put(folder.path / "album" / "inner.png", bytesOf(halves(Color::red(), Color::red())->encodePNG()), 0);

        // Loads root's view before root becomes the window's root controller and before the picker
        // is presented over it.
        root->view();
        ui::setRootViewController(*headless.window(), root);
        picker->setLibrary(ui::PhotoLibrary::create(folder.path));
        picker->setDelegate(outcome);
    }
    void TearDown() override {
        // Availability, camera devices and the movie recorder are set through static calls, so
        // they outlive a test; resetting them to empty here keeps one test's fake camera out of
        // the next.
        ui::ViewController::finishModalTransitions();
        ImagePickerController::setAvailability({});
        ImagePickerController::setCameraDeviceAvailability({});
        ImagePickerController::setMovieRecorder({});
    }

    void present() {
        // Presents without animation, then runs until idle and lays out, so the grid and its cells
        // exist before cellForItemAtIndexPath is asked.
        root->presentViewController(picker, false);
        headless.runUntilIdle();
        headless.window()->layoutIfNeeded();
    }
    std::shared_ptr<ui::CollectionView> grid() { return headless.find<ui::CollectionView>(); }
    // Taps the item and waits until the picker has read the picture.
    void choose(int item) {
        // Item 0 is the newest file, new.png, given the library's newest-first order.
        auto cell = grid()->cellForItemAtIndexPath({0, item});
        ASSERT_TRUE(cell);
        ASSERT_TRUE(headless.tap(*cell));
        // Waits for either result: without editing the delegate receives the picture, and with
        // editing the crop screen is pushed, making two view controllers.
        ASSERT_TRUE(waitFor([&] { return !outcome->picked.empty() || picker->viewControllers().size() > 1; }));
        // The clock is manual, so advancing it lets the push or dismissal transition finish.
        headless.advance(1);
    }

    // Declared first, so it is destroyed last, after the picker and the library that read from its
    // folder.
    testsupport::TempDir folder;
    shell::Headless headless;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ImagePickerController> picker = std::make_shared<ImagePickerController>();
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

TEST_F(Picker, TheLibraryListsPicturesByTheirSignatureNewestFirst) {
    // Uses a fresh library rather than the picker's, so the listing is checked apart from the UI;
    // a folder that does not exist gives an empty list.
    auto assets = ui::PhotoLibrary::create(folder.path)->assets();
    std::vector<std::string> names;
    for (const auto& a : assets) names.push_back(a.path.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"new.png", "middle.JPG", "old.png"}));
    EXPECT_TRUE(ui::PhotoLibrary::create(folder.path / "missing")->assets().empty());
}

TEST_F(Picker, TheDefaultFolderIsTheUsersPicturesFolder) {
    // Pointing the root at the temp folder makes the fallback folder land at folder.path /
    // "Pictures", where the cases expect it.
    fnd::Paths::setRootForTesting(folder.path);
    const char* before = std::getenv("XDG_PICTURES_DIR");
    // The value is copied because setenv and unsetenv may invalidate the pointer getenv returned,
    // and it must be restored after the loop.
    const std::string saved = before ? before : "";
    struct Case {
        const char* variable;
        fs::path folder;
    } cases[] = {
        {"/srv/photos", "/srv/photos"},
        {"relative/photos", folder.path / "Pictures"},
        {nullptr, folder.path / "Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable ? c.variable : "unset");
        if (c.variable)
            setenv("XDG_PICTURES_DIR", c.variable, 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        EXPECT_EQ(ui::PhotoLibrary::defaultFolder(), c.folder);
    }
    if (before)
        setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");
    fnd::Paths::setRootForTesting(std::nullopt);
}

TEST_F(Picker, ATapHandsOverThePictureAsItIs) {
    present();
    ASSERT_TRUE(grid());
    // Three items: notes.png and the album folder are left out.
    EXPECT_EQ(grid()->numberOfItemsInSection(0), 3);
    // Thumbnails arrive off the main loop.
    auto first = std::dynamic_pointer_cast<ui::CollectionViewCell>(grid()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    // Waits for an ImageView inside the first cell to hold a picture, since thumbnails are filled
    // in only after the main loop runs.
    EXPECT_TRUE(waitFor([&] {
        auto image = headless.find<ui::ImageView>(
            [&](ui::ImageView& v) { return v.isDescendantOfView(first.get()) && v.picture(); });
        return image != nullptr;
    }));

    choose(0);
    ASSERT_EQ(outcome->picked.size(), 1u);
    const auto& picked = outcome->picked[0];
    // Without editing the picture comes back whole: the full 200 x 100 original and no edited
    // picture, and the delegate has already dismissed the picker.
    EXPECT_EQ(picked.path, folder.path / "new.png");
    ASSERT_TRUE(picked.originalPicture);
    EXPECT_EQ(picked.originalPicture->size(), (gfx::Size{200, 100}));
    EXPECT_EQ(picked.editedPicture, nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Picker, WithEditingTheUserMovesASquareCropBeforeConfirming) {
    picker->setAllowsEditing(true);
    present();
    choose(0);
    // With editing, choosing pushes the crop screen instead of reporting, so the delegate is still
    // empty.
    ASSERT_EQ(picker->viewControllers().size(), 2u);
    EXPECT_TRUE(outcome->picked.empty());

    // "取消" on the crop goes back to the grid; nothing is reported.
    ASSERT_TRUE(headless.tap(*headless.buttonWithTitle("取消")));
    // Lets the pop back to the grid finish on the manual clock before counting view controllers.
    headless.advance(1);
    EXPECT_EQ(picker->viewControllers().size(), 1u);
    EXPECT_TRUE(outcome->picked.empty());

    choose(0);
    auto crop = headless.find<ui::CropView>();
    ASSERT_TRUE(crop);
    const gfx::Rect square = crop->cropSquare();
    // Passing nullptr converts the square's centre into window coordinates, which headless.drag
    // works in.
    const gfx::Point centre = crop->convertPointTo({square.midX(), square.midY()}, nullptr);
    // The drag of 300 is more than the picture can move; the test expects the crop held at the
    // picture's left edge, giving {0, 0, 100, 100}.
    headless.drag(centre, {centre.x + 300, centre.y});  // the left edge of the picture comes into the square
    ASSERT_TRUE(headless.tap(*headless.buttonWithTitle("选取")));

    ASSERT_EQ(outcome->picked.size(), 1u);
    const auto& picked = outcome->picked[0];
    EXPECT_EQ(picked.cropRect, (gfx::Rect{0, 0, 100, 100}));
    ASSERT_TRUE(picked.editedPicture);
    EXPECT_EQ(picked.editedPicture->size(), (gfx::Size{100, 100}));
    // new.png's left half is red, so a crop of that half is red throughout, and (90, 50) lies
    // inside it.
    EXPECT_EQ(picked.editedPicture->pixel(90, 50), Color::red());
    EXPECT_EQ(picked.originalPicture->size(), (gfx::Size{200, 100}));
}

TEST_F(Picker, CancellingTellsTheDelegateOrClosesThePicker) {
    present();
    ASSERT_TRUE(headless.tap(*headless.buttonWithTitle("取消")));
    // With a delegate, cancelling only calls it, and it is Outcome that dismisses the picker.
    EXPECT_EQ(outcome->cancelled, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // A picker with no delegate over an empty library: it shows the "没有照片" label, and "取消" closes
    // the picker itself.
    auto alone = std::make_shared<ImagePickerController>();
    alone->setLibrary(ui::PhotoLibrary::create(folder.path / "missing"));
    root->presentViewController(alone, false);
    headless.runUntilIdle();
    EXPECT_TRUE(headless.labelWithText("没有照片"));
    ASSERT_TRUE(headless.tap(*headless.buttonWithTitle("取消")));
    headless.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Picker, TheDesktopHasNoCameraUnlessATestSaysSo) {
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::photoLibrary));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));
    picker->setSourceType(ImagePickerSourceType::camera);
    // The camera is unavailable by default, so setSourceType leaves the source at photoLibrary.
    EXPECT_EQ(picker->sourceType(), ImagePickerSourceType::photoLibrary);

    using Media = std::vector<ui::ImagePickerMediaType>;
    using ui::ImagePickerCameraDevice;
    using ui::ImagePickerMediaType;
    EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(ImagePickerSourceType::camera), Media{});
    EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(ImagePickerSourceType::photoLibrary),
              Media{ImagePickerMediaType::image});
    for (const auto device : {ImagePickerCameraDevice::rear, ImagePickerCameraDevice::front})
        EXPECT_FALSE(ImagePickerController::isCameraDeviceAvailable(device));
    picker->setCameraDevice(ImagePickerCameraDevice::front);
    // Neither device is available, so setCameraDevice keeps rear.
    EXPECT_EQ(picker->cameraDevice(), ImagePickerCameraDevice::rear);

    // Declares every source available, which lets setSourceType switch to the camera.
    ImagePickerController::setAvailability([](ImagePickerSourceType) { return true; });
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));
    picker->setSourceType(ImagePickerSourceType::camera);
    EXPECT_EQ(picker->sourceType(), ImagePickerSourceType::camera);
    // The camera records movies only with a recorder; the library never offers any.
    EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(ImagePickerSourceType::camera),
              Media{ImagePickerMediaType::image});
    // A recorder that returns nothing still counts; its presence alone adds movie to the camera's
    // media types.
    ImagePickerController::setMovieRecorder([](const fs::path&, const std::atomic<bool>&) { return std::nullopt; });
    EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(ImagePickerSourceType::camera),
              (Media{ImagePickerMediaType::image, ImagePickerMediaType::movie}));
    EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(ImagePickerSourceType::photoLibrary),
              Media{ImagePickerMediaType::image});

    // A front camera alone: it can be taken, a rear one is still not there.
    ImagePickerController::setCameraDeviceAvailability(
        [](ImagePickerCameraDevice device) { return device == ImagePickerCameraDevice::front; });
    // Only the front device is reported present, so selecting it sticks and the later switch to
    // rear is ignored.
    picker->setCameraDevice(ImagePickerCameraDevice::front);
    EXPECT_EQ(picker->cameraDevice(), ImagePickerCameraDevice::front);
    picker->setCameraDevice(ImagePickerCameraDevice::rear);
    EXPECT_EQ(picker->cameraDevice(), ImagePickerCameraDevice::front);
}

TEST_F(Picker, StoppingAMovieUnderWayHandsOverWhatWasRecorded) {
    ImagePickerController::setAvailability([](ImagePickerSourceType) { return true; });
    std::atomic<bool> started{false};
    // A camera that records until it is told to stop.
    ImagePickerController::setMovieRecorder([&started](const fs::path&, const std::atomic<bool>& stop) {
        started = true;
        while (!stop) std::this_thread::yield();
        return std::optional<std::string>{};
    });
    picker->setSourceType(ImagePickerSourceType::camera);
    picker->setMediaTypes({ui::ImagePickerMediaType::image, ui::ImagePickerMediaType::movie});
    present();
    // Called before any recording starts, so it must do nothing and report nothing.
    picker->stopVideoCapture();  // nothing records yet: nothing to stop
    ASSERT_TRUE(headless.tap(*headless.buttonWithTitle("录像")));
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    EXPECT_TRUE(picker->isCapturingVideo());
    // While the recorder still blocks, running the loop to idle must not produce a result.
    headless.runUntilIdle();
    EXPECT_TRUE(outcome->picked.empty());

    // Setting the stop flag lets the recorder return; the picker then reports a movie whose path
    // lies in temporaryFolder and leaves the capturing state.
    picker->stopVideoCapture();
    ASSERT_TRUE(waitFor([&] { return !outcome->picked.empty(); }));
    EXPECT_EQ(outcome->picked.front().mediaType, ui::ImagePickerMediaType::movie);
    EXPECT_EQ(outcome->picked.front().path.parent_path(), ImagePickerController::temporaryFolder());
    EXPECT_FALSE(picker->isCapturingVideo());
}

}  // namespace
