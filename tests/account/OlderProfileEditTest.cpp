// The older profile editor against the sandbox: the form filled from the profile, keystrokes typed
// into it, the confirm checks, one press that sends the form (and the cropped picture) for the
// logged-in user, silent when saved and telling only a failure, nothing sent while logged out, the
// form staying in place when the keyboard goes, and a picture through picker, scaling and the
// zoomable cropper.
#include "account/oldprofile/ChangeViewController.h"
#include "account/oldprofile/ModifyView.h"
#include "account/oldprofile/ModifyViewController.h"
#include "account/oldprofile/OlderProfileCalls.h"
#include "account/oldprofile/OlderProfileRules.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zt::ChangeViewController;
using zt::OlderProfileRules;

class OlderProfileEditTest : public ::testing::Test {
protected:
    // Logs in the sample verified user unless told not to, then fills the editor's profile before
    // the push so the form is built from these values; the picture address is left empty.
    void open(bool loggedIn = true) {
        if (loggedIn) {
            ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
        }
        screen = std::make_shared<ChangeViewController>();
        screen->userInfor.user_name = "张伟";
        screen->userInfor.id_number = "110105199003071239";
        screen->userInfor.phone_no = fixture::verifiedUser().phone;
        screen->userInfor.address = "北京市朝阳区建国路88号";
        screen->userInfor.email = "zhangwei@example.com";
        screen->userInfor.user_pic_url = "";
        f.push(screen);
    }
    // Counts the toasts in the scroll view whose detail text matches exactly, so a test can tell
    // one message from another and can see a message shown twice.
    int toasts(const std::string& detail) {
        int n = 0;
        for (const auto& box : ui::ProgressHud::boxesInView(*screen->scrollView())) n += box->detailsLabelText() == detail;
        return n;
    }
    // Counts the requests the sandbox gateway has taken for one service name across the whole
    // test, so a test can tell one send from two.
    std::size_t received(std::string_view what) {
        std::size_t n = 0;
        for (const auto& r : f.gateway().received()) n += r.what == what;
        return n;
    }
    // The profile the sandbox now holds, read the older way.
    zt::UserCenterInformation profile() {
        zt::UserCenterInformation out;
        bool done = false;
        // Reads for the fixed user id. Any of the three callbacks ends the wait, but only a
        // success fills the result, so a refusal or a transport failure gives back a
        // default-constructed profile.
        auto ticket = zt::OlderProfileCalls::userInfo("10000001")
                          .send(&zt::URLDeal::getUserCenterInformationWithinfo,
                                [&](const zt::UserCenterInformation& r) { out = r, done = true; },
                                [&](const zt::UserCenterInformation&, const std::string&) { done = true; },
                                [&](const zt::GatewayError&) { done = true; });
        EXPECT_TRUE(f.waitUntil([&] { return done; }));
        return out;
    }
    // Every toast and progress box the screen shows.
    std::size_t boxes() {
        // Toasts and progress boxes can sit in the scroll view or in the root view, so both are
        // summed; a test that expects nothing shown needs both to be empty.
        return ui::ProgressHud::boxesInView(*screen->scrollView()).size() +
               ui::ProgressHud::boxesInView(*screen->view()).size();
    }
    void press() { ASSERT_TRUE(f.h().tap(*screen->changeView()->sureBtn)); }
    // A cropped picture to send, as the cropper hands one over.
    void choosePicture() {
        // A 100 x 100 all-blue picture with a full-size crop frame and a limit ratio of 20. It is
        // presented and the run loop drained so the cropper's view exists before its picture is
        // read.
        auto cropper = std::make_shared<zt::ImageCropperViewController>(
            gfx::Picture::draw({100, 100}, 1, [](gfx::Painter& p) { p.fillRect({0, 0, 100, 100}, gfx::Color::rgb(0, 0, 200)); }),
            gfx::Rect{0, 0, 100, 100}, 20);
        screen->presentViewController(cropper, false);
        f.h().runUntilIdle();
        // The finish call is made directly instead of by tapping the confirm button, so no
        // delegate has to be set, and the screen is left holding picture bytes to send.
        screen->imageCropperDidFinished(*cropper, cropper->cropperView()->picture());
        finishTransition();
        // Tests that rely on a picture going out with the form depend on this holding.
        ASSERT_FALSE(screen->imageData().empty());
    }
    // Waits out a modal present or dismiss; the extra 0.05 s keeps the advance just past the
    // animation's end.
    void finishTransition() { f.h().advance(ui::ViewController::modalTransitionDuration + 0.05); }

