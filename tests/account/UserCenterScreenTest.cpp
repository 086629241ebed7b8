// The user centre against the sandbox over loopback: the rows of a verified and of an unverified
// user, the rows that open verification, the e-mail through the field editor, and the head picture
// from the picker through object storage and "morve.app.api.uploadpic" to the "我的" tab and the
// next login, with a storage that refuses the put.
#include "account/mine/UserHeadView.h"
#include "net/FirmSettings.h"
#include "account/usercenter/AlterViewController.h"
#include "account/usercenter/HeadPhotoUpload.h"
#include "account/usercenter/UserCenterViewController.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "sandbox/TestSwitch.h"
#include "platform/foundation/Settings.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using zt::UserCenterViewController;

// Some image view under `view` shows the picture loaded from the address.
bool showsPictureFrom(const ui::View& view, const std::string& address) {
    // True when this view is an image view loaded from the address whose picture is set and is not
    // the "people" asset. Otherwise it searches the subviews, skipping any hidden subtree.
    if (auto image = dynamic_cast<const ui::ImageView*>(&view)) {
        if (image->imageURL() == address && image->picture() && image->picture() != gfx::Assets::named("people")) {
            return true;
        }
    }
    for (const auto& sub : view.subviews()) {
        if (!sub->isHidden() && showsPictureFrom(*sub, address)) return true;
    }
    return false;
}

class UserCenterScreenTest : public ::testing::Test {
protected:
    std::shared_ptr<UserCenterViewController> open(const fixture::User& user) {
        // Waits for the screen's first userinfo answer, so later calls to settled count from that
        // point.
        EXPECT_TRUE(f.logIn(user));
        auto screen = std::dynamic_pointer_cast<UserCenterViewController>(zt::routes::UserCenterViewController.make());
        f.push(screen);
        EXPECT_TRUE(settled(*screen));
        return screen;
    }
    // The refresh asked for has been answered.
    bool settled(UserCenterViewController& screen) {
        // Needs more userinfo requests than were last seen and no HUD on screen, then stores the
        // new count. The comma expression stores the count and yields true, and && lets it run
        // only after a successful wait. For example, after open the count is 1, so the next
        // refresh must reach 2.
        return f.waitUntil([&] { return received(zt::services::userinfo) > refreshesSeen_ && !hudUp(screen); }) &&
               (refreshesSeen_ = received(zt::services::userinfo), true);
    }
    static bool hudUp(UserCenterViewController& screen) {
        // The HUD counts as up only while its view exists and is attached to a superview.
        return screen.indicatorView && screen.indicatorView->superview();
    }
    std::vector<std::string> rows(UserCenterViewController& screen) {
        std::vector<std::string> out;
        for (int row = 0; row < 5; ++row) {
            auto cell = screen.userView()->tableView()->cellForRowAtIndexPath({0, row});
            // A missing cell reads as "(none)" instead of failing.
            out.push_back(cell ? cell->textLabel()->text() : "(none)");
        }
        return out;
    }
    std::vector<bool> arrows(UserCenterViewController& screen) {
        std::vector<bool> out;
        for (int row = 0; row < 5; ++row) {
            auto cell = screen.userView()->tableView()->cellForRowAtIndexPath({0, row});
            out.push_back(cell && cell->accessoryType() == ui::TableViewCellAccessoryType::disclosureIndicator);
        }
        return out;
    }
    void tapRow(UserCenterViewController& screen, int row) {
        auto table = screen.userView()->tableView();
        // Calls the selection method directly rather than simulating a touch, then runs the loop
        // so the response happens.
        screen.userView()->tableViewDidSelectRowAtIndexPath(*table, {0, row});
        f.h().runUntilIdle();
    }
    std::size_t received(std::string_view what) {
        std::size_t n = 0;
        for (const auto& r : f.gateway().received()) n += r.what == what;
        return n;
    }
    // The names of all received requests, in arrival order, so a test can check that the put comes
    // before the registration.
    std::vector<std::string> sequence() {
        std::vector<std::string> out;
        for (const auto& r : f.gateway().received()) out.push_back(r.what);
        return out;
    }
    static bool toastIn(const ui::View& view, const std::string& title) {
        for (const auto& box : ui::ProgressHud::boxesInView(view)) {
            if (box->labelText() == title) return true;
        }
        return false;
    }
    bool waitForToast(const ui::View& view, const std::string& title) {
        return f.waitUntil([&] { return toastIn(view, title); });
    }
    // The e-mail row's editor, on screen.
    std::shared_ptr<zt::AlterViewController> openEmailEditor(UserCenterViewController& screen) {
        // Row 3 is the e-mail. The half-second advance lets the editor's push finish.
        tapRow(screen, 3);
        auto editor = std::dynamic_pointer_cast<zt::AlterViewController>(f.selectedStack()->topViewController());
        f.h().advance(0.5);
        return editor;
    }
    // The modal transition's length plus 0.05 seconds, so the transition is sure to be over.
    void finishTransition() { f.h().advance(ui::ViewController::modalTransitionDuration + 0.05); }

