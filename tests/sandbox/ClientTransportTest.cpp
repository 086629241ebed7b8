// The program's own gateway client against the sandbox: the login request built as the login
// screen builds it, the head-picture upload into the sandbox's object storage, requests that change
// data sent once, and redirects.

#include "sandbox/Gateway.h"
#include "net/FirmSettings.h"
#include "tests/sandbox/support/SandboxClient.h"

#include "net/GatewayCall.h"
#include "net/RozOruzOzeriraRuzi.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

class ClientTransportTest : public testing::Test {
protected:
    void SetUp() override {
        sandbox::Options options;
        // The option asks for port 0, so the client settings below take the port from
        // gateway_->port() instead of from the options.
        options.gatewayPort = 0;
        options.invitePagePort = -1;
        options.signingKey = sandbox_test::kSigningKey;
        options.businessId = sandbox_test::kBusinessId;
        options.storageAccessKeyId = "SANDBOXKEY0000AB";
        options.storageSecretKey = "sandboxsecretsandboxsecret0000";
        gateway_ = std::make_unique<sandbox::Gateway>(options);
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // against a gateway that failed to start.
        ASSERT_TRUE(gateway_->start());

        zt::FirmSettings firm;
        firm.signingKey = sandbox_test::kSigningKey;
        firm.businessId = sandbox_test::kBusinessId;
        firm.gatewayPort = gateway_->port();
        // FirmSettings and fnd::Settings are process-wide current values. Each SetUp overwrites
        // both, so every test talks to its own fresh gateway and its own storage keys.
        zt::FirmSettings::setCurrent(firm);
        fnd::Settings settings;
        settings.storageEndpoint = gateway_->baseUrl();
        // Path-style addressing puts the storage location in the URL path of the sandbox base URL,
        // which is why the upload test reads the object back under baseUrl() plus a path.
        settings.storagePathStyle = true;
        settings.storageAccessKeyId = options.storageAccessKeyId;
        settings.storageSecretKey = options.storageSecretKey;
        fnd::Settings::setCurrent(settings);
    }

    // Destroying the gateway after each test means the next SetUp builds a new one with the sample
    // data again, so changes made by one test never reach another.
    void TearDown() override { gateway_.reset(); }

    // The login screen's request: plain values signed, every business field in field encoding.
    nlohmann::json loginReply(const std::string& phone, const std::string& password) {
        zt::Dictionary source = {{"phone", phone},
                                 {"password", password},
                                 {"businessid", sandbox_test::kBusinessId},
                                 {"type", "1"},
                                 {"sign_type", "MD5"}};
        zt::Dictionary request = {{"d_service", "morve.app.api.login"}};
        // Only the business fields pass through encodeField. d_service and sign are added as they
        // are.
        for (const auto& [key, value] : source) request[key] = zt::encodeField(value);
        // The signature is computed over the plain source values, sign_type included, and not over
        // the encoded request. Signing the encoded form would give a different digest from the one
        // the login screen sends.
        request["sign"] = zt::ToolOperation::shareTool().stringWithMD5(source);

        // Both callbacks set done, so the run loop stops after an answer or after a transport
        // failure. On a failure, reply stays a null json.
        bool done = false;
        nlohmann::json reply;
        zt::RozOruzOzeriraRuzi::SendPostRequestWithArgmsAndBaseURLSuccessFailure(
            request, zt::FirmSettings::current().gatewayEndpoint(),
            [&](const nlohmann::json& object) {
                reply = object;
                done = true;
            },
            [&](const zt::GatewayError& error) {
                ADD_FAILURE() << "transport failure: " << error.message;
                done = true;
            });
        // This is EXPECT and not ASSERT because the helper must still return. On a timeout the
        // caller gets the empty reply and its own checks fail.
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 20));
        return reply;
    }

    std::unique_ptr<sandbox::Gateway> gateway_;
};

