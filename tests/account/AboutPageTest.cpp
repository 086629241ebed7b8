// The about page: the dialled number's rule, the grid's layout and what each target hands to the
// share kit or the SMS composer, the maker block's place, dialling through the URL opener, and the
// interface-file about view that nothing creates.
#include "account/about/AboutViewController.h"
#include "net/FirmSettings.h"
#include "account/about/aboutView.h"
#include "account/about/MenuItemCell.h"
#include "account/about/ServicePhone.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "platform/kits/MessageService.h"
#include "platform/kits/ShareKit.h"
#include "platform/kitviews/MessageComposeViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using zt::AboutViewController;
using zt::ServicePhone;

// The table covers plain digits with an optional single leading '+'. It also shows what gets no
// address: separators, a suffix, a scheme, a doubled plus, a number that is too short, an empty
// string and a 21-digit number.
TEST(ServicePhoneRule, OnlyPlainNumbersAreDialled) {
    const struct {
        const char* number;
        std::optional<std::string> address;
    } cases[] = {
        {"4008008800", "tel://4008008800"},
        {"+8657188886666", "tel://+8657188886666"},
        {"400-800-8800", std::nullopt},
        {"4008008800;rm", std::nullopt},
        {"tel://110", std::nullopt},
        {"++86123", std::nullopt},
        {"12", std::nullopt},
        {"", std::nullopt},
        {"123456789012345678901", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ServicePhone::dialAddress(c.number), c.address) << c.number;
}

// Each expected value is the screen height less 50, 150 or 220, times the scale passed in. On the
// 320-point screen with scale 1 this gives 568 - 50 = 518.
TEST(AboutPageLayout, MakerBlockPlaceByScreenWidth) {
    EXPECT_DOUBLE_EQ(AboutViewController::makerY(320, 568, 1), 518);
    EXPECT_DOUBLE_EQ(AboutViewController::makerY(375, 667, 667.0 / 568), (667 - 150) * 667.0 / 568);
    EXPECT_DOUBLE_EQ(AboutViewController::makerY(414, 736, 736.0 / 568), (736 - 220) * 736.0 / 568);
}

// The device profile is changed for each case, and the one in use before is saved here and
// restored after the loop.
TEST(AboutInterfaceView, TheFileFollowsTheScreenHeightAndEveryOutletIsStyled) {
    const struct {
        ui::DeviceProfile device;
        const char* file;
    } cases[] = {
        {ui::DeviceProfile::phone320x480, "aboutView4s"},
        {ui::DeviceProfile::phone320x568, "aboutView"},
        {ui::DeviceProfile::phone375x667, "aboutView"},
        {ui::DeviceProfile::phone414x736, "aboutView6p"},
    };
    const auto grey = zt::aboutView::grey();
    const auto profile = ui::Screen::main().profile();
    for (const auto& c : cases) {
        ui::Screen::main().setProfile(c.device);
        const gfx::Size screen = ui::Screen::main().size();
        EXPECT_EQ(zt::aboutView::fileForHeight(screen.height), c.file);
        const auto v = zt::aboutView::initWithFun();
        ASSERT_TRUE(v) << c.file;
        EXPECT_TRUE(ui::InterfaceFiles::has(c.file));
        EXPECT_DOUBLE_EQ(v->frame().width(), screen.width) << c.file;
        // The view may be shorter than the screen but never taller.
        EXPECT_LE(v->frame().height(), screen.height) << c.file;

        const auto share = v->shareLabel.lock();
        const auto phoneLabel = v->phoneLabel.lock();
        const auto phone = v->phoneBtn.lock();
        const auto area = v->shareView.lock();
        const auto back = v->backView.lock();
        const auto header = v->aboutHeaderView.lock();
        ASSERT_TRUE(share && phoneLabel && phone && area && back && header) << c.file;
        EXPECT_EQ(share->textColor(), grey);
        EXPECT_EQ(phoneLabel->textColor(), grey);
        EXPECT_EQ(phone->titleColorForState(ui::ControlState::normal), grey);
        EXPECT_EQ(phone->titleColorForState(ui::ControlState::highlighted), grey);
        EXPECT_EQ(phone->titleForState(ui::ControlState::normal), ServicePhone::current());
        // All three separator lines must exist, be grey and lie inside the view.
        for (const auto& line : {v->oneLineVIew.lock(), v->twoLineVIew.lock(), v->threeLineView.lock()}) {
            ASSERT_TRUE(line) << c.file;
            EXPECT_EQ(line->backgroundColor(), std::optional<gfx::Color>(grey)) << c.file;
            EXPECT_TRUE(line->isDescendantOfView(v.get()));
        }
        EXPECT_EQ(area->backgroundColor(), std::optional<gfx::Color>(gfx::Color::white()));
        EXPECT_EQ(back->backgroundColor(), std::optional<gfx::Color>(gfx::Color::white()));
        for (const ui::View* outlet : {static_cast<const ui::View*>(share.get()), static_cast<const ui::View*>(phone.get()),
                                       static_cast<const ui::View*>(header.get())}) {
            EXPECT_TRUE(outlet->isDescendantOfView(v.get())) << c.file;
        }
    }
    ui::Screen::main().setProfile(profile);
}

// The options are taken as a parameter so AboutPageNarrowTest can choose another device.
class AboutPageTest : public ::testing::Test {
protected:
    explicit AboutPageTest(fixture::Options options = {}) : f(options) {}
    void SetUp() override {
        kits::ShareKit::setShared(share);
        kits::MessageService::setShared(sms);
        // The launcher records each argv and reports success, so dialling is captured and nothing
        // is started.
        ui::Application::shared().setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        screen = std::dynamic_pointer_cast<AboutViewController>(zt::routes::AboutViewController.make());
        ASSERT_TRUE(screen);
        f.push(screen);
        // runUntilIdle lets the pushed screen finish loading before any test reads its views.
        f.h().runUntilIdle();
    }
    // Restores the shared kits, the launcher and the firm settings, which the dialling test
    // changes.
    void TearDown() override {
        ui::Application::shared().setLauncher({});
        kits::ShareKit::setShared(nullptr);
        kits::MessageService::setShared(nullptr);
        zt::FirmSettings::setCurrent(saved);
    }
    std::shared_ptr<zt::MenuItemCell> cell(int index) {
        // Layout comes first so that cellForItemAtIndexPath can find a cell for a visible item.
        screen->collectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<zt::MenuItemCell>(
            screen->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0)));
    }
    void tapTarget(int index) {
        auto c = cell(index);
        ASSERT_NE(c, nullptr) << index;
        ASSERT_TRUE(f.h().tap(*c));
        f.h().runUntilIdle();
    }

    // The settings are captured when the fixture is built, before any test changes them.
    zt::FirmSettings saved = zt::FirmSettings::current();
    std::shared_ptr<kits::RecordingShareKit> share = std::make_shared<kits::RecordingShareKit>();
    std::shared_ptr<kits::ScriptedMessageService> sms = std::make_shared<kits::ScriptedMessageService>();
    std::vector<std::vector<std::string>> launched;
    fixture::ScreenFixture f;
    std::shared_ptr<AboutViewController> screen;
};

