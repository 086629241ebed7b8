#include "platform/kits/PushKit.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using kits::DeviceToken;
using kits::NotificationType::alert;
using kits::NotificationType::badge;
using kits::NotificationType::sound;
using kits::PushKit;
using kits::StandInPushKit;

namespace {

// What the program does with the platform's description of a token.
std::string stripped(std::string description) {
    // Removes brackets and spaces only, so "<ff0a0001 7f>" becomes "ff0a00017f".
    std::erase_if(description, [](char c) { return c == '<' || c == '>' || c == ' '; });
    return description;
}

// An empty string also passes, since all_of over an empty range holds.
bool isLowerHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class PushKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing a folder;
        // remove_all clears leftovers from an earlier run with the same id.
        base_ = fs::temp_directory_path() / ("zitong-pushkit-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        useInstallation("first");
        // The receiver only appends to tokens_ and errors_, which the tests read after running the
        // main loop.
        PushKit::setReceiver({[this](const DeviceToken& token) { tokens_.push_back(token); },
                              [this](const std::string& error) { errors_.push_back(error); }});
    }
    void TearDown() override {
        // Pending deliveries are drained before the receiver is cleared, so none is left to reach
        // this fixture afterwards.
        fnd::RunLoop::main().runUntilIdle();
        PushKit::setReceiver({});
        fnd::Paths::setRootForTesting(std::nullopt);
        fs::remove_all(base_);
    }

    void useInstallation(const std::string& name) { fnd::Paths::setRootForTesting(base_ / name); }
    fs::path tokenFile() const { return fnd::Paths::documents() / std::string(StandInPushKit::tokenFileName); }

    // One registration on a fresh kit, answered by the loop.
    DeviceToken registerOnce() {
        // A fresh kit on each call, so two equal results must come from the kept file and not from
        // kit state; an empty token is returned when nothing was delivered.
        StandInPushKit kit;
        kit.registerForRemoteNotificationTypes(badge | sound | alert);
        fnd::RunLoop::main().runUntilIdle();
        return tokens_.empty() ? DeviceToken{} : tokens_.back();
    }

    fs::path base_;
    std::vector<DeviceToken> tokens_;
    std::vector<std::string> errors_;
};

TEST_F(PushKitTest, RegistrationDeliversOneTokenOnTheNextLoopPass) {
    auto kit = std::make_shared<StandInPushKit>();
    kit->registerForRemoteNotificationsWithSettings({badge | sound | alert, {}});
    // A second request before the platform answers is answered by the same delivery.
    kit->registerForRemoteNotificationTypes(badge);
    // Delivery is deferred, so nothing may arrive before the loop runs.
    EXPECT_TRUE(tokens_.empty()) << "delivered inside the registering call";

    // runOnce rather than runUntilIdle, so the one token must come on the very next pass; the
    // runUntilIdle after it shows the second request added no delivery.
    fnd::RunLoop::main().runOnce();
    ASSERT_EQ(tokens_.size(), 1u);
    EXPECT_EQ(tokens_[0].size(), 32u);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(tokens_.size(), 1u);
    EXPECT_TRUE(errors_.empty());

    // A later registration is answered again, with the same token.
    kit->registerForRemoteNotificationTypes(badge | sound | alert);
    // Dropping the only owner before the loop runs shows the pending answer does not need the kit
    // alive.
    kit.reset();  // the platform answers even when the kit has gone
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(tokens_.size(), 2u);
    EXPECT_EQ(tokens_[1], tokens_[0]);
}

TEST_F(PushKitTest, AnInstallationKeepsItsTokenAndAnotherGetsItsOwn) {
    const DeviceToken first = registerOnce();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(registerOnce(), first) << "a second start of the same installation";

    std::ifstream kept(tokenFile());
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, PushKit::tokenText(first));
    // Masking with perms::all drops special bits; the kept file must be readable and writable by
    // its owner and nobody else.
    EXPECT_EQ(fs::status(tokenFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The new root has no kept file, so a different token is made.
    useInstallation("second");
    const DeviceToken other = registerOnce();
    ASSERT_EQ(other.size(), 32u);
    EXPECT_NE(other, first);
}

TEST_F(PushKitTest, ADamagedKeptTokenIsSetAsideAndReplaced) {
    // Content that is not token text; registration must still succeed without an error and then
    // keep the new token.
    ASSERT_TRUE(fnd::writeFileAtomically(tokenFile(), "not a token\n"));
    const DeviceToken token = registerOnce();
    ASSERT_EQ(token.size(), 32u);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(registerOnce(), token);

    // Exactly one damaged- copy, even after the second registration, because the replacement token
    // reads back fine.
    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(tokenFile().parent_path()))
        if (entry.path().filename().string().starts_with("push-device-token.damaged-")) ++setAside;
    EXPECT_EQ(setAside, 1);
}

