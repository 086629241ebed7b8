#include "platform/kits/ShareKit.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kAppKey = "0123456789abcdef01234567";
constexpr const char* kWeChatAppId = "wxabcdef0123456789";
constexpr const char* kWeChatSecret = "5ecret5ecret5ecret5ecret5ecret00";
constexpr const char* kQQAppId = "1104512345";
constexpr const char* kQQAppKey = "QqKey0123456789x";

class ShareKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override { fnd::setLogSink({}); }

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
    for (const auto& c : cases) EXPECT_EQ(kit_.handleOpenURL(c.url), c.handled) << c.url;
}

TEST_F(ShareKitTest, OwnsATargetsSchemeOnlyOnceItIsConfigured) {
    EXPECT_FALSE(kit_.handleOpenURL("wxabcdef0123456789://oauth"));
    EXPECT_TRUE(kit_.ownSchemes().empty());

    kit_.setAppKey(kAppKey);
    kit_.setWeChatConfiguration("abcdef0123456789", "", "");  // an id without its prefix gets one
    EXPECT_TRUE(kit_.handleOpenURL("wxabcdef0123456789://oauth"));
    EXPECT_FALSE(kit_.handleOpenURL(std::string("wb") + kAppKey + "://response")) << "single sign-on is off";

    kit_.openWeiboSingleSignOn("http://sns.example.com/callback");
    EXPECT_EQ(kit_.ownSchemes(), (std::vector<std::string>{"wxabcdef0123456789", std::string("wb") + kAppKey}));
}

TEST_F(ShareKitTest, SecretsStayOutOfTheLog) {
    configure();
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

TEST(ShareKitShared, TestsCanReplaceTheKitTheProgramUses) {
    auto recording = std::make_shared<kits::RecordingShareKit>();
    recording->handleOpenURLAnswer = true;
    kits::ShareKit::setShared(recording);
    EXPECT_TRUE(kits::ShareKit::shared()->handleOpenURL("x://y"));
    EXPECT_EQ(recording->calls, std::vector<std::string>{"handleOpenURL x://y"});
    kits::ShareKit::setShared(nullptr);
    EXPECT_FALSE(kits::ShareKit::shared()->handleOpenURL("x://y"));
}

}  // namespace
