// The invitation page against the sandbox gateway: its layout, the link it builds (and what the
// sandbox's invitation page makes of it), what each share target hands to the share kit or the SMS
// composer, and the row that opens the friend picker.
#include "app/Routes.h"
#include "net/FirmSettings.h"
#include "friends/invite/InviteLink.h"
#include "friends/invite/ShareItemCell.h"
#include "friends/invite/ShareViewController.h"
#include "friends/invite/ZhuliFriendViewController.h"
#include "platform/foundation/Paths.h"
#include "platform/kits/HttpClient.h"
#include "platform/kits/MessageService.h"
#include "platform/kits/WebPageFetcher.h"
#include "platform/kitviews/MessageComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "program/fixture/ScreenFixture.h"
#include "sandbox/Gateway.h"
#include "tests/friends/support/InviteHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

using zt::ShareViewController;

// Every test starts logged in as the verified sample user with the tab bar shown, and holds a copy
// of one project whose status is "3".
class ShareScreenTest : public ::testing::Test {
protected:
    // The fixture is built from these options before SetUp runs. The narrow subclass uses this
    // constructor to change the device; everything else takes the defaults.
    explicit ShareScreenTest(fixture::Options options = {}) : f(options) {}

    // A fatal failure here stops the test before any screen is opened. The project lookup needs
    // the logged-in fixture's gateway.
    void SetUp() override {
        ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
        f.showTabBar();
        // Throws if none of the first five home-list pages has a project in status "3".
        project = invite_test::projectInStatus(f, "3");
    }

    // The route builds the screen from the project. The cast is null if the route yields another
    // controller type. Running until idle lets the pushed screen load and lay out, so callers can
    // read frames at once.
    std::shared_ptr<ShareViewController> open() {
        auto screen = std::dynamic_pointer_cast<ShareViewController>(zt::routes::ShareViewController.make(project));
        EXPECT_NE(screen, nullptr);
        f.push(screen);
        f.h().runUntilIdle();
        return screen;
    }
    // Laying out first makes the cell at this index exist before it is looked up. A failed ASSERT
    // here returns only from this helper, and the calling test carries on.
    void tapTarget(ShareViewController& screen, int index) {
        screen.collectionView()->layoutIfNeeded();
        auto cell = screen.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(f.h().tap(*cell));
        f.h().runUntilIdle();
    }
    // The fetcher reports through a callback, so the page is captured in an optional and polled
    // for. On timeout this returns a default WebPage, and the caller's status check then fails.
    kits::WebPage fetch(const std::string& url) {
        std::optional<kits::WebPage> page;
        kits::WebPageFetcher(kits::HttpClient::shared()).fetch(url, [&](kits::WebPage p) { page = std::move(p); });
        EXPECT_TRUE(f.waitUntil([&] { return page.has_value(); }));
        return page.value_or(kits::WebPage{});
    }

    // Owns the simulated app, the share kit recorder, the clock and the sandbox gateway that every
    // helper drives.
    fixture::ScreenFixture f;
    zt::CrowdDetailInfoModel project;
};

class ShareScreenNarrowTest : public ShareScreenTest {
protected:
    // A 320-point-wide phone. The frames and the 16-point font below depend on this width.
    ShareScreenNarrowTest() : ShareScreenTest({.device = ui::DeviceProfile::phone320x568}) {}
};