TEST_F(AboutPageTest, SixTargetsEachHandTheirTextToTheKit) {
    ASSERT_EQ(screen->items().size(), 6u);
    EXPECT_EQ(screen->items()[0].umi_title, "QQ空间");
    EXPECT_EQ(screen->items()[5].umi_img_bg, "6");
    EXPECT_EQ(cell(1)->lab_title->text(), "微信朋友圈");
    // The side is the screen width less 60, divided by 3. The default device gives (375 - 60) / 3,
    // and the 320-point test expects 260 / 3.
    EXPECT_DOUBLE_EQ(AboutViewController::itemSide(), (375.0 - 60) / 3);

    const struct {
        int index;
        const char* platform;
        const char* text;
    } posts[] = {{0, "qzone", "分享扣扣空间文字"},
                 {1, "wxtimeline", "分享微信朋友圈内嵌文字"},
                 {3, "qq", "分享扣扣文字"},
                 {4, "wxsession", "分享微信好友内嵌文字"}};
    for (const auto& p : posts) {
        // The recorded posts are cleared before each tap, so exactly one post must come from each
        // target.
        share->posts.clear();
        tapTarget(p.index);
        ASSERT_EQ(share->posts.size(), 1u) << p.platform;
        EXPECT_EQ(share->posts[0], (kits::SharePost{{p.platform}, p.text, "180 180", std::nullopt, std::nullopt}));
    }
    EXPECT_TRUE(f.logged("分享成功！"));

    // Target 2 goes through the share kit's editor rather than a direct post, so no post is
    // recorded.
    share->posts.clear();
    tapTarget(2);
    ASSERT_EQ(share->editors.size(), 1u);
    EXPECT_EQ(share->editors[0].platform, "sina");
    EXPECT_EQ(share->editors[0].text, "分享新浪微博内嵌文字");
    EXPECT_TRUE(share->posts.empty());
}

