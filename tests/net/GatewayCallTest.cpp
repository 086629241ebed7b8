// The one gateway call: how a request is built and signed, how a reply is judged, and which replies
// reach the screen through its ticket.
#include "net/GatewayCall.h"
#include "net/FirmSettings.h"

#include "net/LoginModel.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "net/support/ScriptedGateway.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using zt::Dictionary;
using zt::GatewayCall;
using zt::GatewayTicket;

// The same key is put into the settings and passed to requestSignature for the expected values, so
// both sides sign alike.
constexpr const char* kKey = "271828";

class GatewayCallTest : public ::testing::Test {
protected:
    // Each test installs a known signing key and business id, which makes every request and its
    // expected signature reproducible.
    void SetUp() override {
        zt::FirmSettings settings = zt::FirmSettings::current();
        settings.signingKey = kKey;
        settings.businessId = "bus_1000000000000000007";
        zt::FirmSettings::setCurrent(settings);
    }

    // What a screen sees of one call: "success", "refused:<message>" or "failed".
    struct Seen {
        // One entry per callback run, so a reply that reached two callbacks would show as two
        // entries.
        std::vector<std::string> calls;
        // Filled by success and refusal with the mapped reply; a failure leaves it untouched.
        std::optional<zt::LoginModel> record;
    };

    // getLoginWithJsonInfo maps each reply. seen is captured by reference, so it must outlive the
    // reply; every test settles before seen leaves scope.
    GatewayTicket sendLogin(GatewayCall call, Seen& seen) {
        return call.send(
            &zt::URLDeal::getLoginWithJsonInfo,
            [&seen](const zt::LoginModel& user) {
                seen.calls.push_back("success");
                seen.record = user;
            },
            [&seen](const zt::LoginModel& user, const std::string& message) {
                seen.calls.push_back("refused:" + message);
                seen.record = user;
            },
            [&seen](const zt::GatewayError&) { seen.calls.push_back("failed"); });
    }

    testsupport::ScriptedGateway gateway;
};

// From the cases: d_service is always plain, and other values are field-encoded unless Form::older
// is used. A nullopt value is sent as an empty string rather than dropped. The business id goes
// under the key the service's entry names, whether businessid, businessId or business_id. Signed
// services add "MD5" under sign_type or signType to the signed values and send a "sign" field.
TEST_F(GatewayCallTest, RequestsAreBuiltAndSignedByOneRule) {
    struct Case {
        const char* name;
        GatewayCall call;
        Dictionary source;   // the plain values signed
        Dictionary request;  // what is sent
    };
    const std::string business = "bus_1000000000000000007";
    const Case cases[] = {
        {"unsigned: values field-encoded, no text is empty",
         GatewayCall(zt::services::usertoken).value("userid", std::nullopt).value("type", "1"),
         {},
         {{"d_service", "morve.app.api.usertoken"},
          {"userid", ""},
          {"type", zt::encodeField("1")},
          {"businessid", zt::encodeField(business)}}},
        {"signed under sign_type, business id under the service's name",
         GatewayCall(zt::services::login).value("phone", "138").value("businessid", business),
         {{"phone", "138"}, {"businessid", business}, {"sign_type", "MD5"}},
         {{"d_service", "morve.app.api.login"},
          {"phone", zt::encodeField("138")},
          {"businessid", zt::encodeField(business)},
          {"sign_type", zt::encodeField("MD5")},
          {"sign", zt::requestSignature({{"phone", "138"}, {"businessid", business}, {"sign_type", "MD5"}}, kKey)}}},
        {"signed under signType",
         GatewayCall(zt::services::cashpay).value("orderAmt", "12.50").value("businessId", business),
         {{"orderAmt", "12.50"}, {"businessId", business}, {"signType", "MD5"}},
         {{"d_service", "morve.app.cashpay"},
          {"orderAmt", zt::encodeField("12.50")},
          {"businessId", zt::encodeField(business)},
          {"signType", zt::encodeField("MD5")},
          {"sign",
           zt::requestSignature({{"orderAmt", "12.50"}, {"businessId", business}, {"signType", "MD5"}}, kKey)}}},
        {"the business id under the key its entry names, with no call site naming it",
         GatewayCall(zt::services::productlist).value("pageSize", "10"),
         {},
         {{"d_service", "morve.app.api.productlist"},
          {"business_id", zt::encodeField(business)},
          {"pageSize", zt::encodeField("10")}}},
        {"a value sent as it is",
         GatewayCall(zt::services::querybanklist, GatewayCall::Form::older),
         {},
         {{"d_service", "morve.app.api.querybanklist"}, {"business_id", business}}},
    };
    // SCOPED_TRACE tags any failure with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call.signatureSource(), c.source);
        EXPECT_EQ(c.call.request(), c.request);
    }
}

