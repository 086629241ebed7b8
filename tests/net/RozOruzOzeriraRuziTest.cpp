/*
 * Runs RozOruzOzeriraRuzi against a loopback HTTP server. The fixture answers POST and GET on the
 * gateway path with whatever status, type and body reply() last set, and keeps the last request it
 * received. run() sends one request and drives the main run loop until a callback arrives; it
 * checks that exactly one callback ran, on the main thread, after the send call had returned.
 * SetUp installs a fresh shared HTTP client; TearDown clears it and the reachability override and
 * restores the saved settings. The cases cover form encoding, how a reply is judged, size and
 * depth limits, transport failures, GET and multipart sends, reachability and storage uploads.
 */
#include "net/RozOruzOzeriraRuzi.h"
#include "net/FirmSettings.h"

#include "net/URLDeal.h"
#include "net/support/LoopbackServer.h"
#include "net/support/RefusingPort.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kits/HttpClient.h"
#include "platform/kits/Reachability.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

using nlohmann::json;
using zt::Dictionary;
using zt::GatewayError;
using zt::RozOruzOzeriraRuzi;

namespace {

constexpr const char* kPath = "/gateway-web/gateway/api";

// The counts let run() check that exactly one callback fired; value and error hold what that
// callback received.
struct Outcome {
    int successes = 0;
    int failures = 0;
    json value;
    GatewayError error;
};

class GatewayTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so tests that change the settings, as the upload test does, leave the next test
        // with the originals.
        savedSettings_ = fnd::Settings::current();
        kits::HttpClient::setShared(std::make_shared<kits::HttpClient>());
        // The handlers run on the server's thread, which is why reply, answer and received all
        // take mutex_.
        server_.server().Post(kPath, [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        server_.server().Get(kPath, [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        server_.start();
    }
    void TearDown() override {
        kits::HttpClient::setShared(nullptr);
        kits::Reachability::setOverride(std::nullopt);
        fnd::Settings::setCurrent(savedSettings_);
    }

    void reply(int status, std::string contentType, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        contentType_ = std::move(contentType);
        body_ = std::move(body);
    }

    void answer(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        received_ = req;
        res.status = status_;
        res.set_content(body_, contentType_.c_str());
    }

    httplib::Request received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // Runs the main loop until one callback has run, checking it ran there and not inside the call.
    template <class Send>
    Outcome run(Send send) {
        Outcome outcome;
        // Stays true until send returns, so a callback that runs inside the send call fails the
        // check.
        bool inside = true;
        const auto mainThread = std::this_thread::get_id();
        auto check = [&] {
            EXPECT_FALSE(inside) << "callback inside the call";
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
        };
        send([&](const json& value) { check(); ++outcome.successes; outcome.value = value; },
             [&](const GatewayError& error) { check(); ++outcome.failures; outcome.error = error; });
        inside = false;
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return outcome.successes + outcome.failures > 0; }, 20));
        // Drains any work still queued, so a second callback posted after the first is counted and
        // caught by the check below.
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(outcome.successes + outcome.failures, 1);
        return outcome;
    }

    // Takes the fields by reference because the POST call writes d_type into the caller's
    // dictionary.
    Outcome post(Dictionary& fields, const std::string& url) {
        return run([&](auto success, auto failure) {
            RozOruzOzeriraRuzi::SendPostRequestWithArgmsAndBaseURLSuccessFailure(fields, url, success, failure);
        });
    }

    std::string endpoint() const { return server_.url(kPath); }

    testsupport::LoopbackServer server_;
    fnd::Settings savedSettings_;
    std::mutex mutex_;
    int status_ = 200;
    std::string contentType_ = "application/json";
    std::string body_ = R"({"status":"SUCCESS"})";
    httplib::Request received_;
};

}  // namespace

TEST_F(GatewayTransportTest, PostSendsSortedFormWithDeviceTypeAndEscapesEscapesAgain) {
    Dictionary fields{{"d_type", "android"},
                      {"d_service", "morve.app.api.login"},
                      {"phone", zt::encodeField("1")},
                      {"businessid", zt::encodeField("bus_1")},
                      {"sign", "0123456789abcdef0123456789abcdef"}};
    const auto outcome = post(fields, endpoint());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(fields.at("d_type"), "ios");  // written into the caller's dictionary
    const auto req = received();
    // The keys go out in sorted order. Values that are already field-encoded are escaped again, so
    // %3D is sent as %253D.
    EXPECT_EQ(req.body,
              "businessid=YnVzXzE%253D&d_service=morve.app.api.login&d_type=ios&phone=MQ%253D%253D"
              "&sign=0123456789abcdef0123456789abcdef");
    EXPECT_EQ(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.get_param_value("phone"), "MQ%3D%3D");  // the gateway undoes the outer level
}

