// The older user centre against the sandbox: the profile read by GET for the logged-in user only,
// only an exact "SUCCESS" shown, refusals and failures silent; the head picture from the picker
// shown upright and kept as a private "pic.png"; the editor opened with the profile read.
#include "account/oldprofile/ChangeViewController.h"
#include "account/oldusercenter/HeadPictureFile.h"
#include "account/oldusercenter/UserCenterController.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using zt::UserCenterController;

class OlderUserCentreTest : public ::testing::Test {
protected:
    // Each test starts with the head picture file removed, so the existence and permission checks
    // see only what the test itself did.
    void SetUp() override { std::filesystem::remove(zt::HeadPictureFile::path()); }

    void open() {
        // Built through the route rather than constructed, so the route's result type is checked
        // too.
        screen = std::dynamic_pointer_cast<UserCenterController>(zt::routes::UserCenterController.make());
        ASSERT_TRUE(screen);
        f.push(screen);
    }
    // Only the user-info requests, in the order they arrived.
    std::vector<sandbox::Received> sent() {
        std::vector<sandbox::Received> out;
        for (const auto& r : f.gateway().received()) {
            if (r.what == zt::services::userinfo) out.push_back(r);
        }
        return out;
    }
    bool answered(std::size_t requests) {
        // Waits for at least the given number of reads and for the name label to be filled, which
        // shows an answer was displayed.
        return f.waitUntil([&] { return sent().size() >= requests && !screen->userCoterView()->nameLabelTwo->text().empty(); });
    }
    void finishTransition() { f.h().advance(ui::ViewController::modalTransitionDuration + 0.05); }
    // Chooses the sheet's button and answers with the picker it presents (none when none).
    std::shared_ptr<ui::ImagePickerController> choose(int button) {
        screen->addPhoto();
        auto sheet = screen->sheet();
        // With no sheet there is no picker to return, so the caller gets null.
        if (!sheet) return nullptr;
        EXPECT_EQ(sheet->style(), ui::ActionSheetStyle::blackTranslucent);
        sheet->delegate()->clickedButtonAtIndex(*sheet, button);
        sheet->dismissWithClickedButtonIndex(button, false);
        finishTransition();
        return std::dynamic_pointer_cast<ui::ImagePickerController>(screen->presentedViewController());
    }

    fixture::ScreenFixture f;
    std::shared_ptr<UserCenterController> screen;
};

TEST_F(OlderUserCentreTest, ReadsTheLoggedInUsersProfileByGetAndShowsIt) {
    open();
    EXPECT_EQ(screen->title(), "用户中心");
    const auto& v = *screen->userCoterView();
    EXPECT_EQ(zt::UserConterView::fileForWidth(375), "UserConter");
    EXPECT_EQ(zt::UserConterView::fileForWidth(320), "userConter5s");
    EXPECT_DOUBLE_EQ(v.headerImageview->cornerRadius(), 50);
    EXPECT_EQ(v.twoView->backgroundColor(), zt::UserConterView::panelColor());
    // The screen's height less the navigation bar's 44, from the top of the screen's view, which
    // starts under the bar: nothing of it lies over the bar.
    EXPECT_EQ(v.frame(), (gfx::Rect{0, 0, 375, 667 - 44}));
    EXPECT_EQ(v.superview(), screen->view());
    const auto bar = f.selectedStack()->navigationBar();
    // The view's top, in window coordinates, lies at or below the bar's bottom.
    EXPECT_GE(v.convertRectTo(v.bounds(), nullptr).minY(), bar->convertRectTo(bar->bounds(), nullptr).maxY());
    f.h().advance(0.3);
    // The screen was opened before login, so appearing sent no read.
    EXPECT_TRUE(sent().empty()) << "logged out: nothing is sent";

    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    // The read follows the screen's appearance, so appearing again after login sends the first
    // request.
    screen->viewWillAppear(false);
    ASSERT_TRUE(answered(1));
    ASSERT_EQ(sent().size(), 1u);
    // Only the service name and user id are sent, in that order.
    EXPECT_EQ(sent()[0].fieldNames, (std::vector<std::string>{"d_service", "user_id"}));
    EXPECT_EQ(v.nameLabelTwo->text(), "张伟");
    EXPECT_EQ(v.nameLabel->text(), "张伟");
    EXPECT_EQ(v.phoneNumberLabel->text(), fixture::verifiedUser().phone);
    EXPECT_EQ(v.phonenumberTwo->text(), fixture::verifiedUser().phone);
    EXPECT_EQ(v.idCardLabelTwo->text(), "110105199003071239");
    EXPECT_EQ(v.emalLabelTwo->text(), "zhangwei@example.com");
    EXPECT_EQ(v.addLabelTwo->text(), "北京市朝阳区建国路88号");
    EXPECT_EQ(screen->userCenterInfor().user_id, std::optional<std::string>("10000001"));
    // The head picture changes from the bundled placeholder once the sample profile's picture
    // address has loaded.
    ASSERT_TRUE(f.waitUntil([&] { return v.headerImageview->picture() != gfx::Assets::named("people"); }))
        << "the sample head picture by its address";

    // "修改资料" opens the editor with what was read.
    ASSERT_TRUE(f.h().tap(*v.exchangeUserBtn));
    f.h().advance(0.5);
    auto editor = std::dynamic_pointer_cast<zt::ChangeViewController>(f.selectedStack()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->userInfor.user_name, std::optional<std::string>("张伟"));
    EXPECT_EQ(editor->changeView()->emalAddText->text(), "zhangwei@example.com");
}