TEST_F(ClientTransportTest, LoginScreenRequestLogsInAndMapsOntoTheUserRecord) {
    // The raw gateway reply goes through the same URLDeal mapping the app uses, so the test covers
    // the sandbox's answer and the client's field mapping together.
    zt::LoginModel user = zt::URLDeal::shareURLDeal().getLoginWithJsonInfo(loginReply("13800000001", "zitong2026"));
    ASSERT_TRUE(user.status);
    EXPECT_EQ(*user.status, "SUCCESS");
    EXPECT_EQ(user.phone, std::optional<std::string>("13800000001"));
    EXPECT_EQ(user.userStatus, std::optional<std::string>("1"));
    EXPECT_TRUE(user.user_id && !user.user_id->empty());

    // A wrong password still arrives as an answered reply, not a transport failure. It maps to
    // status FAIL with the refusal text and no user_id.
    zt::LoginModel refused = zt::URLDeal::shareURLDeal().getLoginWithJsonInfo(loginReply("13800000001", "wrong1"));
    EXPECT_EQ(refused.status, std::optional<std::string>("FAIL"));
    EXPECT_EQ(refused.message_desc, std::optional<std::string>("手机号或密码错误"));
    EXPECT_FALSE(refused.user_id);
}

TEST_F(ClientTransportTest, HeadPictureUploadLandsInTheSandboxStorage) {
    const std::string key = "dev/headphoto/2026-01-0108-00-0010000001";
    int outcome = 0;  // 1 success, 2 failure
    // The outcome arrives on the storage client's thread; like a screen, the test takes it on the main loop.
    auto report = [&](int value) {
        // value is captured by copy because report's parameter dies when report returns, while
        // outcome is captured by reference from the test's scope. Posting to the main loop means
        // outcome is only written on the thread that runUntil checks.
        return [&, value](const std::string&) { fnd::RunLoop::main().post([&, value] { outcome = value; }); };
    };
    auto uploader = zt::RozOruzOzeriraRuzi::rodizOdoVideVuvudidArer();
    uploader->uploadObjectAsyncImageWithObjectForKeyWithDataSuccessFailture(key, "\xFF\xD8 jpeg bytes", report(1),
                                                                            report(2));
    // ASSERT here because with outcome still 0 nothing after it would mean anything.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return outcome != 0; }, 20));
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(uploader->aa.load(), 1);

    sandbox_test::SandboxClient client(gateway_->endpoint());
    // The object is read back through a separate plain HTTP client, so the check does not depend
    // on the uploader's own view of its success.
    auto back = client.send(kits::HttpRequest::get(gateway_->baseUrl() + "/zitong/" + key, {}));
    ASSERT_TRUE(back.response);
    EXPECT_EQ(back.response->status, 200);
    // The stored body must match byte for byte, including the two leading non-text bytes.
    EXPECT_EQ(back.response->body, "\xFF\xD8 jpeg bytes");
}

// libcurl sends a request again, silently, when the kept connection it used turns out to have died
// before an answer; a server that acted on the first would act twice. A request that changes data
// (signed ones: log in, pay, withdraw; unsigned ones: a friend request, agreeing, refusing,
// deleting, inviting) therefore never rides a kept connection: its failure is reported instead.
TEST_F(ClientTransportTest, ARequestThatChangesDataIsNeverSentTwiceWhenItsConnectionDies) {
    // Answered and refused replies both end the wait without counting as failed. The helper
    // returns true only when the transport-failure callback fired.
    auto call = [&](zt::GatewayCall request) {
        bool done = false;
        bool failed = false;
        auto ticket = request.send(zt::rawReply,
                                   [&](const nlohmann::json&) { done = true; },
                                   [&](const nlohmann::json&, const std::string&) { done = true; },
                                   [&](const zt::GatewayError&) { done = failed = true; });
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 20));
        return failed;
    };
    // The two services cover the two kinds named above: login is a signed call and friendrequest
    // is unsigned.
    const std::function<zt::GatewayCall()> changes[] = {
        [] {
            return std::move(zt::GatewayCall(zt::services::login)
                                 .value("phone", "13800000001")
                                 .value("password", "zitong2026")
                                 .value("businessid", sandbox_test::kBusinessId)
                                 .value("type", "1"));
        },
        [] {
            return std::move(
                zt::GatewayCall(zt::services::friendrequest).value("userid", "10000002").value("friend_userid", "10000001"));
        },
    };
    for (const auto& change : changes) {
        // The service name comes from a freshly built call and is matched against the what field
        // of each request the gateway logged.
        const std::string service(change().service().name);
        auto sent = [&] {
            const auto all = gateway_->received();
            return std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.what == service; });
        };
        // Counting from a baseline ignores requests logged earlier, including those from the
        // previous service's loop iteration.
        const auto before = sent();
        // Two answered requests leave a kept connection behind.
        ASSERT_FALSE(call(change())) << service;
        ASSERT_FALSE(call(change())) << service;
        // The drop switch affects only the next request to this service, so exactly one request
        // meets a dead connection.
        gateway_->setSwitch(service, sandbox::TestSwitch::drop().forNext(1));
        EXPECT_TRUE(call(change())) << service << ": the dropped request is reported, not sent again";
        // Three means two answered requests plus the dropped one received once. A silent resend
        // would make the count four.
        EXPECT_EQ(sent() - before, 3) << service;
        // The switch has used up its one request, so the next call is answered again and the
        // client is still usable after the reported failure.
        EXPECT_FALSE(call(change())) << service;
    }
}