    fixture::ScreenFixture f;
    std::shared_ptr<ChangeViewController> screen;
};

TEST_F(OlderProfileEditTest, TheFormIsFilledOnceAndKeystrokesFollowTheRules) {
    open();
    const auto& v = *screen->changeView();
    EXPECT_EQ(screen->title(), "修改用户信息");
    // The layout file is chosen by screen width: 375 gives one name and 320 gives the narrower
    // layout's.
    EXPECT_EQ(zt::changeVIew::fileForWidth(375), "Change");
    EXPECT_EQ(zt::changeVIew::fileForWidth(320), "change5");
    EXPECT_EQ(v.nameTileLabel->text(), "张伟");
    EXPECT_EQ(v.numberLabel->text(), fixture::verifiedUser().phone);
    EXPECT_EQ(v.addText->text(), "北京市朝阳区建国路88号");
    EXPECT_EQ(v.numberText->tag(), OlderProfileRules::idNumberTag);
    EXPECT_EQ(v.numberTwoText->keyboardType(), ui::KeyboardType::numberPad);
    EXPECT_EQ(v.sureBtn->backgroundColor(), zt::changeVIew::sureColor());

    ASSERT_TRUE(f.h().tap(*v.numberText));
    // The identity field already holds 18 characters, so this one keystroke would make 19 and is
    // refused, with one length toast.
    ASSERT_TRUE(f.h().type("1"));
    EXPECT_EQ(v.numberText->text(), "110105199003071239") << "a nineteenth character is refused";
    EXPECT_EQ(toasts(OlderProfileRules::idNumberLength), 1);
    EXPECT_EQ(v.numberText->clearButtonMode(), ui::TextFieldViewMode::always);

    // Cleared first so the next keystroke is the field's first character, and a leading 2 is
    // refused by the phone rule.
    v.numberTwoText->setText("");
    ASSERT_TRUE(f.h().tap(*v.numberTwoText));
    ASSERT_TRUE(f.h().type("2"));
    EXPECT_EQ(v.numberTwoText->text(), "");
    // Typed one character at a time: the first eleven are taken and the twelfth is refused. That
    // refusal plus the leading 2's makes two phone toasts.
    ASSERT_TRUE(f.h().type("138001380001"));
    EXPECT_EQ(v.numberTwoText->text(), "13800138000") << "a twelfth character is refused";
    EXPECT_EQ(toasts(OlderProfileRules::phoneKeystroke), 2);
}

TEST_F(OlderProfileEditTest, AnInvalidIdentityNumberAloneIsReportedAndNothingIsSent) {
    open();
    // Differs from the valid sample only in its last character. Phone and email still pass, so the
    // confirm check reports the identity number alone.
    screen->changeView()->numberText->setText("110105199003071230");
    press();
    EXPECT_EQ(toasts(OlderProfileRules::badIdNumber), 1);
    EXPECT_EQ(toasts(OlderProfileRules::badPhone) + toasts(OlderProfileRules::badEmail), 0);
    // Half a second leaves room for any request that would have gone out after the toast.
    f.h().advance(0.5);
    EXPECT_EQ(received(zt::services::fillfullinfo) + received(zt::services::uploadpic), 0u);
}

TEST_F(OlderProfileEditTest, OnePressSendsTheFormAndASaveShowsNothing) {
    open();
    // Only the next save is held, for 300 ms, so the test can see the screen mid-submission.
    f.gateway().setSwitch(zt::services::fillfullinfo, sandbox::TestSwitch::delay(300).forNext(1));
    screen->changeView()->addText->setText("上海市浦东新区世纪大道100号");
    press();
    EXPECT_TRUE(screen->submitting());
    EXPECT_FALSE(screen->changeView()->sureBtn->isEnabled());
    EXPECT_EQ(boxes(), 0u) << "no progress box";
    // A second submit while the first is still in flight must not send again; the count below
    // checks for a single request.
    screen->uploadUserInfromationWithBtn();
    ASSERT_TRUE(f.waitUntil([&] { return !screen->submitting(); }, 20, true));
    EXPECT_EQ(received(zt::services::fillfullinfo), 1u) << "one press, one request";
    EXPECT_EQ(received(zt::services::uploadpic), 0u) << "no picture chosen";
    EXPECT_EQ(boxes(), 0u) << "a save shows nothing";
    EXPECT_TRUE(screen->changeView()->sureBtn->isEnabled());
    EXPECT_EQ(screen->changeView()->addText->text(), "上海市浦东新区世纪大道100号") << "the form keeps its texts";
    EXPECT_EQ(f.selectedStack()->topViewController(), screen) << "the screen stays open";
    // Read back through the sandbox, so the saved address is checked and not just the form's text.
    EXPECT_EQ(profile().address, std::optional<std::string>("上海市浦东新区世纪大道100号"));
}