TEST_F(ShareScreenNarrowTest, LaysOutTheGridTheBandAndTheRowForTheNarrowScreen) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "亲友助力");
    EXPECT_EQ(screen->collectionView()->frame(), (gfx::Rect{0, 20, 320, 232}));
    EXPECT_EQ(screen->lineLabel()->frame(), (gfx::Rect{0, 312, 320, 10}));
    EXPECT_EQ(screen->backView()->frame(), (gfx::Rect{0, 322, 320, 70}));
    EXPECT_EQ(screen->friendImageView()->frame(), (gfx::Rect{80, 15, 40, 40}));
    EXPECT_EQ(screen->titleLabel()->frame(), (gfx::Rect{130, 25, 90, 20}));
    // The button covers the whole band, which is why a tap anywhere on the row opens the picker in
    // the last test.
    EXPECT_EQ(screen->friendBtn()->frame(), screen->backView()->bounds());

    screen->collectionView()->layoutIfNeeded();
    // All six targets fit on screen at once: two lines of three.
    ASSERT_EQ(screen->collectionView()->visibleCells().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        auto cell = std::dynamic_pointer_cast<zt::ShareItemCell>(
            screen->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(i, 0)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->frame().size, (gfx::Size{84, 104}));
        // Cells follow the order of targetTitles. Index 4 is SMS and index 5 is Sina Weibo in the
        // tests below.
        EXPECT_EQ(cell->shareLabel()->text(), ShareViewController::targetTitles[std::size_t(i)]);
        EXPECT_EQ(cell->shareLabel()->font().size, 16);
        EXPECT_EQ(cell->model()->shareIV, cell->model()->shareTitle) << "each icon is named like its title";
    }
    // Three a line, 17 points apart.
    auto first = screen->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0))->frame();
    auto second = screen->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(1, 0))->frame();
    auto fourth = screen->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(3, 0))->frame();
    // The width works out as 17 + 84 + 17 + 84 + 17 + 84 + 17 = 320, so the three cells and four
    // gaps fill the narrow screen exactly.
    EXPECT_EQ(first.origin, (gfx::Point{17, 12}));
    EXPECT_EQ(second.minX() - first.maxX(), 17);
    EXPECT_GT(fourth.minY(), first.maxY());
}

TEST_F(ShareScreenTest, TitlesUseTheLargerFontAwayFromTheNarrowScreen) {
    auto screen = open();
    screen->collectionView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<zt::ShareItemCell>(
        screen->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    // Off the narrow profile, the same label is 17 points instead of 16.
    EXPECT_EQ(cell->shareLabel()->font().size, 17);
}

TEST_F(ShareScreenTest, TheLinkOpensTheSandboxPageNamingTheInviterAndTheProject) {
    auto screen = open();
    const auto& settings = zt::FirmSettings::current();
    // The sample values need no escaping, so plain concatenation must equal the built link. This
    // pins the parameter order to businessid, invitation_code, projectId.
    EXPECT_EQ(screen->shareUrl(), settings.invitePageEndpoint() + "?businessid=" + settings.businessId +
                                      "&invitation_code=" + invite_test::kVerifiedCode +
                                      "&projectId=" + project.projectId.value_or(""));
    // A 200 page carrying both the inviter's nickname and the project name shows that the sandbox
    // resolved every parameter.
    const auto page = fetch(screen->shareUrl());
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(invite_test::kVerifiedNickname), std::string::npos);
    EXPECT_NE(page.body.find(project.name.value_or("?")), std::string::npos);

    // A link of another business, with a code that names nobody, or for a project that does not
    // exist, is refused.
    EXPECT_EQ(fetch(zt::invitationLink(settings.invitePageEndpoint(), settings.businessId, "NOSUCHCODE",
                                       project.projectId.value_or("")))
                  .status,
              404);
    EXPECT_EQ(fetch(zt::invitationLink(settings.invitePageEndpoint(), "bus_other", invite_test::kVerifiedCode,
                                       project.projectId.value_or("")))
                  .status,
              404);
    EXPECT_EQ(fetch(zt::invitationLink(settings.invitePageEndpoint(), settings.businessId, invite_test::kVerifiedCode,
                                       "no-such-project"))
                  .status,
              404);
}

