/*
 * Tests kits::HttpClient end to end against servers on this machine. Each test sends requests
 * through the fixture's exchange helper, which calls send() and then runs the main RunLoop until
 * the completion callback has fired once. Test servers answer, stay silent, cut a response short
 * or refuse the connection, so success, timeouts, connection errors, size limits, retries and
 * shutdown are each checked on the returned HttpOutcome. The last test checks the static URL and
 * form escaping helpers without any network.
 */
#include "platform/kits/HttpClient.h"

#include "net/support/LoopbackServer.h"
#include "net/support/RefusingPort.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using kits::HttpClient;
using kits::HttpError;
using kits::HttpOutcome;
using kits::HttpRequest;

namespace {

// Sends one request and runs the main loop until its single outcome arrives.
class HttpClientTest : public ::testing::Test {
protected:
    // Returns the outcome of one request and checks the delivery rules: the callback runs after
    // send() has returned, exactly once, and on the thread that called exchange. The lambda
    // captures these locals by reference, which only works because exchange does not return until
    // the callback has run or runUntil gave up.
    HttpOutcome exchange(HttpClient& client, HttpRequest request) {
        int calls = 0;
        // Still true while send() runs, so a callback invoked from inside send() trips the
        // expectation in the lambda.
        bool insideSend = true;
        bool onMainThread = false;
        // Left empty if the callback never ran; the return then falls back to a
        // default-constructed HttpOutcome, and the expectations below have already recorded the
        // failure.
        std::optional<HttpOutcome> outcome;
        const auto mainThread = std::this_thread::get_id();
        client.send(std::move(request), [&](HttpOutcome o) {
            ++calls;
            EXPECT_FALSE(insideSend) << "completion ran inside send()";
            onMainThread = std::this_thread::get_id() == mainThread;
            outcome = std::move(o);
        });
        insideSend = false;
        // Runs the loop until the first callback or until runUntil gives up at its limit of 20;
        // runUntil returns false in that case.
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return calls > 0; }, 20));
        // Drains whatever else is queued, so a second, duplicate callback is counted before calls
        // is checked.
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMainThread);
        return outcome.value_or(HttpOutcome{});
    }

    // Used by most tests; tests that need other Options build their own client beside it.
    HttpClient client_;
};

}  // namespace

TEST_F(HttpClientTest, FormPostSendsFieldsInOrderAndReturnsTheResponse) {
    testsupport::LoopbackServer server;
    std::string body, contentType, proxyHeader;
    // The handler copies what the server received into locals so the test can compare it after
    // exchange returns.
    server.server().Post("/api", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        res.status = 201;
        res.set_header("X-Reply", "yes");
        // The reply says text/html although its body is JSON: the checks below show the client
        // passes the header through unchanged and does not go by the body.
        res.set_content(R"({"ok":true})", "text/html; charset=UTF-8");
    });
    server.start();

    const auto outcome = exchange(client_, HttpRequest::formPost(server.url("/api"), {{"z", "1"}, {"a", "x y&z=%"}, {"中", "文"}}));
    ASSERT_TRUE(outcome.response) << outcome.error->message;
    // Fields keep the order given (z before a). A space becomes %20 rather than '+', the '&', '='
    // and '%' inside a value are escaped, and the non-ASCII key and value are sent as their UTF-8
    // bytes, percent-encoded.
    EXPECT_EQ(body, "z=1&a=x%20y%26z%3D%25&%E4%B8%AD=%E6%96%87");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(outcome.response->status, 201);
    EXPECT_EQ(outcome.response->contentType, "text/html; charset=UTF-8");
    // mimeType() is the Content-Type without its parameters: "text/html; charset=UTF-8" gives
    // "text/html".
    EXPECT_EQ(outcome.response->mimeType(), "text/html");
    // Header lookup ignores case: "x-reply" finds the "X-Reply" header the handler set.
    EXPECT_EQ(outcome.response->header("x-reply"), "yes");
    EXPECT_EQ(outcome.response->body, R"({"ok":true})");
}