    // Picks a picture of one colour through the sheet's "相册" and the picker.
    gfx::PictureRef pick(UserCenterViewController& screen, gfx::Color colour) {
        // Opens the sheet from the head image, picks button 0 through the delegate, and dismisses
        // the sheet without animation.
        screen.userView()->headerView()->tapHeadImage();
        auto sheet = screen.sheet();
        EXPECT_TRUE(sheet);
        if (!sheet) return nullptr;
        EXPECT_EQ(sheet->style(), ui::ActionSheetStyle::blackTranslucent);
        sheet->delegate()->clickedButtonAtIndex(*sheet, 0);
        sheet->dismissWithClickedButtonIndex(0, false);
        finishTransition();
        auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(screen.presentedViewController());
        EXPECT_TRUE(picker);
        if (!picker) return nullptr;
        EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::photoLibrary);
        EXPECT_TRUE(picker->allowsEditing());
        // A 40 × 40 picture at scale 2, filled with the one colour. It is handed to the picker as
        // both the original and the edited picture, together with the crop rectangle.
        auto picture = gfx::Picture::draw({40, 40}, 2, [colour](gfx::Painter& p) { p.fillRect({0, 0, 40, 40}, colour); });
        picker->finish({picture, picture, {0, 0, 40, 40}, {}});
        EXPECT_EQ(screen.userView()->headerView()->headview()->picture(), picture) << "shown at once";
        finishTransition();
        return picture;
    }
    bool waitForUpload(UserCenterViewController& screen) {
        // Waits up to 30 seconds for the upload object to exist and report that it has finished.
        return f.waitUntil([&] { return screen.upload() && screen.upload()->finished(); }, 30);
    }

    fixture::ScreenFixture f;
    std::size_t refreshesSeen_ = 0;
};

TEST_F(UserCenterScreenTest, VerifiedUserSeesTheValuesAndNoArrowsOnVerifiedRows) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_TRUE(screen);
    const auto shown = rows(*screen);
    EXPECT_EQ(shown[0], "姓名：张伟");
    // rfind at position 0 is a prefix test, so only the start of the id and card numbers is fixed.
    EXPECT_EQ(shown[1].rfind("身份证号码：110105", 0), 0u) << shown[1];
    EXPECT_EQ(shown[2], "手机号码：13800000001");
    EXPECT_EQ(shown[3], "邮箱：zhangwei@example.com");
    EXPECT_EQ(shown[4].rfind("提现银行卡：622202", 0), 0u) << shown[4];
    EXPECT_EQ(arrows(*screen), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(screen->userView()->headerView()->username()->text(), "张伟");
    EXPECT_EQ(screen->userView()->headerView()->phonelabel()->text(), "13800000001");

    // Verified rows do nothing.
    for (int row : {0, 1, 2, 4}) tapRow(*screen, row);
    // After tapping the four verified rows, nothing is presented and the screen is still on top.
    finishTransition();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(f.selectedStack()->topViewController(), screen);
}