// Both requests are in flight before settle(2), so their arrival order is not fixed; the GET is
// swapped into second place.
TEST_F(GatewayCallTest, PostAndGetCarryTheRequestToTheEndpoint) {
    Seen seen;
    auto post = sendLogin(GatewayCall(zt::services::login).value("phone", "13800000001"), seen);
    auto get = sendLogin(GatewayCall(zt::services::userinfo, GatewayCall::Form::older).value("user_id", "42"), seen);
    gateway.settle(2);

    auto received = gateway.received();
    ASSERT_EQ(received.size(), 2u);
    if (received[0].method == "GET") std::swap(received[0], received[1]);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].get_param_value("d_service"), "morve.app.api.login");
    EXPECT_EQ(received[0].get_param_value("d_type"), "ios");
    EXPECT_EQ(testsupport::decodedField(received[0].get_param_value("phone")), "13800000001");
    EXPECT_EQ(testsupport::decodedField(received[0].get_param_value("sign_type")), "MD5");
    // 32 characters is the length of a hex MD5 digest.
    EXPECT_EQ(received[0].get_param_value("sign").size(), 32u);
    EXPECT_EQ(received[1].method, "GET");
    EXPECT_EQ(received[1].get_param_value("d_service"), "morve.app.api.userinfo");
    EXPECT_EQ(received[1].get_param_value("user_id"), "42");
    // Only the newer POST form carries d_type.
    EXPECT_FALSE(received[1].has_param("d_type"));
}

// Status "SUCCESS" counts in either case. A trailing space, a number, a missing status or a reply
// that is not an object all count as refusals. A refusal shows message_desc when it is non-empty,
// else message (a number turned to text, as with 404), else the fallback.
TEST_F(GatewayCallTest, RepliesAreJudgedByTheStatusAndRefusalsSayWhy) {
    struct Case {
        json reply;
        std::string seen;
    };
    const Case cases[] = {
        {{{"status", "SUCCESS"}, {"user_id", "42"}}, "success"},
        {{{"status", "success"}}, "success"},
        {{{"status", "FAIL"}, {"message_desc", "密码错误"}, {"message", "fail"}}, "refused:密码错误"},
        {{{"status", "FAIL"}, {"message", "账号不存在"}}, "refused:账号不存在"},
        {{{"status", "FAIL"}, {"message_desc", ""}, {"message", "账号不存在"}}, "refused:账号不存在"},
        {{{"status", "FAIL"}, {"message_desc", nullptr}}, "refused:登录失败"},
        {{{"status", "FAIL"}}, "refused:登录失败"},
        {{{"status", "SUCCESS "}}, "refused:登录失败"},
        {{{"status", 1}, {"message", 404}}, "refused:404"},
        {{{"message", "no status"}}, "refused:no status"},
        {json::array({"SUCCESS"}), "refused:登录失败"},
    };
    // settle receives the running total of requests sent through this gateway, one more per case.
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        gateway.reply(c.reply);
        Seen seen;
        auto ticket = sendLogin(GatewayCall(zt::services::login).refusalFallback("登录失败"), seen);
        gateway.settle(++sent);
        EXPECT_EQ(seen.calls, std::vector<std::string>{c.seen});
        ASSERT_TRUE(seen.record) << "the mapped reply comes with a refusal too";
        if (c.reply.is_object() && c.reply.contains("user_id")) {
            EXPECT_EQ(seen.record->user_id, c.reply["user_id"].get<std::string>());
        }
    }

    // An HTTP 502 is neither success nor refusal; only the failure callback runs.
    gateway.answer([](const httplib::Request&, httplib::Response& res) { res.status = 502; });
    Seen seen;
    auto ticket = sendLogin(GatewayCall(zt::services::login), seen);
    gateway.settle(++sent);
    EXPECT_EQ(seen.calls, std::vector<std::string>{"failed"});
}