TEST_F(ShareScreenTest, ValuesThatMeanSomethingInAQueryArriveAsTheyWere) {
    // A business id with "&", "=", "#", a blank and Chinese, on a sandbox of its own.
    sandbox::Options options;
    // Port 0 lets the second sandbox pick free ports, so it cannot clash with the fixture's own
    // gateway. The real port is read back below.
    options.gatewayPort = 0;
    options.invitePagePort = 0;
    // The "&" and "=" would add a query parameter, "#" would start a fragment, and the blank and
    // the Chinese need percent-encoding.
    options.businessId = "bus&kind=1 紫桐#a";
    sandbox::Gateway other(options);
    ASSERT_TRUE(other.start());
    const std::string address =
        "http://127.0.0.1:" + std::to_string(other.invitePagePort()) + zt::FirmSettings::current().invitePagePath;

    // Only an encoding invitationLink lets this business id reach the second sandbox intact.
    const auto page = fetch(zt::invitationLink(address, options.businessId, invite_test::kVerifiedCode,
                                               project.projectId.value_or("")));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(invite_test::kVerifiedNickname), std::string::npos);
    EXPECT_NE(page.body.find(project.name.value_or("?")), std::string::npos);

    // Written in as they are, the same values break the query.
    const auto raw = fetch(address + "?businessid=" + options.businessId +
                           "&invitation_code=" + invite_test::kVerifiedCode + "&projectId=" + project.projectId.value_or(""));
    // Unencoded, "&kind=1" splits off as a parameter of its own and "#a" drops out of the query,
    // so the page cannot resolve the business.
    EXPECT_NE(raw.status, 200);
}

TEST_F(ShareScreenTest, EachKitTargetHandsTheKitWhatItShares) {
    auto screen = open();
    const std::string link = screen->shareUrl();
    const std::string text = ShareViewController::shareText;
    struct Case {
        int index;
        const char* platform;
        const char* call;  // the message-type call the target makes
    };
    // Targets 0–3 go through the kit's post. SMS (4) and Sina (5) are checked apart from these.
    const Case cases[] = {
        {0, "wxsession", "setWeChatMessageType 4"},
        {1, "wxtimeline", "setWeChatMessageType 4"},
        {2, "qq", "setQQMessageType 0"},
        {3, "qzone", "setQQMessageType 0"},  // QQ zone goes by the QQ message type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        // The recordings are cleared per case, so the checks below see only this tap.
        f.share->calls.clear();
        f.share->posts.clear();
        f.share->platformData.clear();
        tapTarget(*screen, c.index);
        ASSERT_EQ(f.share->posts.size(), 1u);
        // Every kit target posts the same text and "轮换1" to its own single platform.
        EXPECT_EQ(f.share->posts[0], (kits::SharePost{{c.platform}, text, "轮换1", std::nullopt, std::nullopt}));
        // The title and link travel as per-platform data, separately from the post.
        EXPECT_EQ(f.share->platformData[c.platform], (kits::SharePlatformData{"紫桐房地产众筹", link}));
        ASSERT_FALSE(f.share->calls.empty());
        // The message-type call must be the first call the kit receives for that platform.
        EXPECT_EQ(f.share->calls.front(), c.call);
    }
    // The success log is checked once, after all four posts have completed.
    f.h().runUntilIdle();
    EXPECT_TRUE(f.logged("分享成功！"));

    // Sina Weibo: the kit's own editor, inside the page, with the link alone.
    tapTarget(*screen, 5);
    ASSERT_EQ(f.share->editors.size(), 1u);
    EXPECT_EQ(f.share->editors[0], (kits::RecordingShareKit::EditorOpening{"sina", link, "轮换1", true}));
    // The count is still the qzone post left from the loop; opening the editor adds none.
    EXPECT_EQ(f.share->posts.size(), 1u) << "no post for the editor";
}

TEST_F(ShareScreenTest, AFailedShareIsNotLoggedAsSuccess) {
    // Set before opening, so every post of this test is answered as cancelled.
    f.share->postResponseCode = kits::ShareResponse::cancelled;
    auto screen = open();
    tapTarget(*screen, 0);
    f.h().runUntilIdle();
    EXPECT_EQ(f.share->posts.size(), 1u);
    EXPECT_FALSE(f.logged("分享成功！"));
}