TEST_F(UserCenterScreenTest, AbsentKeysAnotherUserAndLogOutLeaveTheRecord) {
    // The sandbox leaves empty values out: what the reply lacks stays as the record has it.
    auto screen = open(fixture::unverifiedUser());
    ASSERT_TRUE(screen);
    EXPECT_EQ(f.app->loginUser->email.value_or(""), "");
    EXPECT_EQ(rows(*screen)[3], "邮箱：");
    // The e-mail is set only in the local record. The sandbox leaves empty values out of its
    // reply, so the refresh must not overwrite it.
    f.app->editLoginUser([](zt::LoginModel& u) { u.email = "kept@example.com"; });
    screen->userInformationWIthNetWorkRequest();
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(f.app->loginUser->email, std::optional<std::string>("kept@example.com"));

    // A reply about another user changes nothing.
    zt::UserCenterModel other;
    other.status = "SUCCESS";
    other.user_id = "10000001";
    other.user_status = "1";
    // The reply names user "10000001" while the unverified user is logged in, so its user_status
    // "1" must not be taken.
    screen->userInformationWIthModel(other, f.app->loginUser->user_id.value_or(""));
    EXPECT_EQ(f.app->loginUser->userStatus, std::optional<std::string>("0"));
    // Nor does one after log-out.
    const std::string asked = f.app->loginUser->user_id.value_or("");
    f.logOut();
    zt::UserCenterModel late;
    late.status = "SUCCESS";
    late.user_name = "李雷";
    screen->userInformationWIthModel(late, asked);
    EXPECT_FALSE(f.app->loginUser->username.has_value());
}

TEST_F(UserCenterScreenTest, UnverifiedRowsOpenVerificationAndTheValuesShowAfterReturning) {
    auto screen = open(fixture::unverifiedUser());
    ASSERT_TRUE(screen);
    EXPECT_EQ(arrows(*screen), (std::vector<bool>{true, true, false, true, true}));
    EXPECT_EQ(rows(*screen)[0], "姓名：");
    EXPECT_EQ(rows(*screen)[1], "身份证号：");
    // Unverified, the header shows the phone in place of a name.
    EXPECT_EQ(screen->userView()->headerView()->username()->text(), "13800000002");

    tapRow(*screen, 1);
    finishTransition();
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(nav) << "the real-name screen is up";

    // Verified elsewhere meanwhile (the real-name screen's own request), then closed.
    bool done = false;
    // Sends fillfullinfo directly as the real-name screen would, and waits for any outcome.
    auto ticket = zt::GatewayCall(zt::services::fillfullinfo)
                      .value("username", "李雷")
                      .value("id_number", "110105199003071239")
                      .value("card_no", "6222021002030405067")
                      .value("bankcode", "0102")
                      .value("user_id", f.app->loginUser->user_id)
                      .value("businessid", zt::FirmSettings::current().businessId)
                      .send(zt::rawReply, [&](const nlohmann::json&) { done = true; },
                            [&](const nlohmann::json&, const std::string&) { done = true; },
                            [&](const zt::GatewayError&) { done = true; });
    ASSERT_TRUE(f.waitUntil([&] { return done; }));
    screen->dismissViewController(true);
    finishTransition();
    // Closing the presented screen triggers a userinfo refresh. Its answer shows the new name and
    // number and removes every arrow except the e-mail's.
    ASSERT_TRUE(settled(*screen)) << "coming back refreshes";
    EXPECT_EQ(rows(*screen)[0], "姓名：李雷");
    EXPECT_EQ(rows(*screen)[1], "身份证号码：110105199003071239");
    EXPECT_EQ(arrows(*screen), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(f.app->loginUser->userStatus, std::optional<std::string>("1"));
}

TEST_F(UserCenterScreenTest, EmailThroughTheFieldEditor) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_TRUE(screen);
    auto editor = openEmailEditor(*screen);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "邮箱");
    EXPECT_EQ(editor->inputTextView()->text(), "zhangwei@example.com");

    const std::size_t before = received(zt::services::fillfullinfo);
    // An invalid address gets a toast. The 0.2-second run then lets any request arrive, and none
    // may.
    editor->inputTextView()->setText("not an address");
    editor->saveClick();
    EXPECT_TRUE(toastIn(*editor->view(), "邮箱格式不正确！"));
    f.waitUntil([] { return false; }, 0.2);
    EXPECT_EQ(received(zt::services::fillfullinfo), before) << "an invalid address sends nothing";

    editor->inputTextView()->setText("  li.lei@example.com ");
    editor->saveClick();
    // Pressed twice, yet the count below rises by exactly one.
    editor->saveClick();
    EXPECT_FALSE(editor->saveItem()->isEnabled()) << "one press until the reply";
    // Waits until the editor has been popped back to the user centre.
    ASSERT_TRUE(f.waitUntil([&] { return f.selectedStack()->topViewController() == screen; }, 20, true));
    EXPECT_EQ(received(zt::services::fillfullinfo), before + 1);
    EXPECT_TRUE(toastIn(*ui::Window::keyWindow(), "修改成功！"));
    ASSERT_TRUE(settled(*screen));
    // The refreshed row shows the address with its surrounding spaces gone.
    EXPECT_EQ(rows(*screen)[3], "邮箱：li.lei@example.com") << "sent trimmed";
}