TEST_F(OlderProfileEditTest, AFailedSaveIsToldOnceInTheWordsOfTheLiveScreens) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string_view, sandbox::TestSwitch>> switches;
        const char* toast;
    } cases[] = {
        // The form's refusal by its "message", as the field editor shows it; the picture's by its
        // "message_desc", as the user centre does.
        {"form refused", {{zt::services::fillfullinfo, sandbox::TestSwitch::refuse("资料有误", "desc")}}, "资料有误"},
        {"form unanswered", {{zt::services::fillfullinfo, sandbox::TestSwitch::drop()}},
         ChangeViewController::profileNetworkFailure},
        {"picture refused", {{zt::services::uploadpic, sandbox::TestSwitch::refuse("message", "头像有误")}}, "头像有误"},
        {"picture unanswered", {{zt::services::uploadpic, sandbox::TestSwitch::drop()}},
         ChangeViewController::pictureNetworkFailure},
        {"both refused",
         {{zt::services::uploadpic, sandbox::TestSwitch::refuse("同一失败")},
          {zt::services::fillfullinfo, sandbox::TestSwitch::refuse("同一失败")}},
         "同一失败"},
    };
    open();
    // The picture is chosen once for all cases, so each press sends both the picture and the form
    // and either one can fail.
    choosePicture();
    for (const auto& c : cases) {
        // Switches from the previous case are cleared so only this case's failures apply.
        f.gateway().clearSwitches();
        for (const auto& [service, s] : c.switches) f.gateway().setSwitch(service, s);
        // Boxes still showing from the previous case are counted first, so exactly one new box per
        // press is expected even when both calls are refused.
        const std::size_t before = boxes();
        press();
        ASSERT_TRUE(f.waitUntil([&] { return !screen->submitting(); })) << c.what;
        EXPECT_EQ(toasts(c.toast), 1) << c.what;
        EXPECT_EQ(boxes(), before + 1) << c.what << ": one toast a press";
        EXPECT_TRUE(screen->changeView()->sureBtn->isEnabled()) << c.what;
        f.h().advance(1.5);  // the toast goes
    }
}

TEST_F(OlderProfileEditTest, LoggedOutNothingIsSentAndNoLoginScreenComes) {
    open(false);
    press();
    // Long enough for any send or login screen to appear.
    f.h().advance(0.6);
    EXPECT_FALSE(screen->presentedViewController() || f.selectedStack()->presentedViewController());
    EXPECT_FALSE(screen->submitting());
    EXPECT_TRUE(screen->changeView()->sureBtn->isEnabled());
    EXPECT_EQ(received(zt::services::fillfullinfo) + received(zt::services::uploadpic), 0u);
}

TEST_F(OlderProfileEditTest, TheFormStaysWhereItWasWhenTheKeyboardGoesOrTheScreenIsTapped) {
    open();
    const auto& form = *screen->changeView();
    // The form's frame in window coordinates, so a move of the form itself or a change in any
    // ancestor's offset both show.
    auto onScreen = [&] { return form.convertRectTo(form.bounds(), nullptr); };
    const gfx::Rect resting = onScreen();

    // A tap on an empty part of the screen, with no keyboard up.
    const gfx::Rect root = screen->view()->convertRectTo(screen->view()->bounds(), nullptr);
    // Five points in from the root view's bottom-left corner, where no field lies.
    f.h().tapAt({root.origin.x + 5, root.maxY() - 5});
    f.h().advance(0.5);
    EXPECT_EQ(onScreen(), resting);

    // The keyboard lifts the form by half its height and puts it back as it goes.
    ui::Keyboard::setHeight(216);
    ASSERT_TRUE(f.h().tap(*form.addText));
    // With a 216-point keyboard, half is 108.
    EXPECT_DOUBLE_EQ(onScreen().origin.y, resting.origin.y - 108);
    screen->view()->endEditing(true);
    f.h().advance(0.5);
    EXPECT_EQ(onScreen(), resting);
    // Scrolling stays off after the keyboard goes, so the form cannot be dragged from where it
    // rests.
    EXPECT_FALSE(screen->scrollView()->isScrollEnabled());
    // The keyboard height is global; it is reset so later tests start without it.
    ui::Keyboard::reset();
}

