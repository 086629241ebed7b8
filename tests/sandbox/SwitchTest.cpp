// Test switches: a service refuses, answers empty lists, answers late or drops the connection, set
// in the process or through the control path, for the next N requests or until cleared.

#include "sandbox/Gateway.h"
#include "tests/sandbox/support/SandboxClient.h"

#include "net/Services.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

using sandbox::TestSwitch;
using sandbox_test::Reply;
using sandbox_test::SandboxClient;

namespace {

namespace svc = zt::services;

// A manual clock is installed before the gateway starts, so delayed switches wait on time the test
// moves.
class SwitchTest : public testing::Test {
protected:
    void SetUp() override {
        SandboxClient::useTestSettings();
        clock_ = std::make_shared<fnd::ManualClock>();
        fnd::setClock(clock_);
        gateway_ = std::make_unique<sandbox::Gateway>(SandboxClient::testOptions());
        ASSERT_TRUE(gateway_->start());
        client_ = std::make_unique<SandboxClient>(gateway_->endpoint());
    }

    // The client and gateway are destroyed before the clock installed in SetUp is cleared, so no
    // waiting reply still uses it.
    void TearDown() override {
        client_.reset();
        gateway_.reset();
        fnd::setClock(nullptr);
    }

    // Asks for 5 entries; the empty-list test expects exactly 5 back once its switch is cleared.
    Reply home() {
        return client_->call(std::string(svc::chiphome), {{"pageStart", "1"}, {"pageSize", "5"}});
    }
    Reply banner() { return client_->call(std::string(svc::getmainlogo), {}); }

    // A switch for the next request is used up once that request has arrived.
    void waitUntilUsedUp() {
        while (!gateway_->switches().empty()) std::this_thread::yield();
    }

    // The control path, as a person's script or a whole-program test uses it.
    enum class Method { Get, Put, Delete };
    // An empty service addresses the whole switch list: GET lists every switch and DELETE clears
    // them all. Delete breaks out of the switch, so every method reaches a return.
    httplib::Result control(Method method, const std::string& service, const std::string& body = "") {
        httplib::Client http("127.0.0.1", gateway_->port());
        const std::string path = std::string(sandbox::kControlPath) + (service.empty() ? "" : "/" + service);
        switch (method) {
            case Method::Get: return http.Get(path);
            case Method::Put: return http.Put(path, body, "application/json");
            case Method::Delete: break;
        }
        return http.Delete(path);
    }

