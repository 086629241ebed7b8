// The older profile editor's camera: what its checks answer for the cameras and library at hand,
// and "拍照" taking the front camera whenever there is one.
#include "account/oldprofile/ChangeViewController.h"
#include "program/fixture/ScreenFixture.h"
#include "platform/kitviews/KitWiring.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

using zt::ChangeViewController;
using ui::ImagePickerCameraDevice;
using ui::ImagePickerController;
using ui::ImagePickerMediaType;
using ui::ImagePickerSourceType;

// The hardware a case pretends to have.
struct Machine {
    const char* name;
    bool camera;
    bool rear;
    bool front;
    bool movies;  // a recorder for the camera's movies
};

// The expected answers of the six static checks, in the order the test asks them.
struct Answers {
    bool rear, front, photos, libraryPhotos, libraryVideos, cameraMovies;
    // The picker "拍照" presents: none, or the camera with this device.
    std::optional<ImagePickerCameraDevice> takes;
};

class OlderProfileCameraTest : public ::testing::TestWithParam<std::pair<Machine, Answers>> {
protected:
    // Puts back the picker availability hooks the test replaced and reinstalls the kits into the
    // views, so later tests do not see the last machine.
    void TearDown() override {
        ImagePickerController::setAvailability({});
        ImagePickerController::setCameraDeviceAvailability({});
        kitviews::installKitsIntoViews();
    }

    // Runs without the sandbox gateway; these checks send no requests.
    fixture::ScreenFixture f{fixture::Options{.gateway = false}};
};

TEST_P(OlderProfileCameraTest, ChecksAnswerForTheMachineAndTakePicturesWithTheFrontCameraWhenThereIsOne) {
    const Machine machine = GetParam().first;
    const Answers expected = GetParam().second;
    // Every source is available except the camera, which is available only when the machine has
    // one.
    ImagePickerController::setAvailability(
        [camera = machine.camera](ImagePickerSourceType source) { return source != ImagePickerSourceType::camera || camera; });
    ImagePickerController::setCameraDeviceAvailability([machine](ImagePickerCameraDevice device) {
        return device == ImagePickerCameraDevice::front ? machine.front : machine.rear;
    });
    // Without a recorder the camera reports no movie support; in the table, cameraMovies is true
    // only where the machine has both a camera and movies.
    if (!machine.movies) ImagePickerController::setMovieRecorder({});

    EXPECT_EQ(ChangeViewController::isRearCameraAvailable(), expected.rear);
    EXPECT_EQ(ChangeViewController::isFrontCameraAvailable(), expected.front);
    EXPECT_EQ(ChangeViewController::doesCameraSupportTakingPhotos(), expected.photos);
    EXPECT_EQ(ChangeViewController::canUserPickPhotosFromPhotoLibrary(), expected.libraryPhotos);
    EXPECT_EQ(ChangeViewController::canUserPickVideosFromPhotoLibrary(), expected.libraryVideos);
    EXPECT_EQ(ChangeViewController::cameraSupportsMediaSourceType(ImagePickerMediaType::movie, ImagePickerSourceType::camera),
              expected.cameraMovies);

    auto screen = std::make_shared<ChangeViewController>();
    f.showAlone(screen);
    screen->addPhoto();
    const auto sheet = screen->sheet();
    ASSERT_TRUE(sheet);
    // Presses button 0, "拍照", through the sheet's delegate, closes the sheet without animation,
    // then waits out the modal transition with a small margin.
    sheet->delegate()->clickedButtonAtIndex(*sheet, 0);
    sheet->dismissWithClickedButtonIndex(0, false);
    f.h().advance(ui::ViewController::modalTransitionDuration + 0.05);
    const auto picker = std::dynamic_pointer_cast<ImagePickerController>(screen->presentedViewController());
    // A picker is presented exactly when the case expects a device; the desktop has no camera, so
    // nothing is presented.
    ASSERT_EQ(picker != nullptr, expected.takes.has_value());
    if (!picker) return;
    EXPECT_EQ(picker->sourceType(), ImagePickerSourceType::camera);
    // The front camera is chosen whenever there is one; the machine with only a rear camera gets
    // the rear.
    EXPECT_EQ(picker->cameraDevice(), *expected.takes);
    EXPECT_TRUE(f.logged("Picker View Controller is presented"));
    // Cancelling and waiting out the transition closes the picker before TearDown resets the
    // hooks.
    picker->cancel();
    f.h().advance(ui::ViewController::modalTransitionDuration + 0.05);
}

// Each case is named after its machine's name.
INSTANTIATE_TEST_SUITE_P(
    Machines, OlderProfileCameraTest,
    ::testing::Values(
        // The desktop: no camera; its library holds pictures only.
        std::pair{Machine{"desktop", false, false, false, true}, Answers{false, false, false, true, false, false, std::nullopt}},
        std::pair{Machine{"both", true, true, true, true}, Answers{true, true, true, true, false, true, ImagePickerCameraDevice::front}},
        std::pair{Machine{"rearOnly", true, true, false, false},
                  Answers{true, false, true, true, false, false, ImagePickerCameraDevice::rear}},
        std::pair{Machine{"frontOnly", true, false, true, true},
                  Answers{false, true, true, true, false, true, ImagePickerCameraDevice::front}}),
    [](const auto& info) { return std::string(info.param.first.name); });

}  // namespace