TEST_F(UserCenterScreenTest, EditorRefusalsAndTransportFailures) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_TRUE(screen);
    // A verified name is not changed.
    screen->alterContentWithTitleTitle("张伟", "姓名");
    auto editor = std::dynamic_pointer_cast<zt::AlterViewController>(f.selectedStack()->topViewController());
    ASSERT_TRUE(editor);
    f.h().advance(0.5);
    editor->inputTextView()->setText("王五");
    editor->saveClick();
    // A verified user's name change is refused by the gateway, and the editor stays on top.
    EXPECT_TRUE(waitForToast(*editor->view(), "已实名认证，姓名和身份证号不能修改"));
    EXPECT_EQ(f.selectedStack()->topViewController(), editor);

    f.gateway().setSwitch(zt::services::fillfullinfo, sandbox::TestSwitch::drop());
    editor->inputTextView()->setText("张伟");
    editor->saveClick();
    EXPECT_TRUE(waitForToast(*editor->view(), "网络连接失败！"));
    // After the transport failure the save button is usable again and the editor stays.
    EXPECT_TRUE(editor->saveItem()->isEnabled());
    EXPECT_EQ(f.selectedStack()->topViewController(), editor);
}

TEST_F(UserCenterScreenTest, EditorLeftWhileSavingTakesNobodyWithIt) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_TRUE(screen);
    auto editor = openEmailEditor(*screen);
    ASSERT_TRUE(editor);
    // (selectedStack() runs the loop: taken before the request goes out.)
    auto stack = f.selectedStack();
    editor->inputTextView()->setText("li.lei@example.com");
    editor->saveClick();
    // The request is out right after the save.
    ASSERT_TRUE(editor->saving());
    // Back, and the success arrives while the editor is still sliding out.
    stack->popViewController(true);
    // Once saving has ended and the pop has finished, the user centre must be on top. The success
    // therefore did not pop a second screen.
    ASSERT_TRUE(f.waitUntil([&] { return !editor->saving(); }));
    f.h().advance(0.5);
    EXPECT_EQ(stack->topViewController(), screen);
}

TEST_F(UserCenterScreenTest, PickedPictureIsStoredRegisteredAndShownEverywhere) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_TRUE(screen);
    const std::string before = f.app->loginUser->picurl.value_or("");
    // Counted before the pick, so a refresh caused by the picker closing would show as a
    // difference.
    const std::size_t refreshes = received(zt::services::userinfo);
    auto picture = pick(*screen, gfx::Color::rgb(30, 120, 200));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(waitForUpload(*screen));
    EXPECT_TRUE(waitForToast(*screen->view(), "上传成功"));
    EXPECT_EQ(received(zt::services::userinfo), refreshes) << "no refresh after the picker closed";

    // The sandbox received the put, then the registration.
    const auto seen = sequence();
    // The first put under the head-photo path, followed somewhere later by the uploadpic
    // registration.
    const auto put = std::find_if(seen.begin(), seen.end(), [](const std::string& w) { return w.rfind("PUT /zitong/dev/headphoto/", 0) == 0; });
    ASSERT_NE(put, seen.end());
    EXPECT_NE(std::find(put, seen.end(), std::string(zt::services::uploadpic)), seen.end());
    const std::string key = screen->upload()->key();
    // 14 characters of prefix, plus 18 for a time such as "2016-03-0114-05-09", plus the
    // 8-character user id "10000001".
    EXPECT_EQ(key.size(), std::string("dev/headphoto/").size() + 18 + 8);
    EXPECT_EQ(key.substr(key.size() - 8), "10000001");

    const std::string address = f.app->loginUser->picurl.value_or("");
    EXPECT_NE(address, before);
    // The stored address includes the uploaded key and differs from the old one.
    EXPECT_NE(address.find(key), std::string::npos);
    EXPECT_EQ(screen->userView()->headerView()->headview()->picture(), picture);

    // A fresh login knows it.
    zt::LoginModel fresh;
    bool done = false;
    // A separate login parsed by getLoginWithJsonInfo. The picture address it returns must be the
    // new one.
    auto ticket = zt::GatewayCall(zt::services::login)
                      .value("phone", fixture::verifiedUser().phone)
                      .value("password", fixture::verifiedUser().password)
                      .value("businessid", zt::FirmSettings::current().businessId)
                      .value("type", "1")
                      .send(&zt::URLDeal::getLoginWithJsonInfo, [&](const zt::LoginModel& m) { fresh = m; done = true; },
                            [&](const zt::LoginModel&, const std::string&) { done = true; },
                            [&](const zt::GatewayError&) { done = true; });
    ASSERT_TRUE(f.waitUntil([&] { return done; }));
    EXPECT_EQ(fresh.picurl, std::optional(address));

    // The "我的" tab's header loads the new address (it reads loginUser picurl at each appearance).
    f.selectedStack()->popToRootViewController(false);
    auto tabs = f.showTabBar();
    // Selects tab index 3 and waits until a visible image in the window has loaded from the new
    // address.
    tabs->setSelectedIndex(3);
    f.h().runUntilIdle();
    EXPECT_TRUE(f.waitUntil([&] {
        return showsPictureFrom(f.window(), address);
    }));
}