    std::shared_ptr<fnd::ManualClock> clock_;
    std::unique_ptr<sandbox::Gateway> gateway_;
    std::unique_ptr<SandboxClient> client_;
};

// forNext(2) refuses two home requests, then the switch is used up and removed. The banner in
// between shows that another service is untouched.
TEST_F(SwitchTest, RefusalHoldsForTheNextRequestsOnlyAndForThatServiceOnly) {
    ASSERT_TRUE(gateway_->setSwitch(svc::chiphome, TestSwitch::refuse("系统维护中").forNext(2)));
    for (int i = 0; i < 2; ++i) {
        Reply refused = home();
        // A refusal still has HTTP status 200. Both message and desc carry the text, and there is
        // no result field.
        EXPECT_EQ(refused.httpStatus, 200);
        EXPECT_EQ(refused.status(), "FAIL");
        EXPECT_EQ(refused.desc(), "系统维护中");
        EXPECT_EQ(refused.text("message"), "系统维护中");
        EXPECT_FALSE(refused.body.contains("result"));
    }
    EXPECT_EQ(banner().status(), "SUCCESS");
    EXPECT_EQ(home().status(), "SUCCESS");
    EXPECT_TRUE(gateway_->switches().empty());
}

// With two arguments, message and desc differ. The control path sets the same through messageDesc,
// and its listing echoes that field back.
TEST_F(SwitchTest, RefusalCanCarryDifferentMessageAndDescription) {
    gateway_->setSwitch(svc::chiphome, TestSwitch::refuse("简短", "详细说明").forNext(1));
    Reply refused = home();
    EXPECT_EQ(refused.status(), "FAIL");
    EXPECT_EQ(refused.text("message"), "简短");
    EXPECT_EQ(refused.desc(), "详细说明");

    auto set = control(Method::Put, std::string(svc::chiphome),
                       R"({"action": "refuse", "message": "甲", "messageDesc": "乙", "times": 1})");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(nlohmann::json::parse(control(Method::Get, "")->body)[std::string(svc::chiphome)]["messageDesc"], "乙");
    refused = home();
    EXPECT_EQ(refused.text("message"), "甲");
    EXPECT_EQ(refused.desc(), "乙");
}

// Without forNext the switch lasts for every request until cleared. The envelope keeps its
// text/html type, an empty result array and hasMore false.
TEST_F(SwitchTest, EmptyListKeepsTheEnvelopeAndHoldsUntilCleared) {
    gateway_->setSwitch(svc::chiphome, TestSwitch::emptyList());
    for (int i = 0; i < 3; ++i) {
        Reply empty = home();
        EXPECT_EQ(empty.mimeType, "text/html");
        ASSERT_EQ(empty.status(), "SUCCESS");
        EXPECT_TRUE(empty.body["result"].is_array() && empty.body["result"].empty());
        EXPECT_EQ(empty.body["hasMore"], false);
    }
    gateway_->clearSwitch(svc::chiphome);
    EXPECT_EQ(home().body["result"].size(), 5u);
}

TEST_F(SwitchTest, DropClosesTheConnectionWithoutAnAnswerAndRunsNothing) {
    gateway_->setSwitch(svc::chiphome, TestSwitch::drop().forNext(1));
    auto dropped = client_->send(client_->requestFor(std::string(svc::chiphome), {}));
    // gtest evaluates the streamed message only when the check fails, that is, only when a
    // response exists to dereference.
    EXPECT_FALSE(dropped.response) << "status " << dropped.response->status;
    ASSERT_TRUE(dropped.error);
    ASSERT_FALSE(gateway_->received().empty());
    EXPECT_EQ(gateway_->received().back().outcome, "dropped");
    EXPECT_EQ(home().status(), "SUCCESS");
}

// The reply is held 1500 ms on the manual clock. After 1.0 s it still waits, and another 0.5 s
// reaches 1500 ms and releases it. waitUntilUsedUp makes sure the request has taken the switch
// before the clock moves. The banner calls show that other services still answer meanwhile.
TEST_F(SwitchTest, DelayedReplyComesOnceTheClockHasMoved) {
    gateway_->setSwitch(svc::chiphome, TestSwitch::delay(1500).forNext(1));
    auto late = client_->sendLater(client_->requestFor(std::string(svc::chiphome), {}));
    waitUntilUsedUp();
    // Another service answers meanwhile; the delayed one is still waiting for the clock.
    EXPECT_EQ(banner().status(), "SUCCESS");
    // A zero wait only polls, so a reply that has not come yet shows as timeout without blocking.
    EXPECT_EQ(late.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    clock_->advanceBy(1.0);
    EXPECT_EQ(banner().status(), "SUCCESS");
    EXPECT_EQ(late.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    clock_->advanceBy(0.5);
    EXPECT_EQ(sandbox_test::replyOf(late.get()).status(), "SUCCESS");
}

// A refusal delayed 60000 ms is released by moving the clock 60 s. A plain 60000 ms delay is
// released by stopping the gateway without moving the clock, and it then answers normally.
TEST_F(SwitchTest, DelayedRefusalAndStoppingReleaseAWaitingReply) {
    gateway_->setSwitch(svc::chiphome, TestSwitch::refuse("稍后再试").delayedBy(60000).forNext(1));
    auto late = client_->sendLater(client_->requestFor(std::string(svc::chiphome), {}));
    waitUntilUsedUp();
    clock_->advanceBy(60);
    EXPECT_EQ(sandbox_test::replyOf(late.get()).desc(), "稍后再试");

    gateway_->setSwitch(svc::chiphome, TestSwitch::delay(60000).forNext(1));
    auto never = client_->sendLater(client_->requestFor(std::string(svc::chiphome), {}));
    waitUntilUsedUp();
    gateway_->stop();  // returns: the waiting reply is let go
    EXPECT_EQ(sandbox_test::replyOf(never.get()).status(), "SUCCESS");
}

// A service the gateway does not serve takes no switch, and nothing is stored.
TEST_F(SwitchTest, OnlyServedServicesTakeSwitches) {
    EXPECT_FALSE(gateway_->setSwitch("morve.app.api.nosuchservice", TestSwitch::drop()));
    EXPECT_TRUE(gateway_->switches().empty());
}

// "times": 1 refuses one request only. "empty" and "drop" then show in the listing, and an empty
// PUT body gives 400. Deleting one service leaves one switch, and deleting without a service
// clears the rest. The banner succeeds afterwards because its drop switch is gone.
TEST_F(SwitchTest, ControlPathSetsListsAndClearsSwitches) {
    auto set = control(Method::Put, std::string(svc::chiphome),
                       R"({"action": "refuse", "message": "维护", "times": 1})");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(home().desc(), "维护");
    EXPECT_EQ(home().status(), "SUCCESS");

    control(Method::Put, std::string(svc::chiphome), R"({"action": "empty"})");
    control(Method::Put, std::string(svc::getmainlogo), R"({"action": "drop", "delayMs": 0})");
    auto listed = nlohmann::json::parse(control(Method::Get, "")->body);
    EXPECT_EQ(listed[std::string(svc::chiphome)]["action"], "empty");
    EXPECT_EQ(listed[std::string(svc::getmainlogo)]["action"], "drop");
    EXPECT_TRUE(home().body["result"].empty());

    EXPECT_EQ(control(Method::Put, std::string(svc::chiphome), "")->status, 400);
    EXPECT_EQ(control(Method::Delete, std::string(svc::getmainlogo))->status, 200);
    EXPECT_EQ(gateway_->switches().size(), 1u);
    EXPECT_EQ(control(Method::Delete, "")->status, 200);
    EXPECT_TRUE(gateway_->switches().empty());
    EXPECT_EQ(banner().status(), "SUCCESS");
}

// Each malformed PUT is refused and stores nothing: an unknown service gives 404, and a bad body
// gives 400. The negative delay is refused even without an action, and 60001 is one past the
// accepted 60000.
TEST_F(SwitchTest, ControlPathRefusesWhatItCannotTake) {
    struct Case {
        const char* name;
        std::string service;
        std::string body;
        int status;
    } cases[] = {
        {"unknown service", "morve.app.api.nosuchservice", R"({"action": "drop"})", 404},
        {"not JSON", std::string(svc::chiphome), "drop", 400},
        {"unknown action", std::string(svc::chiphome), R"({"action": "explode"})", 400},
        {"misspelt key", std::string(svc::chiphome), R"({"action": "refuse", "mesage": "x"})", 400},
        {"refusal without a message", std::string(svc::chiphome), R"({"action": "refuse"})", 400},
        {"negative delay", std::string(svc::chiphome), R"({"delayMs": -5})", 400},
        {"delay past the bound", std::string(svc::chiphome), R"({"action": "drop", "delayMs": 60001})", 400},
        {"count as text", std::string(svc::chiphome), R"({"action": "drop", "times": "2"})", 400},
        {"description as a number", std::string(svc::chiphome),
         R"({"action": "refuse", "message": "x", "messageDesc": 3})", 400},
    };
    for (const Case& c : cases) {
        auto result = control(Method::Put, c.service, c.body);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name;
    }
    EXPECT_TRUE(gateway_->switches().empty());
}

// A late answer holds one of the gateway's workers while it waits: a switch must not hold them
// for minutes.
TEST_F(SwitchTest, ADelayIsBoundedSoThatOneSwitchCannotHoldTheWorkers) {
    // 600000 ms is refused with a message naming the accepted range, and no switch is set.
    auto refused = control(Method::Put, std::string(svc::chiphome), R"({"delayMs": 600000})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(nlohmann::json::parse(refused->body)["error"],
              "\"delayMs\" must be a whole number of milliseconds from 0 to 60000");
    EXPECT_TRUE(gateway_->switches().empty());

    // Exactly 60000 ms is accepted and stored as maxDelayMs.
    auto longest = control(Method::Put, std::string(svc::chiphome), R"({"delayMs": 60000})");
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->status, 200);
    EXPECT_EQ(gateway_->switches().at(std::string(svc::chiphome)).delayMs, TestSwitch::maxDelayMs);

    // Set in the process, a longer one is cut to the bound.
    ASSERT_TRUE(gateway_->setSwitch(svc::getmainlogo, TestSwitch::delay(24 * 3600 * 1000)));
    EXPECT_EQ(gateway_->switches().at(std::string(svc::getmainlogo)).delayMs, TestSwitch::maxDelayMs);
}

}  // namespace