TEST_F(HttpClientTest, GetAppendsTheQueryAndMultipartCarriesPartsAndFile) {
    testsupport::LoopbackServer server;
    std::string query, part, fileName, fileType, fileData;
    server.server().Get("/list", [&](const httplib::Request& req, httplib::Response& res) {
        // Joins the three parameters with commas, so one string comparison shows which of them
        // arrived.
        query = req.get_param_value("page") + "," + req.get_param_value("q") + "," + req.get_param_value("k");
        res.set_content("[]", "application/json");
    });
    server.server().Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        part = req.get_file_value("user_id").content;
        const auto file = req.get_file_value("pic");
        fileName = file.filename;
        fileType = file.content_type;
        fileData = file.content;
        res.set_content("{}", "application/json");
    });
    server.start();

    // The URL already carries k=v; the given parameters are added to it, and the server decodes "a
    // b" back to a space, giving "2,a b,v".
    ASSERT_TRUE(exchange(client_, HttpRequest::get(server.url("/list?k=v"), {{"page", "2"}, {"q", "a b"}})).response);
    EXPECT_EQ(query, "2,a b,v");

    // The length is passed explicitly so the string keeps the bytes after its embedded NUL;
    // comparing fileData with it shows the upload is not cut at a zero byte.
    const std::string png("\x89PNG\r\n\x1a\n\0\1", 10);
    ASSERT_TRUE(exchange(client_, HttpRequest::multipartPost(server.url("/upload"), {{"user_id", "42"}},
                                                             {{"pic", "image2.png", "image/png", png}}))
                    .response);
    EXPECT_EQ(part, "42");
    EXPECT_EQ(fileName, "image2.png");
    EXPECT_EQ(fileType, "image/png");
    EXPECT_EQ(fileData, png);
}

// The worker reuses the handles of finished transfers: nothing of a request (method, headers,
// body, credentials) may carry over to the next one.
TEST_F(HttpClientTest, ARequestCarriesNothingOfTheOneBefore) {
    // The PUT is followed by two plain GETs to the same server; the record handler stores one Seen
    // per request in arrival order.
    testsupport::LoopbackServer server;
    struct Seen {
        std::string method, custom, authorization, body;
    };
    std::vector<Seen> seen;
    const auto record = [&](const httplib::Request& req, httplib::Response& res) {
        seen.push_back({req.method, req.get_header_value("X-Custom"), req.get_header_value("Authorization"), req.body});
        res.set_content("{}", "application/json");
    };
    server.server().Put("/object", record);
    server.server().Get("/plain", record);
    server.start();

    HttpRequest put = HttpRequest::put(server.url("/object"), "bytes", "image/jpeg");
    put.headers.emplace_back("X-Custom", "first");
    // These four fields give the PUT a signed Authorization header whose text contains the access
    // key id; the check below looks only for that id, not for the whole signature.
    put.awsSigV4 = "aws:amz:us-east-1:s3";
    put.accessKeyId = "AKIDEXAMPLE";
    put.secretKey = "secret";
    ASSERT_TRUE(exchange(client_, std::move(put)).response);
    // Each GET sets neither headers, credentials nor a body, so anything of those seen on the
    // server can only have come from an earlier request.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(exchange(client_, HttpRequest::get(server.url("/plain"), {})).response);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].custom, "first");
    EXPECT_NE(seen[0].authorization.find("AKIDEXAMPLE"), std::string::npos);
    // seen[1] and seen[2] must both be bare GETs: no method, custom header, credentials or body
    // carried over from the PUT or from each other.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].method, "GET");
        EXPECT_EQ(seen[i].custom, "");
        EXPECT_EQ(seen[i].authorization, "");
        EXPECT_EQ(seen[i].body, "");
    }
}

// An announced request may come late or never: the worker goes back to sleep, and every request
// still gets its one outcome.
TEST_F(HttpClientTest, AnnouncedRequestsThatComeLateOrNeverChangeNothing) {
    testsupport::LoopbackServer server;
    int served = 0;
    server.server().Get("/plain", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("{}", "application/json");
    });
    server.start();

    // An announcement before a request that does come at once.
    client_.expectRequest();
    ASSERT_TRUE(exchange(client_, HttpRequest::get(server.url("/plain"), {})).response);
    // Two announcements with no request behind them before the sleep below.
    client_.expectRequest();
    client_.expectRequest();
    // Past the worker's short wait for them (real time, on its thread): it sleeps again first.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(exchange(client_, HttpRequest::get(server.url("/plain"), {})).response);
    // Two requests reached the server; the three announcements added none.
    EXPECT_EQ(served, 2);

    // Announced and dropped at once: the worker stops all the same.
    auto dropped = std::make_unique<HttpClient>();
    dropped->expectRequest();
    // Destroying the client has to return while its worker is waiting for an announced request; if
    // it did not, the test would never end.
    dropped.reset();
}

