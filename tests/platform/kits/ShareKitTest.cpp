#include "platform/kits/ShareKit.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "support/ScriptedKitSheets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Fixed configuration values; the WeChat secret and QQ key are searched for in the log lines
// below.
constexpr const char* kAppKey = "0123456789abcdef01234567";
constexpr const char* kWeChatAppId = "wxabcdef0123456789";
constexpr const char* kWeChatSecret = "5ecret5ecret5ecret5ecret5ecret00";
constexpr const char* kQQAppId = "1104512345";
constexpr const char* kQQAppKey = "QqKey0123456789x";

class ShareKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures every log line for the tests to search; TearDown clears it because the
        // lambda holds this.
        fnd::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override { fnd::setLogSink({}); }

    // Configures all three targets, so the kit owns a WeChat, a QQ and a Weibo scheme.
    void configure() {
        kit_.setAppKey(kAppKey);
        kit_.setWeChatConfiguration(kWeChatAppId, kWeChatSecret, "http://www.example.com/");
        kit_.setQQConfiguration(kQQAppId, kQQAppKey, "http://www.example.com/");
        kit_.openWeiboSingleSignOn("http://sns.example.com/callback");
    }

    kits::StandInShareKit kit_;
    std::vector<std::string> lines_;
};

TEST_F(ShareKitTest, TakesOnlyUrlsOfItsOwnSchemes) {
    configure();
    struct Case {
        std::string url;
        bool handled;
    };
    // The scheme must be a whole configured id followed by "://", and the uppercase case shows the
    // match ignores case; an id used as a host, another id, or text with no "://" is turned down.
    const Case cases[] = {
        {"wxabcdef0123456789://oauth?code=0a1b&state=x", true},
        {"WXABCDEF0123456789://pay/?returnKey=1", true},
        {"tencent1104512345://qzapp/mqzone/0?generalpastboard=1", true},
        {std::string("wb") + kAppKey + "://response?id=1", true},
        {"http://www.example.com/", false},
        {"https://wxabcdef0123456789.example.com/", false},
        {"wx1111111111111111://oauth?code=1", false},  // another program's WeChat id
        {"tencent1104512346://qzapp", false},
        {"wb000000000000000000000000://response", false},
        {"zitong://open", false},
        {"mailto:someone@example.com", false},
        {"wxabcdef0123456789", false},  // no scheme at all
        {"://wxabcdef0123456789", false},
        {"", false},
    };
    // The URL is streamed so a failure names its case.
    for (const auto& c : cases) EXPECT_EQ(kit_.handleOpenURL(c.url), c.handled) << c.url;
}

TEST_F(ShareKitTest, OwnsATargetsSchemeOnlyOnceItIsConfigured) {
    // Before any configuration the kit owns no scheme.
    EXPECT_FALSE(kit_.handleOpenURL("wxabcdef0123456789://oauth"));
    EXPECT_TRUE(kit_.ownSchemes().empty());

    kit_.setAppKey(kAppKey);
    // The id is given without its wx prefix; the kit adds it, so the URL above is now claimed.
    kit_.setWeChatConfiguration("abcdef0123456789", "", "");  // an id without its prefix gets one
    EXPECT_TRUE(kit_.handleOpenURL("wxabcdef0123456789://oauth"));
    // The app key alone is not enough: the Weibo scheme is owned only once single sign-on is
    // opened.
    EXPECT_FALSE(kit_.handleOpenURL(std::string("wb") + kAppKey + "://response")) << "single sign-on is off";

    kit_.openWeiboSingleSignOn("http://sns.example.com/callback");
    // ownSchemes lists the WeChat scheme first, then the Weibo one.
    EXPECT_EQ(kit_.ownSchemes(), (std::vector<std::string>{"wxabcdef0123456789", std::string("wb") + kAppKey}));
}

