#include "platform/kits/MessageService.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class MessageServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zitong-sms-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets pattern.data(). Each test gets a
        // fresh root, and the documents folder, and with it the outbox, resolves inside that root.
        root_ = ::mkdtemp(pattern.data());
        fnd::Paths::setRootForTesting(root_);
        fnd::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it is cleared before the fixture goes away. The root is
        // removed only after Paths stops pointing at it.
        fnd::setLogSink({});
        fnd::Paths::setRootForTesting(std::nullopt);
        fs::remove_all(root_);
    }
    fs::path outbox() const { return fnd::Paths::documents() / std::string(kits::StandInMessageService::outboxFileName); }

    fs::path root_;
    std::vector<std::string> lines_;
};

TEST_F(MessageServiceTest, SendingPutsEachMessageInAPrivateOutboxAndLogsNeitherBodyNorNumbers) {
    kits::StandInMessageService service;
    EXPECT_TRUE(service.composerExists());
    EXPECT_TRUE(service.canSendText());
    ASSERT_TRUE(service.send({{"13800138000"}, "快来加入紫桐房地产众筹吧http://127.0.0.1:7780/invite"}));
    ASSERT_TRUE(service.send({{"13900139000", "13700137000"}, "第二条\n两行"}));

    struct stat st {};
    ASSERT_EQ(::stat(outbox().c_str(), &st), 0);
    // Only the permission bits are compared, and 0600 means read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(outbox());
    std::vector<nlohmann::json> entries;
    for (std::string line; std::getline(in, line);) entries.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["recipients"], nlohmann::json::array({"13800138000"}));
    EXPECT_EQ(entries[0]["body"], "快来加入紫桐房地产众筹吧http://127.0.0.1:7780/invite");
    EXPECT_EQ(entries[1]["body"], "第二条\n两行");
    EXPECT_TRUE(entries[1]["time"].is_number());

    // At least one line must have been logged; otherwise the loop below would check nothing.
    ASSERT_FALSE(lines_.empty());
    for (const auto& line : lines_) {
        EXPECT_EQ(line.find("紫桐"), std::string::npos) << line;
        EXPECT_EQ(line.find("1380013"), std::string::npos) << line;
    }
}

TEST_F(MessageServiceTest, AnOutboxThatCannotBeWrittenFailsTheSending) {
    // A directory at the outbox path makes opening it as a file fail, and send reports that
    // failure.
    fs::create_directories(outbox());  // a folder where the file should be
    kits::StandInMessageService service;
    EXPECT_FALSE(service.send({{"13800138000"}, "正文"}));
}

TEST_F(MessageServiceTest, AnOutboxMadeWithAWiderModeIsNarrowed) {
    { std::ofstream(outbox()) << ""; }
    fs::permissions(outbox(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    ASSERT_TRUE(kits::StandInMessageService().send({{"13800138000"}, "正文"}));
    struct stat st {};
    ASSERT_EQ(::stat(outbox().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ScriptedMessageService, SwitchesEachAnswerAndKeepsWhatWasSent) {
    auto scripted = std::make_shared<kits::ScriptedMessageService>();
    kits::MessageService::setShared(scripted);
    auto service = kits::MessageService::shared();
    EXPECT_TRUE(service->send({{"1"}, "a"}));
    // The send that fails is not kept in sent, so only the first message is there.
    scripted->failSending = true;
    EXPECT_FALSE(service->send({{"2"}, "b"}));
    scripted->exists = false;
    scripted->canSend = false;
    EXPECT_FALSE(service->composerExists());
    EXPECT_FALSE(service->canSendText());
    EXPECT_EQ(scripted->sent, (std::vector<kits::TextMessage>{{{"1"}, "a"}}));
    // Clearing the shared instance makes shared() fall back to a StandInMessageService.
    kits::MessageService::setShared(nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<kits::StandInMessageService>(kits::MessageService::shared()), nullptr);
}

}  // namespace
