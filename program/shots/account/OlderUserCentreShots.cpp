// The older user centre with the verified user's profile, its profile editor, the picture cropper
// zoomed in, and the two empty older profile views; on the default screen and the smallest.
#include "account/oldprofile/ChangeViewController.h"
#include "account/oldprofile/ImageCropperViewController.h"
#include "account/oldprofile/ModifyView.h"
#include "account/oldprofile/ModifyViewController.h"
#include "account/oldprofile/OlderProfileRules.h"
#include "account/oldusercenter/UserCenterController.h"
#include "app/Routes.h"
#include "program/fixture/Shot.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <memory>

namespace {

// Logs in the verified sample user, pushes the older user centre and waits until its data has
// shown; returns null when the login fails or the route makes a screen of another type, so every
// caller stops there.
std::shared_ptr<zt::UserCenterController> buildCentre(fixture::ScreenFixture& f) {
    if (!f.logIn(fixture::verifiedUser())) return nullptr;
    auto screen = std::dynamic_pointer_cast<zt::UserCenterController>(zt::routes::UserCenterController.make());
    if (!screen) return nullptr;
    f.push(screen);
    // The second name label serves as the sign that the profile has arrived: its text stays empty
    // until then.
    f.waitUntil([&] { return !screen->userCoterView()->nameLabelTwo->text().empty(); });
    // Ends on either an empty picture address or a loaded picture, so a user without a head
    // picture does not leave the wait hanging on a picture that never comes.
    f.waitUntil([&] { return screen->userCoterView()->headerImageview->imageURL().empty() ||
                             screen->userCoterView()->headerImageview->picture(); });
    f.h().advance(0.5);
    return screen;
}

void buildEditor(fixture::ScreenFixture& f) {
    auto centre = buildCentre(f);
    if (!centre) return;
    // Opens the profile editor from the centre; it is pushed onto the centre's stack, which
    // buildCropper relies on.
    centre->changeUserInformation();
    f.h().advance(0.6);
}

void buildCropper(fixture::ScreenFixture& f) {
    // Builds on the editor shot, so a failed login or a wrong screen type leaves no editor and the
    // cast below yields null.
    buildEditor(f);
    // The editor has to be the top screen of the selected stack after changeUserInformation; any
    // other top screen ends the shot here.
    auto editor = std::dynamic_pointer_cast<zt::ChangeViewController>(f.selectedStack()->topViewController());
    if (!editor) return;
    // A landscape picture of 1280 x 960, scaled before cropping as a picked one is.
    auto picture = gfx::Picture::draw({1280, 960}, 1, [](gfx::Painter& p) {
        // Sky over the whole picture, then ground from y 600 down to the bottom edge (600 + 360 =
        // 960), then two smaller blocks near the middle, one above the other.
        p.fillRect({0, 0, 1280, 960}, gfx::Color::rgb(120, 180, 230));
        p.fillRect({0, 600, 1280, 360}, gfx::Color::rgb(90, 160, 80));
        p.fillRect({520, 300, 240, 340}, gfx::Color::rgb(200, 90, 60));
        p.fillRect({580, 200, 120, 100}, gfx::Color::rgb(150, 60, 40));
    });
    // The cropper gets the picture after the older profile rules' scaling, a crop frame derived
    // from the main screen's size, and the editor's own scale limit.
    auto cropper = std::make_shared<zt::ImageCropperViewController>(
        zt::OlderProfileRules::scaledPicture(picture), zt::ChangeViewController::cropFrame(ui::Screen::main().size()),
        zt::ChangeViewController::cropperLimitScaleRatio);
    editor->presentViewController(cropper, false);
    // The presentation is run to idle before zooming, because the zoom centre is read from the
    // cropper's geometry.
    f.h().runUntilIdle();
    // Zooms by 2.5 about the crop frame's centre, so the middle of the picture stays under the
    // frame while it grows.
    cropper->cropperView()->zoomBy(2.5, cropper->cropperView()->geometry().cropFrame().center());
    f.h().advance(0.5);
}

void buildModify(fixture::ScreenFixture& f) {
    auto screen = std::dynamic_pointer_cast<zt::ModifyViewController>(zt::routes::ModifyViewController.make());
    if (!screen) return;
    f.push(screen);
    // The modify view is made by hand to fill the screen's bounds, and initView is called before
    // it is added to the screen's view.
    auto modify = ui::View::create<zt::ModifyView>(screen->view()->bounds());
    modify->initView();
    screen->view()->addSubview(modify);
    f.h().advance(0.3);
}

void buildEmpty(fixture::ScreenFixture& f) {
    // Pushes whatever the route makes, without a cast, so this shot shows the route's own screen
    // with nothing added.
    if (auto screen = zt::routes::ModifyViewController.make()) f.push(screen);
    f.h().advance(0.3);
}

// buildCentre returns the screen, so a lambda drops that value to fit the shot's builder
// signature.
[[maybe_unused]] const bool centreRegistered = fixture::addShot(
    "older-user-centre", [](fixture::ScreenFixture& f) { buildCentre(f); }, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool centreSmallRegistered =
    fixture::addShot("older-user-centre-320x480", [](fixture::ScreenFixture& f) { buildCentre(f); },
                     {.device = ui::DeviceProfile::phone320x480});
[[maybe_unused]] const bool editorRegistered =
    fixture::addShot("older-profile-edit", buildEditor, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool editorSmallRegistered =
    fixture::addShot("older-profile-edit-320x480", buildEditor, {.device = ui::DeviceProfile::phone320x480});
[[maybe_unused]] const bool cropperRegistered =
    fixture::addShot("older-profile-cropper-zoomed", buildCropper, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool modifyRegistered =
    fixture::addShot("older-profile-modify-view", buildModify, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool emptyRegistered =
    fixture::addShot("older-profile-empty", buildEmpty, {.device = ui::DeviceProfile::phone375x667});

}  // namespace