TEST_F(ShareKitTest, SecretsStayOutOfTheLog) {
    configure();
    // Handling an OAuth URL must log at least one line, and none may contain the code parameter.
    kit_.handleOpenURL("wxabcdef0123456789://oauth?code=AuthCode77");
    ASSERT_FALSE(lines_.empty());
    bool idLogged = false;
    for (const auto& line : lines_) {
        EXPECT_EQ(line.find(kWeChatSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(kQQAppKey), std::string::npos) << line;
        EXPECT_EQ(line.find("AuthCode77"), std::string::npos) << line;
        idLogged = idLogged || line.find(kWeChatAppId) != std::string::npos;
    }
    EXPECT_TRUE(idLogged) << "the ids, which are no secret, help whoever reads the log";
}

// Posting through the stand-in: a preview of what would go out, then one answer.
class ShareKitPostTest : public ShareKitTest {
protected:
    void SetUp() override {
        ShareKitTest::SetUp();
        // With the scripted sheets installed, posts show previews; TearDown drains the loop before
        // uninstalling them.
        kits::KitSheets::install(sheets_);
    }
    void TearDown() override {
        fnd::RunLoop::main().runUntilIdle();
        kits::KitSheets::install(nullptr);
        ShareKitTest::TearDown();
    }

    // Posts and answers on the preview; the codes the completion got.
    std::vector<int> post(const kits::SharePost& post, std::optional<bool> answer) {
        std::vector<int> codes;
        // The completion writes into the local codes, so the loop is drained before this returns.
        kit_.post(post, nullptr, [&codes](const kits::ShareResponse& r) { codes.push_back(r.responseCode); });
        EXPECT_TRUE(codes.empty()) << "never inside post()";
        fnd::RunLoop::main().runUntilIdle();
        // With no answer, the post is expected to fail without a preview, so only the loop is
        // drained.
        if (answer) {
            EXPECT_TRUE(codes.empty()) << "no answer while the preview shows";
            // Answering twice checks that the completion still fires once.
            sheets_->share(*answer);
            sheets_->share(*answer);  // a preview that answers twice still completes once
        }
        fnd::RunLoop::main().runUntilIdle();
        return codes;
    }

    std::shared_ptr<testsupport::ScriptedKitSheets> sheets_ = std::make_shared<testsupport::ScriptedKitSheets>();
};

TEST_F(ShareKitPostTest, ThePreviewShowsWhatEachTargetWouldGetAndItsAnswerCompletesOnce) {
    // A link with several query parameters, checked to reach the preview unchanged.
    const std::string link = "http://127.0.0.1:7780/invite/index.jsp?businessid=b&invitation_code=c&projectId=7";
    kit_.setWeChatMessageType(kits::WeChatMessageType::webPage);
    kit_.setPlatformData(kits::SharePlatform::weChatSession, "紫桐房地产众筹", link);
    kit_.setQQMessageType(kits::QQMessageType::news);
    kit_.setPlatformData(kits::SharePlatform::qzone, "紫桐房地产众筹", link);

    // Platforms, text, image name, then two optionals left unset.
    kits::SharePost post{{"wxsession"}, "快来加入紫桐房地产众筹吧", "轮换1", std::nullopt, std::nullopt};
    EXPECT_EQ(this->post(post, true), std::vector<int>{kits::ShareResponse::success});
    post.platforms = {"qzone"};
    EXPECT_EQ(this->post(post, false), std::vector<int>{kits::ShareResponse::cancelled});
    // Moments has no title and link of its own yet: the message goes without them.
    post.platforms = {"wxtimeline"};
    // No platform data is set for wxtimeline, so its preview's url is empty.
    EXPECT_EQ(this->post(post, true), std::vector<int>{kits::ShareResponse::success});

    // One preview per post, in posting order.
    ASSERT_EQ(sheets_->previews.size(), 3u);
    const auto& friends = sheets_->previews[0];
    EXPECT_EQ(friends.targets, "微信好友");
    EXPECT_EQ(friends.title, "紫桐房地产众筹");
    EXPECT_EQ(friends.url, link);
    EXPECT_EQ(friends.text, "快来加入紫桐房地产众筹吧");
    EXPECT_EQ(friends.imageName, "轮换1");
    EXPECT_EQ(sheets_->previews[1].targets, "QQ空间");
    EXPECT_EQ(sheets_->previews[1].url, link);
    EXPECT_EQ(sheets_->previews[2].url, "");
}

TEST_F(ShareKitPostTest, PostsThatCannotBeShownFailWithoutAPreview) {
    // An unknown platform, an empty platform list, a refusing sheet and no sheet at all each give
    // failed, and none shows a preview.
    EXPECT_EQ(post({{"facebook"}, "x", "", std::nullopt, std::nullopt}, std::nullopt),
              std::vector<int>{kits::ShareResponse::failed});
    EXPECT_EQ(post({{}, "x", "", std::nullopt, std::nullopt}, std::nullopt),
              std::vector<int>{kits::ShareResponse::failed});
    sheets_->refuse = true;
    EXPECT_EQ(post({{"qq"}, "x", "", std::nullopt, std::nullopt}, std::nullopt),
              std::vector<int>{kits::ShareResponse::failed});
    kits::KitSheets::install(nullptr);
    EXPECT_EQ(post({{"qq"}, "x", "", std::nullopt, std::nullopt}, std::nullopt),
              std::vector<int>{kits::ShareResponse::failed});
    EXPECT_TRUE(sheets_->previews.empty());
}

TEST_F(ShareKitPostTest, TheWeiboEditorShowsTheTextAndPictureItWasGiven) {
    // The editor puts the link into the text rather than the url and leaves the title empty;
    // confirming it logs a line.
    kit_.openEditor(kits::SharePlatform::sina, "http://127.0.0.1:7780/invite/index.jsp?projectId=7", "轮换1", nullptr,
                    true);
    ASSERT_EQ(sheets_->previews.size(), 1u);
    EXPECT_EQ(sheets_->previews[0].targets, "新浪微博");
    EXPECT_EQ(sheets_->previews[0].text, "http://127.0.0.1:7780/invite/index.jsp?projectId=7");
    EXPECT_EQ(sheets_->previews[0].imageName, "轮换1");
    EXPECT_EQ(sheets_->previews[0].title, "");
    sheets_->share(true);
    bool logged = false;
    for (const auto& line : lines_) logged = logged || line.find("sina editor was confirmed") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(RecordingShareKit, KeepsEveryPostAndEditorAndCompletesWithItsCode) {
    kits::RecordingShareKit kit;
    // Posts complete with postResponseCode, still on a later loop pass.
    kit.postResponseCode = kits::ShareResponse::cancelled;
    kit.setWeChatMessageType(4);
    kit.setPlatformData("wxsession", "标题", "http://x/");
    std::vector<int> codes;
    kit.post({{"wxsession"}, "文字", "轮换1", std::nullopt, std::nullopt}, nullptr,
             [&](const kits::ShareResponse& r) { codes.push_back(r.responseCode); });
    kit.openEditor("sina", "http://x/", "轮换1", nullptr, true);
    EXPECT_TRUE(codes.empty());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(codes, std::vector<int>{kits::ShareResponse::cancelled});
    // Each call is logged by name with its key arguments; post logs its platforms, openEditor only
    // its platform.
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"setWeChatMessageType 4", "setPlatformData wxsession 标题 http://x/",
                                                   "post wxsession", "openEditor sina"}));
    ASSERT_EQ(kit.posts.size(), 1u);
    EXPECT_EQ(kit.posts[0].imageName, "轮换1");
    EXPECT_EQ(kit.editors, (std::vector<kits::RecordingShareKit::EditorOpening>{{"sina", "http://x/", "轮换1", true}}));
    EXPECT_EQ(kit.platformData.at("wxsession").url, "http://x/");
}

TEST(ShareKitShared, TestsCanReplaceTheKitTheProgramUses) {
    auto recording = std::make_shared<kits::RecordingShareKit>();
    recording->handleOpenURLAnswer = true;
    // setShared replaces what shared() returns; after nullptr, shared() gives a kit that answers
    // false for this URL.
    kits::ShareKit::setShared(recording);
    EXPECT_TRUE(kits::ShareKit::shared()->handleOpenURL("x://y"));
    EXPECT_EQ(recording->calls, std::vector<std::string>{"handleOpenURL x://y"});
    kits::ShareKit::setShared(nullptr);
    EXPECT_FALSE(kits::ShareKit::shared()->handleOpenURL("x://y"));
}

}  // namespace