TEST_F(UserCenterScreenTest, FailingStorageShowsTheFailureAndPutsTheOldPictureBack) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_TRUE(screen);
    const auto before = f.app->loginUser->picurl;
    fnd::Settings settings = fnd::Settings::current();
    // A wrong storage secret makes object storage refuse the put.
    settings.storageSecretKey = "not-the-secret";
    fnd::Settings::setCurrent(settings);
    ASSERT_TRUE(pick(*screen, gfx::Color::rgb(200, 40, 40)));
    ASSERT_TRUE(waitForUpload(*screen));
    EXPECT_TRUE(waitForToast(*screen->view(), "上传头像失败"));
    // No uploadpic is sent after a failed put. The record keeps its address, and the header is
    // loaded from the old one again.
    EXPECT_EQ(received(zt::services::uploadpic), 0u);
    EXPECT_EQ(f.app->loginUser->picurl, before);
    EXPECT_EQ(screen->userView()->headerView()->headview()->imageURL(), before.value_or(""))
        << "the previous picture is back";
}

TEST_F(UserCenterScreenTest, NoCameraAlerts) {
    auto screen = open(fixture::verifiedUser());
    ASSERT_TRUE(screen);
    // There is no camera, so an alert with the two texts shows and nothing is presented.
    screen->selectFromTakePhoto();
    f.h().runUntilIdle();
    EXPECT_TRUE(f.showsText("设备无可用相机！"));
    EXPECT_TRUE(f.showsText("温馨提示"));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(UserCenterScreenTest, UploadpicTakesOnlyTheUsersOwnStoredHeadPhoto) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    const std::string base = f.gateway().baseUrl() + "/zitong/dev/headphoto/";
    // Sends uploadpic with the given address for user "10000001". It returns "SUCCESS", the
    // refusal's message, or "failed" after a transport error.
    auto ask = [&](const std::string& address) {
        std::string outcome;
        auto ticket = zt::GatewayCall(zt::services::uploadpic)
                          .value("headphoto", address)
                          .value("user_id", "10000001")
                          .send(zt::rawReply, [&](const nlohmann::json&) { outcome = "SUCCESS"; },
                                [&](const nlohmann::json&, const std::string& m) { outcome = m; },
                                [&](const zt::GatewayError&) { outcome = "failed"; });
        f.waitUntil([&] { return !outcome.empty(); });
        return outcome;
    };
    // The address is well formed but nothing was stored under it.
    EXPECT_EQ(ask(base + "2016-03-0114-05-0910000001"), "头像不存在") << "never stored";
    EXPECT_EQ(ask(base + "2016-03-0114-05-0910000002"), "头像地址不正确") << "another user's key";
    // The time part is not in the stored form, so the address is refused.
    EXPECT_EQ(ask(base + "2016-03-01T14:05:0" + "10000001"), "头像地址不正确") << "no upload time";
    // The right path under another host is refused.
    EXPECT_EQ(ask("http://elsewhere.example/zitong/dev/headphoto/2016-03-0114-05-0910000001"), "头像地址不正确");
    // The right host with a path outside the head-photo prefix is refused.
    EXPECT_EQ(ask(f.gateway().baseUrl() + "/zitong/other/2016-03-0114-05-0910000001"), "头像地址不正确");
}

}  // namespace
