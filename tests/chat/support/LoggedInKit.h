#pragma once
// A messaging kit logged in as "me" over a scripted relay, in a folder of its own, installed as the
// shared client for the test, on a manual clock.

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ScriptedImTransport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace zt::testing {

class LoggedInKit : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zitong-chat-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        clock_ = std::make_shared<fnd::ManualClock>(1700000000.0);
        fnd::setClock(clock_);
        transport_ = std::make_shared<kits::ScriptedImTransport>();
        client_ = kits::ImClient::create(transport_, root_);
        ASSERT_FALSE(client_->loginWithUsername("me"));
        kits::ImClient::setShared(client_);
    }
    void TearDown() override {
        fnd::RunLoop::main().runUntilIdle();
        kits::ImClient::setShared(nullptr);
        fnd::setClock(nullptr);
        std::filesystem::remove_all(root_);
    }

    // A message as stored: received from `from` unless it is "me".
    kits::ImMessageRef stored(kits::ImMessageBody body, const std::string& from = "ann",
                              std::optional<nlohmann::json> ext = std::nullopt) {
        auto m = std::make_shared<kits::ImMessage>();
        static int counter = 0;
        m->messageId = "m" + std::to_string(++counter);
        m->from = from;
        m->to = from == "me" ? "ann" : "me";
        m->conversationChatter = "ann";
        m->timestamp = 1700000000000;
        m->bodies.push_back(std::move(body));
        if (ext) m->ext = std::move(*ext);
        client_->store()->insertMessages({m});
        return m;
    }

    std::filesystem::path root_;
    std::shared_ptr<fnd::ManualClock> clock_;
    std::shared_ptr<kits::ScriptedImTransport> transport_;
    std::shared_ptr<kits::ImClient> client_;
};

}  // namespace zt::testing