TEST_F(GatewayTransportTest, RepliesAreJudgedByStatusTypeAndBody) {
    struct Case {
        int status;
        std::string type;
        std::string body;
        bool success;
        json value;
    };
    // 200 and 201 succeed with a JSON-like content type in any letter case, with or without
    // parameters. An empty or blank body succeeds with a null value. 302, 404, 500, text/plain,
    // XML and bodies that do not parse all fail.
    const Case cases[] = {
        {200, "application/json;charset=UTF-8", R"({"status":"SUCCESS"})", true, json{{"status", "SUCCESS"}}},
        {200, "text/html", R"({"status":"FAIL"})", true, json{{"status", "FAIL"}}},
        {200, "TEXT/HTML; charset=utf-8", R"({"a":1})", true, json{{"a", 1}}},
        {200, "text/json", "{}", true, json::object()},
        {200, "text/javascript", "[1,2]", true, json::array({1, 2})},
        {201, "application/json", "", true, json()},
        {200, "application/json", " ", true, json()},
        {200, "text/plain", R"({"status":"SUCCESS"})", false, {}},
        {200, "application/xml", "<a/>", false, {}},
        {500, "application/json", R"({"status":"SUCCESS"})", false, {}},
        {404, "text/html", "{}", false, {}},
        {302, "text/html", "{}", false, {}},
        {200, "application/json", "<html>error</html>", false, {}},
        {200, "application/json", R"({"status":"SUC)", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.type + " " + c.body);
        reply(c.status, c.type, c.body);
        Dictionary fields{{"d_service", "morve.app.api.chiphome"}};
        const auto outcome = post(fields, endpoint());
        EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
        if (c.success) {
            EXPECT_EQ(outcome.value, c.value);
        }
    }
}

TEST_F(GatewayTransportTest, LongAndOddRepliesReachTheMapperWithoutHarm) {
    json big = json::object();
    big["status"] = 7;
    // 3 << 20 is 3,145,728 characters, well over any normal message but below the reply limit.
    big["message_desc"] = std::string(3 << 20, 'x');
    big["result"] = "not a list";
    reply(200, "text/html", big.dump());
    Dictionary fields{{"d_service", "morve.app.api.chiphome"}};
    const auto outcome = post(fields, endpoint());
    ASSERT_EQ(outcome.successes, 1);
    const auto list = zt::URLDeal::shareURLDeal().getCrowdListWithJsonInfo(outcome.value);
    // The numeric status reaches the model as the text "7", and a result that is not a list comes
    // out as an array.
    EXPECT_EQ(list.status, "7");
    EXPECT_EQ(list.message_desc->size(), 3u << 20);
    EXPECT_TRUE(list.result.is_array());
}

TEST_F(GatewayTransportTest, HostileRepliesFailInsteadOfHarmingTheProgram) {
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"nested 100,000 levels", std::string(100000, '[') + std::string(100000, ']')},
        {"larger than any real reply", "[" + std::string(RozOruzOzeriraRuzi::maxReplyBytes, ' ') + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reply(200, "application/json", c.body);
        Dictionary fields{{"d_service", "morve.app.api.chiphome"}};
        EXPECT_EQ(post(fields, endpoint()).failures, 1);
    }
}

TEST_F(GatewayTransportTest, TransportFailuresCallOnlyTheFailureCallbackOnce) {
    testsupport::RefusingPort nobody;
    Dictionary fields{{"d_service", "morve.app.api.login"}};
    EXPECT_EQ(post(fields, nobody.url(kPath)).failures, 1);  // nobody listening: the network is off

    // A 0.3 second total timeout lets the silent server fail quickly; the shared client stays
    // replaced until TearDown.
    kits::HttpClient::Options quick;
    quick.totalTimeoutSeconds = 0.3;
    kits::HttpClient::setShared(std::make_shared<kits::HttpClient>(quick));
    testsupport::SilentServer silent;
    EXPECT_EQ(post(fields, silent.url(kPath)).failures, 1);  // a gateway that never answers

    // The header promises 64 bytes, but the connection is cut after a partial body, and this must
    // fail rather than parse.
    testsupport::CuttingServer cutting("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                       "Content-Length: 64\r\n\r\n{\"status\":");
    EXPECT_EQ(post(fields, cutting.url(kPath)).failures, 1);
}

TEST_F(GatewayTransportTest, GetAndMultipartCarryTheDictionaryWithoutDeviceType) {
    const auto got = run([&](auto success, auto failure) {
        // A GET carries the dictionary as query parameters exactly as given and adds no d_type.
        RozOruzOzeriraRuzi::SendGetRequestWithArgmsAndBaseURLSuccessFailure({{"pageStart", "MQ%3D%3D"}}, endpoint(),
                                                                            success, failure);
    });
    EXPECT_EQ(got.successes, 1);
    auto req = received();
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.get_param_value("pageStart"), "MQ%3D%3D");
    EXPECT_FALSE(req.has_param("d_type"));

    const auto sent = run([&](auto success, auto failure) {
        // In a multipart send each field becomes its own part, and the image travels under the
        // given key as image2.png with type image/png.
        RozOruzOzeriraRuzi::SendPostFileRequestWithArgmsWithImageDataWithKeyAndBaseURLSuccessFailure(
            {{"user_id", "NDI%3D"}}, "\x89PNG", "file", endpoint(), success, failure);
    });
    EXPECT_EQ(sent.successes, 1);
    req = received();
    EXPECT_EQ(req.get_file_value("user_id").content, "NDI%3D");
    EXPECT_EQ(req.get_file_value("file").filename, "image2.png");
    EXPECT_EQ(req.get_file_value("file").content_type, "image/png");
    EXPECT_EQ(req.get_file_value("file").content, "\x89PNG");
    EXPECT_FALSE(req.has_file("d_type"));
}