// Each refusal rule is run against four replies. An empty message_desc and a null message both
// count as absent, and then the fixed text passed to refusal is shown.
TEST_F(GatewayCallTest, EachCallNamesTheTextItsRefusalShows) {
    using zt::Refusal;
    const json both = {{"status", "FAIL"}, {"message", "短"}, {"message_desc", "详细"}};
    const json onlyMessage = {{"status", "FAIL"}, {"message", "短"}, {"message_desc", ""}};
    const json onlyDesc = {{"status", "FAIL"}, {"message_desc", "详细"}};
    const json neither = {{"status", "FAIL"}, {"message", nullptr}};
    struct Case {
        Refusal rule;
        std::vector<std::string> seen;  // for both, onlyMessage, onlyDesc, neither
    };
    const Case cases[] = {
        {Refusal::descThenMessage, {"详细", "短", "详细", "失败"}},
        {Refusal::messageThenDesc, {"短", "短", "详细", "失败"}},
        {Refusal::message, {"短", "短", "失败", "失败"}},
        {Refusal::messageDesc, {"详细", "失败", "详细", "失败"}},
        {Refusal::fixed, {"失败", "失败", "失败", "失败"}},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        std::vector<std::string> seen;
        for (const json& reply : {both, onlyMessage, onlyDesc, neither}) {
            gateway.reply(reply);
            Seen one;
            auto ticket = sendLogin(GatewayCall(zt::services::login).refusal(c.rule, "失败"), one);
            gateway.settle(++sent);
            ASSERT_EQ(one.calls.size(), 1u);
            // Keeps only the text after "refused:", so each rule yields one row of four texts.
            seen.push_back(one.calls[0].substr(std::string("refused:").size()));
        }
        EXPECT_EQ(seen, c.seen);
    }
}

// The mapper turns the reply into a count, 3 rows, and only a success callback is given.
TEST_F(GatewayCallTest, AnyFunctionOfTheReplyCanMapIt) {
    gateway.reply({{"status", "SUCCESS"}, {"result", {1, 2, 3}}});
    std::size_t rows = 0;
    auto ticket = GatewayCall(zt::services::chiphome)
                      .send([](const json& reply) { return reply.at("result").size(); },
                            [&](const std::size_t& count) { rows = count; });
    gateway.settle(1);
    EXPECT_EQ(rows, 3u);
}

// Four calls from one place each end differently: one is cancelled, one is dropped with its
// ticket, one is superseded by assignment, and one stays current.
TEST_F(GatewayCallTest, OnlyTheCurrentTicketHearsItsReply) {
    auto heard = std::make_shared<std::vector<std::string>>();
    // Stands for the screen: alive as long as something holds it.
    auto screen = std::make_shared<int>(0);
    std::weak_ptr<int> weakScreen = screen;
    auto sendFromScreen = [&](std::string tag) {
        return GatewayCall(zt::services::chiphome)
            .send([](const json& reply) { return reply; },
                  [screen, heard, tag](const json&) { heard->push_back(tag + ":success"); },
                  [heard, tag](const json&, const std::string&) { heard->push_back(tag + ":refused"); },
                  [heard, tag](const zt::GatewayError&) { heard->push_back(tag + ":failed"); });
    };

    GatewayTicket cancelled = sendFromScreen("cancelled");
    GatewayTicket dropped = sendFromScreen("dropped");
    GatewayTicket slot = sendFromScreen("superseded");
    EXPECT_TRUE(slot.pending());
    // Assigning over slot cancels the superseded call: its reply never shows in heard.
    slot = sendFromScreen("current");  // a second request from the same place
    cancelled.cancel();
    EXPECT_FALSE(cancelled.pending());
    { GatewayTicket gone = std::move(dropped); }  // the holder went away
    // The moved-from ticket is empty; the ticket that took the call died at the closing brace and
    // cancelled it.
    EXPECT_FALSE(dropped.pending());
    EXPECT_TRUE(slot.pending());

    // The calls no longer current let go of their callbacks at once; the current one keeps its
    // screen until the reply, and not after.
    EXPECT_EQ(screen.use_count(), 2);
    // With the local reference gone, the current call's callback is the last owner. The screen
    // expires only once settle delivers the reply and releases it.
    screen.reset();
    EXPECT_FALSE(weakScreen.expired());
    gateway.settle(4);
    EXPECT_EQ(*heard, std::vector<std::string>{"current:success"});
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_FALSE(slot.pending());
    EXPECT_EQ(gateway.received().size(), 4u) << "every request went out; only the replies were dropped";
}

TEST_F(GatewayCallTest, ACallbackMayStartTheNextCallOnTheSameTicket) {
    std::vector<std::string> replies;
    GatewayTicket ticket;
    // A std::function lets the lambda call itself through the captured reference.
    std::function<void(int)> ask = [&](int n) {
        // The ticket is reassigned from inside the success callback of the call it holds, while
        // that reply is still being delivered.
        ticket = GatewayCall(zt::services::chiprecords)
                     .value("n", std::to_string(n))
                     .send([](const json& reply) { return reply; },
                           [&, n](const json&) {
                               replies.push_back("reply " + std::to_string(n));
                               // Stops at 3, matching settle(3); n is captured by value because
                               // ask's argument is gone when the reply comes.
                               if (n < 3) ask(n + 1);
                           });
    };
    ask(1);
    gateway.settle(3);
    EXPECT_EQ(replies, (std::vector<std::string>{"reply 1", "reply 2", "reply 3"}));
}

}  // namespace