TEST_F(OlderProfileEditTest, APictureIsScaledCroppedZoomedAndSentWithTheForm) {
    open();
    // No camera here: "拍照" does nothing.
    screen->addPhoto();
    auto sheet = screen->sheet();
    ASSERT_TRUE(sheet);
    // The delegate is told of the click by hand and the sheet is then dismissed without animation,
    // in the order a real tap would produce.
    sheet->delegate()->clickedButtonAtIndex(*sheet, 0);
    sheet->dismissWithClickedButtonIndex(0, false);
    finishTransition();
    EXPECT_FALSE(screen->presentedViewController());

    screen->addPhoto();
    sheet = screen->sheet();
    // Index 1 opens the photo library picker.
    sheet->delegate()->clickedButtonAtIndex(*sheet, 1);
    sheet->dismissWithClickedButtonIndex(1, false);
    finishTransition();
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(screen->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::photoLibrary);
    EXPECT_TRUE(f.logged("Picker View Controller is presented"));

    // 1280 x 960, left half red and right half blue, so the colour of the cropped square shows
    // which part was kept.
    auto landscape = gfx::Picture::draw({1280, 960}, 1, [](gfx::Painter& p) {
        p.fillRect({0, 0, 640, 960}, gfx::Color::rgb(200, 0, 0));
        p.fillRect({640, 0, 640, 960}, gfx::Color::rgb(0, 0, 200));
    });
    picker->finish({landscape, nullptr, {}, {}});
    finishTransition();
    auto cropper = std::dynamic_pointer_cast<zt::ImageCropperViewController>(screen->presentedViewController());
    ASSERT_TRUE(cropper);
    finishTransition();
    const auto& geometry = cropper->cropperView()->geometry();
    ASSERT_TRUE(cropper->cropperView()->picture());
    // The short side of 960 is scaled to 640, so the width is 1280 × 640 / 960 ≈ 853.33.
    EXPECT_NEAR(cropper->cropperView()->picture()->size().width, 853.33, 1) << "whole pixels";
    EXPECT_DOUBLE_EQ(cropper->cropperView()->picture()->size().height, 640);
    EXPECT_EQ(geometry.cropFrame(), ChangeViewController::cropFrame(ui::Screen::main().size()));
    // For a 375 x 667 screen this is a square three quarters of the width, 281.25 a side, at x
    // 46.875 and y 333.5 − 140.625 = 192.875.
    EXPECT_EQ(geometry.cropFrame(), (gfx::Rect{375.0 / 8, 667.0 / 2 - 3 * 375.0 / 8, 3 * 375.0 / 4, 3 * 375.0 / 4}));

    // Zoomed into the right half: the cropped square is all blue.
    cropper->cropperView()->zoomBy(2, geometry.cropFrame().center());
    // A move far to the left is clamped so the picture's right edge stays on the frame's right,
    // which leaves the crop over the picture's right side, inside the blue half.
    cropper->cropperView()->move({-1000, 0});
    EXPECT_DOUBLE_EQ(geometry.zoom(), 2);
    ASSERT_TRUE(f.h().tap(*cropper->confirmButton()));
    finishTransition();
    EXPECT_FALSE(screen->presentedViewController());
    const auto shown = screen->changeView()->peopleImage->picture();
    ASSERT_TRUE(shown);
    // At zoom 2 the crop covers 640 / 2 = 320 source pixels a side.
    EXPECT_NEAR(shown->size().width, 320, 1);
    EXPECT_EQ(shown->size().width, shown->size().height);
    EXPECT_EQ(shown->pixel(shown->pixelWidth() / 2, shown->pixelHeight() / 2), gfx::Color::rgb(0, 0, 200));
    ASSERT_GE(screen->imageData().size(), 3u);
    // The bytes to send begin with the JPEG start-of-image marker.
    EXPECT_EQ(screen->imageData()[0], 0xFF);
    EXPECT_EQ(screen->imageData()[1], 0xD8);

    const std::string before = profile().user_pic_url.value_or("");
    press();
    ASSERT_TRUE(f.waitUntil([&] { return !screen->submitting(); }));
    EXPECT_EQ(boxes(), 0u) << "a save shows nothing";
    EXPECT_EQ(received(zt::services::uploadpic), 1u);
    const std::string after = profile().user_pic_url.value_or("");
    EXPECT_NE(after, before);
    // The new address holds the sandbox's picture path and its last eight characters are the user
    // id.
    EXPECT_NE(after.find("/zitong/dev/headphoto/"), std::string::npos) << after;
    EXPECT_EQ(after.substr(after.size() - 8), "10000001");
}