TEST_F(OlderUserCentreTest, OnlyAnExactSuccessIsShownAndFailuresSayNothing) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    // Only the first read is refused; later reads go through unless the switch changes.
    f.gateway().setSwitch(zt::services::userinfo, sandbox::TestSwitch::refuse("FAIL", "暂停").forNext(1));
    open();
    ASSERT_TRUE(f.waitUntil([&] { return sent().size() == 1; }));
    f.h().advance(0.5);
    const auto& v = *screen->userCoterView();
    EXPECT_EQ(v.nameLabelTwo->text(), "");
    EXPECT_TRUE(ui::ProgressHud::boxesInView(*screen->view()).empty()) << "no toast";
    EXPECT_FALSE(f.showsText("暂停"));

    // From here every read is dropped unanswered.
    f.gateway().setSwitch(zt::services::userinfo, sandbox::TestSwitch::drop());
    const std::size_t before = sent().size();
    screen->viewWillAppear(false);
    ASSERT_TRUE(f.waitUntil([&] { return sent().size() > before; }));
    f.h().advance(0.5);
    EXPECT_EQ(v.nameLabelTwo->text(), "");
    f.gateway().clearSwitch(zt::services::userinfo);

    zt::UserCenterInformation lower;
    lower.status = "success";
    lower.user_name = "李雷";
    // A model with a lowercase "success" status is handed in directly, and the screen neither
    // stores nor shows anything from it.
    screen->getUserCenterInformationWithModel(lower);
    EXPECT_EQ(v.nameLabelTwo->text(), "") << "this screen takes only \"SUCCESS\"";
    EXPECT_FALSE(screen->userCenterInfor().user_name);

    screen->viewWillAppear(false);
    // The dropped read counts as one more than before and this successful read as the second.
    ASSERT_TRUE(answered(before + 2));
    EXPECT_EQ(v.nameLabelTwo->text(), "张伟");
}

TEST_F(OlderUserCentreTest, APickedPictureIsShownUprightAndKeptPrivately) {
    open();
    const auto& head = screen->userCoterView()->headerImageview;
    const gfx::PictureRef before = head->picture();

    // Chosen, then cancelled: nothing changes, no file.
    auto picker = choose(0);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::photoLibrary);
    // Editing in the picker is off, so the picture comes back uncropped.
    EXPECT_FALSE(picker->allowsEditing());
    picker->cancel();
    finishTransition();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(head->picture(), before);
    EXPECT_FALSE(std::filesystem::exists(zt::HeadPictureFile::path()));

    // A picture taken sideways: stored 40 x 20, shown 20 x 40.
    auto stored = gfx::Picture::draw({40, 20}, 1, [](gfx::Painter& p) {
        p.fillRect({0, 0, 20, 20}, gfx::Color::rgb(200, 0, 0));
        p.fillRect({20, 0, 20, 20}, gfx::Color::rgb(0, 0, 200));
    });
    // Stored 40 x 20 with a right orientation, so it displays as 20 x 40 and the screen has to
    // turn it upright.
    auto sideways = stored->withOrientation(gfx::Orientation::right);
    picker = choose(0);
    ASSERT_TRUE(picker);
    picker->finish({sideways, nullptr, {}, {}});
    // The old picture is still shown while the picker's dismissal runs.
    EXPECT_EQ(head->picture(), before) << "processed once the picker has gone";
    finishTransition();
    ASSERT_TRUE(head->picture());
    EXPECT_NE(head->picture(), before);
    EXPECT_EQ(head->picture()->orientation(), gfx::Orientation::up);
    EXPECT_EQ(head->picture()->size(), (gfx::Size{20, 40}));
    EXPECT_EQ(head->contentMode(), gfx::ContentMode::aspectFill);

    const auto file = zt::HeadPictureFile::path();
    ASSERT_TRUE(std::filesystem::exists(file));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Permission bits 0600 give read and write to the owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto kept = gfx::Picture::fromFile(file.string());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), (gfx::Size{20, 40})) << "kept upright";
}

TEST_F(OlderUserCentreTest, WithoutACameraTheAlertSaysSo) {
    open();
    // Index 1 is the camera. It is unavailable in the sandbox, so an alert comes instead of a
    // picker.
    EXPECT_FALSE(choose(1)) << "no picker without a camera";
    EXPECT_TRUE(f.waitForText("Device has no camera"));
    EXPECT_TRUE(f.showsText("Error"));

    // Makes every source report as available. The empty function passed below restores the
    // default, so later tests again have no camera.
    ui::ImagePickerController::setAvailability([](ui::ImagePickerSourceType) { return true; });
    f.tapText("OK");
    f.h().advance(0.5);
    auto picker = choose(1);
    ui::ImagePickerController::setAvailability({});
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::camera);
}

}  // namespace