// Each failure must come back as one outcome with an error kind; exchange also checks that the
// callback ran only once.
TEST_F(HttpClientTest, TransportFailuresAreReportedOnce) {
    HttpClient::Options options;
    options.connectTimeoutSeconds = 2;
    // The 0.3 s total limit is well below the 2 s connect limit, so against a server that accepts
    // but never answers, the total limit is the one that ends the request, reported as Timeout.
    options.totalTimeoutSeconds = 0.3;
    HttpClient quick(options);

    testsupport::SilentServer silent;
    const auto timedOut = exchange(quick, HttpRequest::get(silent.url("/"), {}));
    ASSERT_TRUE(timedOut.error);
    EXPECT_EQ(timedOut.error->kind, HttpError::Kind::Timeout);

    // The header announces a 100-byte body but far fewer bytes follow before the server closes:
    // the client reports a Connection error rather than a short body as success.
    testsupport::CuttingServer cutting(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"status\":\"SUC");
    const auto cut = exchange(client_, HttpRequest::get(cutting.url("/"), {}));
    ASSERT_TRUE(cut.error);
    EXPECT_EQ(cut.error->kind, HttpError::Kind::Connection);

    // Nothing listens on this port, so the connection is refused, which is also a Connection
    // error.
    testsupport::RefusingPort nobody;
    const auto refused = exchange(client_, HttpRequest::get(nobody.url("/"), {}));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind, HttpError::Kind::Connection);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    // Three schemes other than http and https, and a string that is no URL at all, must each end
    // as Invalid.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "not a url"}) {
        const auto outcome = exchange(client_, HttpRequest::get(url, {}));
        ASSERT_TRUE(outcome.error) << url;
        EXPECT_EQ(outcome.error->kind, HttpError::Kind::Invalid) << url;
    }
}

// The server sends 1 << 20 = 1,048,576 bytes; with the client's limit at 1000 the outcome is
// TooLarge instead of the body.
TEST_F(HttpClientTest, OversizedBodiesFailInsteadOfFillingMemory) {
    testsupport::LoopbackServer server;
    server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1 << 20, 'x'), "application/json");
    });
    server.start();
    HttpClient::Options options;
    options.maxBodyBytes = 1000;
    HttpClient small(options);
    const auto outcome = exchange(small, HttpRequest::get(server.url("/big"), {}));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, HttpError::Kind::TooLarge);

    // A request may set a lower limit of its own, never a higher one.
    struct Case {
        std::size_t requestLimit;
        bool tooLarge;
    };
    // 1000 is below the body, so that request fails. 2u << 20 = 2,097,152 is above it and succeeds
    // on client_, so client_'s own limit lies above 1 MiB. 0 also succeeds, so a request limit of
    // 0 sets no limit of its own.
    for (const Case c : {Case{1000, true}, Case{2u << 20, false}, Case{0, false}}) {
        auto request = HttpRequest::get(server.url("/big"), {});
        request.maxBodyBytes = c.requestLimit;
        const auto got = exchange(client_, std::move(request));
        EXPECT_EQ(got.error.has_value(), c.tooLarge) << c.requestLimit;
    }
    // The request asks for 2 MiB, but the small client's limit of 1000 still applies, because the
    // lower of the two limits wins.
    auto request = HttpRequest::get(server.url("/big"), {});
    request.maxBodyBytes = 2u << 20;
    EXPECT_TRUE(exchange(small, std::move(request)).error);
}