TEST_F(GatewayTransportTest, ReachabilityFollowsFlightMode) {
    const zt::FirmSettings saved = zt::FirmSettings::current();
    zt::FirmSettings settings = saved;
    // Pointing the probe at loopback lets reachability be tested without an outside network; the
    // NotReachable override then stands in for flight mode.
    settings.probeHost = "127.0.0.1";
    zt::FirmSettings::setCurrent(settings);
    EXPECT_TRUE(RozOruzOzeriraRuzi::isExistenceNetwork());
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    EXPECT_FALSE(RozOruzOzeriraRuzi::isExistenceNetwork());
    zt::FirmSettings::setCurrent(saved);
}

TEST_F(GatewayTransportTest, UploadRecordsItsOutcomeAndCallsBackOffTheMainThread) {
    // Atomics because the PUT handler runs on the server's thread while the test reads and changes
    // these values.
    std::atomic<int> status{500};
    std::atomic<int> puts{0};
    std::string contentType;  // guarded by mutex_: written on the server's thread
    // Holds the last put's reply until the call that started it has returned.
    std::promise<void> release;
    // A shared_future so the handler can wait on it from the server's thread; only the put for key
    // b waits.
    const std::shared_future<void> released = release.get_future().share();
    server_.server().Put(R"(/zitong/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        ++puts;
        {
            std::lock_guard lock(mutex_);
            contentType = req.get_header_value("Content-Type");
        }
        if (req.path.ends_with("/b")) released.wait();
        res.status = status.load();
    });
    auto seenType = [&] {
        std::lock_guard lock(mutex_);
        return contentType;
    };
    fnd::Settings settings = fnd::Settings::current();
    // Path-style addressing at the loopback URL sends the uploads' PUTs to the handler registered
    // above.
    settings.storageEndpoint = server_.url("");
    settings.storagePathStyle = true;
    settings.storageAccessKeyId = "AKIDEXAMPLE12345";
    settings.storageSecretKey = "secretsecretsecretsecretsecret";
    fnd::Settings::setCurrent(settings);

    auto uploader = RozOruzOzeriraRuzi::rodizOdoVideVuvudidArer();
    EXPECT_EQ(RozOruzOzeriraRuzi::shared(), uploader);
    // Answers "<callback>:<text>", e.g. "failure:failture".
    const auto mainThread = std::this_thread::get_id();
    auto upload = [&](const std::string& key) {
        std::promise<std::string> done;
        std::atomic<int> calls{0};
        // Each callback checks it runs off the main thread. Only the first call fulfils the
        // promise, while calls counts every call, so a second callback is caught below.
        auto report = [&](std::string which) {
            return [&, which](const std::string& text) {
                EXPECT_NE(std::this_thread::get_id(), mainThread);
                if (++calls == 1) done.set_value(which + ":" + text);
            };
        };
        uploader->uploadObjectAsyncImageWithObjectForKeyWithDataSuccessFailture(key, "\xFF\xD8", report("success"),
                                                                                report("failure"));
        auto future = done.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const auto result = future.get();
        EXPECT_EQ(calls.load(), 1);
        return result;
    };

    // With every put answered 500, the upload reports failure only after three puts.
    EXPECT_EQ(upload("dev/headphoto/a42"), "failure:failture");
    EXPECT_EQ(uploader->aa.load(), 2);
    EXPECT_EQ(puts.load(), 3);  // one try and two retries
    status = 200;
    EXPECT_EQ(upload("dev/headphoto/a42"), "success:success");
    EXPECT_EQ(uploader->aa.load(), 1);
    EXPECT_EQ(seenType(), "image/jpeg");

    puts = 0;
    // A key containing ../ is refused before any request goes out.
    EXPECT_EQ(upload("../escape"), "failure:failture");
    EXPECT_EQ(puts.load(), 0);

    auto fresh = RozOruzOzeriraRuzi::rodizOdoVideVuvudidArer();
    // The call returns true without waiting for the outcome, since the put for b is held until
    // release is set.
    EXPECT_TRUE(fresh->uploadObjectAsyncImageWithObjectForKeyWithData("dev/headphoto/b", "x"));
    release.set_value();
    // Its outcome must be in before the server goes away with the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls for up to 20 seconds so the upload finishes before the fixture's server shuts down.
    while (fresh->aa.load() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(fresh->aa.load(), 1);
}