TEST_F(AboutPageTest, SmsInvitesWithTheFirmsAddressOrOnlyLogs) {
    // With sending turned off, the tap only logs and presents no composer.
    sms->canSend = false;
    tapTarget(5);
    EXPECT_FALSE(screen->presentedViewController()) << "nothing is shown";
    EXPECT_TRUE(f.logged("设备不支持短信"));

    sms->canSend = true;
    tapTarget(5);
    auto composer = std::dynamic_pointer_cast<kitviews::MessageComposeViewController>(screen->presentedViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->body(), "紫桐来报道啦，下载地址" + zt::FirmSettings::current().firmWebAddress);
    // Time is advanced past the presenting transition so that the cancel button can be tapped.
    f.h().advance(ui::ViewController::modalTransitionDuration + 0.05);
    ASSERT_TRUE(f.h().tap(*composer->cancelButton()));
    ASSERT_TRUE(f.waitUntil([&] { return !screen->presentedViewController(); }, 5, true));
    EXPECT_TRUE(f.logged("发短信取消"));
}

TEST_F(AboutPageTest, DialsTheNumberFromTheSettingsThroughTheUrlOpener) {
    const auto& button = screen->aboutUsView()->phoneBtn;
    EXPECT_EQ(button->titleForState(ui::ControlState::normal), std::optional<std::string>(ServicePhone::current()));
    ASSERT_TRUE(f.h().tap(*button));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].back(), "tel://" + ServicePhone::current());

    // A setting that is not a plain number is shown but never handed on.
    zt::FirmSettings settings = saved;
    // A number with a space and a ';' fails the dial rule, so the new screen's action returns
    // false and launches nothing.
    settings.servicePhone = "400 800;x";
    zt::FirmSettings::setCurrent(settings);
    auto other = std::dynamic_pointer_cast<AboutViewController>(zt::routes::AboutViewController.make());
    f.push(other);
    f.h().runUntilIdle();
    EXPECT_FALSE(other->aboutUsView()->ringupPhoneAction());
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(AboutPageTest, TheProfileNeverGrowsPast999Points) {
    EXPECT_GT(screen->profileLabel()->frame().height(), 13);
    std::string longText;
    // 400 copies of the profile text are enough to pass the height cap.
    for (int i = 0; i < 400; ++i) longText += AboutViewController::firmProfile;
    const double height = AboutViewController::profileHeight(longText, 276);
    EXPECT_LE(height, 999);
    // The measured height stays under the cap of 999 and above 950, so the cap cuts at whole lines
    // near the limit.
    EXPECT_GT(height, 950) << "as many whole lines as fit";
}

class AboutPageNarrowTest : public AboutPageTest {
protected:
    AboutPageNarrowTest() : AboutPageTest({.device = ui::DeviceProfile::phone320x568}) {}
};

TEST_F(AboutPageNarrowTest, CellsTakeTheirFixedFramesOnA320PointScreen) {
    EXPECT_DOUBLE_EQ(AboutViewController::itemSide(), 260.0 / 3);
    auto c = cell(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->lab_title->frame(), (gfx::Rect{0, 48, 90, 20}));
    EXPECT_EQ(c->imgView_icon->frame(), (gfx::Rect{0, 0, 40, 40}));
    // This matches makerY(320, 568, 1) = 518.
    EXPECT_DOUBLE_EQ(screen->makerView()->frame().origin.y, 518);
}

}  // namespace