// onWorker gets the outcome on the worker thread before it is handed to the main thread; what it
// writes into the outcome must arrive in the callback.
TEST_F(HttpClientTest, TheWorkerHookPreparesTheOutcomeOffTheMainThread) {
    testsupport::LoopbackServer server;
    server.server().Get("/n", [](const httplib::Request&, httplib::Response& res) { res.set_content("41", "text/plain"); });
    server.start();
    testsupport::RefusingPort nobody;

    const auto mainThread = std::this_thread::get_id();
    struct Case {
        std::string url;
        std::string prepared;
    };
    // One server that answers "41" and one refused port; the hook runs in both cases, with or
    // without a response.
    for (const Case& c : {Case{server.url("/n"), "42"}, Case{nobody.url("/n"), "failed"}}) {
        // Atomic because the hook writes it on the worker thread and the main thread reads it
        // after exchange.
        std::atomic<bool> offMain{false};
        auto request = HttpRequest::get(c.url, {});
        request.onWorker = [&](HttpOutcome& outcome) {
            offMain = std::this_thread::get_id() != mainThread;
            // With a response, "41" becomes "42"; with no response, the hook marks the outcome
            // "failed". prepared is a std::any.
            outcome.prepared = outcome.response ? std::to_string(std::stoi(outcome.response->body) + 1) : "failed";
            // Clearing the body here shows that changes made on the worker reach the outcome
            // delivered on the main thread.
            if (outcome.response) outcome.response->body.clear();
        };
        const auto outcome = exchange(client_, std::move(request));
        EXPECT_TRUE(offMain.load()) << c.url;
        // The pointer form of any_cast returns nullptr rather than throwing when prepared holds no
        // std::string.
        const auto* prepared = std::any_cast<std::string>(&outcome.prepared);
        ASSERT_NE(prepared, nullptr) << c.url;
        EXPECT_EQ(*prepared, c.prepared);
        if (outcome.response) {
            EXPECT_TRUE(outcome.response->body.empty());
        }
    }
}

TEST_F(HttpClientTest, RetriesServerErrorsUpToTheLimit) {
    testsupport::LoopbackServer server;
    std::atomic<int> hits{0};
    server.server().Put("/obj", [&](const httplib::Request& req, httplib::Response& res) {
        // hits counts attempts: attempts 1 and 2 get 503 and attempt 3 gets 200. The reply echoes
        // the body and Content-Type, so the final answer shows the retry sent them again.
        res.status = ++hits < 3 ? 503 : 200;
        res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
    });
    server.start();

    auto request = HttpRequest::put(server.url("/obj"), "bytes", "image/jpeg");
    // Up to two retries after the first attempt, three attempts in all.
    request.maxRetries = 2;
    // The request is passed by copy so it can be sent again below.
    const auto outcome = exchange(client_, request);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->status, 200);
    EXPECT_EQ(outcome.response->body, "bytes|image/jpeg");
    EXPECT_EQ(hits.load(), 3);

    // The counter restarts at -10, so ++hits gives -9, -8 and -7, all below 3, and every attempt
    // gets 503.
    hits = -10;  // every attempt fails now
    const auto failed = exchange(client_, request);
    ASSERT_TRUE(failed.response);
    EXPECT_EQ(failed.response->status, 503);
    // Three attempts moved the counter from -10 to -7. After the last retry the outcome is the 503
    // response itself, not an error.
    EXPECT_EQ(hits.load(), -7);  // one try and two retries
}

// Two requests are still waiting on a silent server when their client is destroyed at the end of
// the inner block.
TEST_F(HttpClientTest, RequestsInFlightAtShutdownAreDroppedWithoutCallback) {
    testsupport::SilentServer silent;
    int calls = 0;
    {
        HttpClient doomed;
        doomed.send(HttpRequest::get(silent.url("/"), {}), [&](HttpOutcome) { ++calls; });
        doomed.send(HttpRequest::get(silent.url("/"), {}), [&](HttpOutcome) { ++calls; });
    }
    // Runs anything the destroyed client left queued; no completion may be among it.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 0);
}

// escapeUrl leaves a URL that needs no escaping unchanged. It escapes a space, keeps a valid
// escape such as %41, turns the '%' of the invalid "%zz" into %25, and percent-encodes non-ASCII
// characters as their UTF-8 bytes.
TEST(HttpClientEscaping, UrlsAndFormValues) {
    const std::pair<std::string, std::string> urls[] = {
        {"http://h:7771/gateway-web/gateway/api", "http://h:7771/gateway-web/gateway/api"},
        {"http://h/a b?x=1&y=%41", "http://h/a%20b?x=1&y=%41"},
        {"http://h/%zz/中", "http://h/%25zz/%E4%B8%AD"},
    };
    for (const auto& [in, out] : urls) EXPECT_EQ(HttpClient::escapeUrl(in), out);
    // formEncode takes values literally: the "%3D" inside "YQ%3D%3D" is escaped again to "%253D".
    // Every reserved character in the second value is escaped, '+' included.
    EXPECT_EQ(HttpClient::formEncode({{"a", "YQ%3D%3D"}, {"b", ":/?&=;+!@#$()',*"}}),
              "a=YQ%253D%253D&b=%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A");
}