// A redirect that leaves the gateway's scheme, host and port would take the signed form, password
// included, elsewhere: the call fails as a transport failure and nothing reaches the other place.
// One that stays on the gateway is followed.
TEST_F(ClientTransportTest, AGatewayRequestFollowsNoRedirectAwayFromTheGateway) {
    httplib::Server elsewhere;
    std::atomic<int> reachedElsewhere{0};
    // Any POST that reaches this server is counted, so a followed redirect to it shows up in
    // reachedElsewhere.
    elsewhere.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++reachedElsewhere;
        res.set_content(R"({"status":"SUCCESS"})", "application/json");
    });
    // One request a connection: the servers then stop at once.
    elsewhere.set_keep_alive_max_count(1);
    // bind_to_any_port returns the port it bound, which the redirect targets below are built from.
    const int elsewherePort = elsewhere.bind_to_any_port("127.0.0.1");
    std::thread elsewhereThread([&] { elsewhere.listen_after_bind(); });

    httplib::Server redirector;
    std::string target;
    // 307 keeps the method and body when followed, so following this redirect would re-post the
    // whole signed form, password included.
    redirector.Post(sandbox::kGatewayPath, [&](const httplib::Request&, httplib::Response& res) {
        res.status = 307;
        res.set_header("Location", target);
    });
    // The reply is SUCCESS only when the posted body contains password=. An "answered" outcome
    // therefore proves the form was re-posted to /moved after the redirect.
    redirector.Post("/moved", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body.find("password=") != std::string::npos ? R"({"status":"SUCCESS"})"
                                                                         : R"({"status":"FAIL"})",
                        "application/json");
    });
    redirector.set_keep_alive_max_count(1);
    const int redirectorPort = redirector.bind_to_any_port("127.0.0.1");
    std::thread redirectorThread([&] { redirector.listen_after_bind(); });
    while (!elsewhere.is_running() || !redirector.is_running()) std::this_thread::yield();

    // The current settings are copied and only the port changes, so the signing key and business
    // id stay as SetUp set them while the gateway endpoint now points at the redirector.
    zt::FirmSettings settings = zt::FirmSettings::current();
    settings.gatewayPort = redirectorPort;
    zt::FirmSettings::setCurrent(settings);
    auto login = [&] {
        std::string outcome;
        auto ticket = zt::GatewayCall(zt::services::login)
                          .value("phone", "13800000001")
                          .value("password", "zitong2026")
                          .value("businessid", sandbox_test::kBusinessId)
                          .value("type", "1")
                          .send(
                              zt::rawReply, [&](const nlohmann::json&) { outcome = "answered"; },
                              [&](const nlohmann::json&, const std::string&) { outcome = "refused"; },
                              [&](const zt::GatewayError&) { outcome = "transport failure"; });
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return !outcome.empty(); }, 20));
        return outcome;
    };
    const std::string away = "http://127.0.0.1:" + std::to_string(elsewherePort) + "/moved";
    for (const std::string& location : {away, "//127.0.0.1:" + std::to_string(elsewherePort) + "/moved",
                                        "http://localhost:" + std::to_string(redirectorPort) + "/moved"}) {
        target = location;
        EXPECT_EQ(login(), "transport failure") << location;
    }
    // Zero proves that neither leaving redirect sent the form to the other server before the
    // failure was reported.
    EXPECT_EQ(reachedElsewhere.load(), 0);
    // A relative path and an absolute URL with the same scheme, host and port as the gateway both
    // stay on the gateway, so the client follows them.
    for (const std::string& location : {std::string("/moved"),
                                        "http://127.0.0.1:" + std::to_string(redirectorPort) + "/moved"}) {
        target = location;
        EXPECT_EQ(login(), "answered") << location;
    }

    // listen_after_bind blocks its thread until stop, so both servers are stopped before the
    // joins. Without that the joins would never return.
    redirector.stop();
    elsewhere.stop();
    redirectorThread.join();
    elsewhereThread.join();
}

}  // namespace