TEST_F(ShareScreenTest, SmsPutsTheTextAndTheLinkInTheOutbox) {
    auto screen = open();
    tapTarget(*screen, 4);
    auto composer = std::dynamic_pointer_cast<kitviews::MessageComposeViewController>(screen->presentedViewController());
    ASSERT_NE(composer, nullptr);
    // The text and the link are joined with no separator.
    const std::string body = std::string(ShareViewController::shareText) + screen->shareUrl();
    EXPECT_EQ(composer->body(), body);
    EXPECT_TRUE(composer->recipients().empty());
    // Waits past the modal transition so the composer's fields accept taps.
    f.h().advance(ui::ViewController::modalTransitionDuration + 0.05);
    ASSERT_TRUE(f.h().tap(*composer->recipientsField()));
    f.h().type("13800000002");
    ASSERT_TRUE(f.h().tap(*composer->sendButton()));
    ASSERT_TRUE(f.waitUntil([&] { return !screen->presentedViewController(); }, 5, true));
    EXPECT_TRUE(f.logged("发短信成功"));

    std::ifstream outbox(fnd::Paths::documents() / std::string(kits::StandInMessageService::outboxFileName));
    std::string line;
    ASSERT_TRUE(std::getline(outbox, line));
    const auto message = nlohmann::json::parse(line);
    EXPECT_EQ(message["body"], body);
}

TEST_F(ShareScreenTest, SmsOnADeviceThatCannotSendOnlyLogs) {
    // Replaces the shared service so the device's SMS ability can be scripted. It is reset to null
    // at the end of the test.
    auto service = std::make_shared<kits::ScriptedMessageService>();
    kits::MessageService::setShared(service);
    auto screen = open();
    struct Case {
        bool exists;
        bool canSend;
        bool logsUnsupported;
    };
    // A service that exists but cannot send logs "设备不支持短信". With no service at all, nothing is
    // logged. Neither case presents a composer.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}}) {
        service->exists = c.exists;
        service->canSend = c.canSend;
        // Only the lines logged after this point are searched, so the first case's log cannot
        // satisfy the second.
        const auto before = f.logLines().size();
        tapTarget(*screen, 4);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        const auto lines = f.logLines();
        const bool logged = std::find(lines.begin() + long(before), lines.end(), "设备不支持短信") != lines.end();
        EXPECT_EQ(logged, c.logsUnsupported);
    }
    kits::MessageService::setShared(nullptr);
}

TEST_F(ShareScreenTest, TheRowOpensThePickerForTheProjectAndTheLinkFollowsTheUser) {
    auto screen = open();
    // Near the row's right end, away from its icon and text: the invisible button covers it all.
    const auto row = screen->backView();
    // A point 5 points in from the row's bottom-right corner, converted to window coordinates for
    // the tap.
    f.h().tapAt(row->convertPointTo({row->width() - 5, row->height() - 5}, nullptr));
    f.h().runUntilIdle();
    auto stack = f.selectedStack();
    auto picker = std::dynamic_pointer_cast<zt::ZhuliFriendViewController>(stack->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->hidesBottomBarWhenPushed);
    ASSERT_NE(picker->crowdInfomodel, nullptr);
    EXPECT_EQ(picker->crowdInfomodel->projectId, project.projectId);

    // The new code is taken when the share screen reappears. The trailing "&" shows it sits in the
    // invitation_code position, not merely somewhere in the URL.
    f.app->editLoginUser([](zt::LoginModel& user) { user.invitation_code = "ZTNEW1"; });
    stack->popViewController(false);
    f.h().runUntilIdle();
    EXPECT_NE(screen->shareUrl().find("invitation_code=ZTNEW1&"), std::string::npos);
}

}  // namespace