TEST_F(OlderProfileEditTest, TheSandboxTakesOnlyAJpegOfBoundedSizeAsTheOlderPicture) {
    open();
    const std::string before = profile().user_pic_url.value_or("");
    // Sends picture bytes straight through the older call and returns the refusal message. It
    // returns "(none)" when the upload is accepted or fails in transport.
    auto refusal = [&](const std::vector<std::uint8_t>& bytes) {
        std::string message = "(none)";
        bool done = false;
        auto ticket = zt::OlderProfileCalls::uploadPic("10000001", bytes)
                          .send(&zt::URLDeal::alterModelWithJson, [&](const zt::AlterPasswordModel&) { done = true; },
                                [&](const zt::AlterPasswordModel&, const std::string& m) { message = m, done = true; },
                                [&](const zt::GatewayError&) { done = true; });
        EXPECT_TRUE(f.waitUntil([&] { return done; }));
        return message;
    };
    // The eight-byte PNG file signature.
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_NE(refusal(png), "(none)") << "not the older form: refused";
    // 3 << 20 is 3,145,728 bytes, led by JPEG marker bytes so that only the size can be refused.
    std::vector<std::uint8_t> huge(3u << 20, 0);
    huge[0] = 0xFF, huge[1] = 0xD8, huge[2] = 0xFF;
    EXPECT_EQ(refusal(huge), "头像太大");
    // Neither refusal changed the stored picture address.
    EXPECT_EQ(profile().user_pic_url.value_or(""), before);
}

TEST_F(OlderProfileEditTest, TheCropperCancelsAndTheOlderEmptyScreensStand) {
    open();
    // An empty 100 x 100 picture with a 50 x 50 crop frame. The delegate is set here because
    // cancel is reached by a real tap on the cancel button.
    auto cropper = std::make_shared<zt::ImageCropperViewController>(
        gfx::Picture::draw({100, 100}, 1, [](gfx::Painter&) {}), gfx::Rect{20, 20, 50, 50}, 20);
    cropper->delegate = std::static_pointer_cast<zt::ImageCropperDelegate>(screen);
    screen->presentViewController(cropper, false);
    f.h().runUntilIdle();
    const auto before = screen->changeView()->peopleImage->picture();
    ASSERT_TRUE(f.h().tap(*cropper->cancelButton()));
    finishTransition();
    EXPECT_FALSE(screen->presentedViewController());
    // Cancel leaves both the shown picture and the bytes to send untouched.
    EXPECT_EQ(screen->changeView()->peopleImage->picture(), before);
    EXPECT_TRUE(screen->imageData().empty());

    auto empty = std::dynamic_pointer_cast<zt::ModifyViewController>(zt::routes::ModifyViewController.make());
    ASSERT_TRUE(empty);
    f.push(empty);
    EXPECT_EQ(empty->title(), "修改用户信息");

    auto modify = ui::View::create<zt::ModifyView>(gfx::Rect{0, 0, 375, 600});
    // initView is called by hand to build the table and button before they are inspected; the
    // table starts with no rows.
    modify->initView();
    EXPECT_EQ(modify->tableView()->style(), ui::TableViewStyle::grouped);
    EXPECT_EQ(modify->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(modify->uploadBtn()->currentTitle(), std::optional<std::string>("提交"));
    EXPECT_EQ(modify->uploadBtn()->backgroundColor(), zt::ModifyView::uploadColor());
}

}  // namespace