TEST_F(PushKitTest, AnUnreadableKeptTokenIsAFailedRegistration) {
    // A directory cannot be read as the token, so the registration reports exactly one error and
    // no token.
    fs::create_directories(tokenFile());  // a folder where the file should be
    EXPECT_EQ(registerOnce(), DeviceToken{});
    EXPECT_EQ(errors_.size(), 1u);
}

TEST(PushKitToken, DescriptionAndTextOfATokenAgree) {
    DeviceToken token(32);
    // Bytes run 0xa0, 0xa3, ... up to 0xa0 + 31 * 3 = 0xfd, so every byte differs and any
    // reordering would show.
    for (std::size_t i = 0; i < token.size(); ++i) token[i] = static_cast<std::uint8_t>(0xa0 + i * 3);
    const std::string description = PushKit::tokenDescription(token);
    // Four bytes (eight hex digits) per group, groups separated by spaces, all inside angle
    // brackets.
    EXPECT_EQ(description,
              "<a0a3a6a9 acafb2b5 b8bbbec1 c4c7cacd d0d3d6d9 dcdfe2e5 e8ebeef1 f4f7fafd>");
    const std::string text = stripped(description);
    EXPECT_EQ(text.size(), 64u);
    EXPECT_TRUE(isLowerHex(text));
    EXPECT_EQ(text, PushKit::tokenText(token));

    struct Case {
        DeviceToken token;
        std::string description;
    };
    // Edge cases: an empty token gives "<>", a final short group of one byte stands alone, and
    // leading zero digits are kept, as 0x0a prints "0a".
    for (const auto& c : {Case{{}, "<>"}, Case{{0x00}, "<00>"}, Case{{0xff, 0x0a, 0x00, 0x01, 0x7f}, "<ff0a0001 7f>"}}) {
        EXPECT_EQ(PushKit::tokenDescription(c.token), c.description);
        EXPECT_EQ(PushKit::tokenText(c.token), stripped(c.description));
    }
}

TEST_F(PushKitTest, CategoriesAndActionsAreKeptAsGiven) {
    const kits::NotificationAction accept{"action1_identifier", "Accept", kits::NotificationActionActivation::foreground,
                                          false, false};
    const kits::NotificationAction reject{"action2_identifier", "Reject", kits::NotificationActionActivation::background,
                                          true, true};
    const kits::NotificationSettings settings{badge | sound | alert, {{"category1", {accept, reject}}}};

    StandInPushKit standIn;
    standIn.registerForRemoteNotificationsWithSettings(settings);
    EXPECT_EQ(standIn.registeredSettings(), settings);
    // The three types combined compare equal to 7 as registeredTypes.
    EXPECT_EQ(standIn.registeredTypes(), 7u);

    // What the application lets a notification show is told apart: the kit's categories stay, and
    // no second token is asked for.
    standIn.registerUserNotificationSettings({badge | sound | alert, {}});
    // The user settings are stored apart from the registered ones and carry the types with no
    // categories.
    EXPECT_EQ(standIn.userNotificationSettings(), (kits::NotificationSettings{7, {}}));
    EXPECT_EQ(standIn.registeredSettings(), settings);
    fnd::RunLoop::main().runUntilIdle();
    // Only the first registration asked for a token.
    EXPECT_EQ(tokens_.size(), 1u);

    // The recording kit logs each call as text, the settings call as its type mask followed by its
    // category identifiers.
    kits::RecordingPushKit recording;
    recording.start("key", {});
    recording.registerForRemoteNotificationsWithSettings(settings);
    recording.setAutoAlert(false);
    EXPECT_EQ(recording.settings, settings);
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"start key", "registerForRemoteNotificationsWithSettings 7 category1",
                                                          "setAutoAlert false"}));
}

}  // namespace
