/*
 * Checks the object storage client against a local HTTP server. A put arrives at a path-style
 * address with an AWS Signature V4 authorization header that names the access key but never
 * carries the secret, and its completion runs on a thread other than the caller's. Keys that climb
 * out with "..", start with a slash, are empty or hold a "." segment are refused without any
 * request. A 500 answer is retried twice before an error is reported, and a client dropped right
 * after putObject still finishes its put. The `put` helper turns the callback into a blocking call
 * through a promise.
 */
#include "platform/kits/ObjectStorageClient.h"

#include "net/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using kits::ObjectStorageClient;
using kits::ObjectStorageConfig;

namespace {

// Path style is set so the bucket appears as the first path segment, which is what the Put routes
// below match on.
ObjectStorageConfig loopbackConfig(const testsupport::LoopbackServer& server) {
    ObjectStorageConfig config;
    config.endpoint = server.url("");
    config.bucket = "zitong";
    config.region = "us-east-1";
    config.accessKeyId = "AKIDEXAMPLE12345";
    config.secretKey = "secretsecretsecretsecretsecret";
    config.pathStyle = true;
    return config;
}

// The thread id is recorded so tests can check that completions never run inline on the calling
// thread.
struct PutResult {
    std::optional<std::string> error;
    std::thread::id thread;
};

PutResult put(ObjectStorageClient& client, const std::string& key, std::string data) {
    // The callback captures `done` by reference, so this frame must outlive it; waiting on the
    // future below keeps it alive until the callback fires.
    std::promise<PutResult> done;
    client.putObject(key, std::move(data), "image/jpeg", [&](std::optional<std::string> error) {
        done.set_value({std::move(error), std::this_thread::get_id()});
    });
    auto future = done.get_future();
    // Twenty seconds leaves room for the retries a failing server causes.
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return future.get();
}

}  // namespace

TEST(ObjectStorageClient, PutArrivesPathStyleAndSigned) {
    testsupport::LoopbackServer server;
    std::string path, authorization, amzDate, contentType, body;
    // The handler copies the request into locals on the server's thread. They are read only after
    // `put` returns, because the future's completion orders those writes before the reads.
    server.server().Put(R"(/zitong/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        path = req.path;
        authorization = req.get_header_value("Authorization");
        amzDate = req.get_header_value("X-Amz-Date");
        contentType = req.get_header_value("Content-Type");
        body = req.body;
        res.status = 200;
    });
    server.start();
    auto client = ObjectStorageClient::create(loopbackConfig(server));

    const auto result = put(*client, "dev/headphoto/2026-12-1309-30-00u42", "\xFF\xD8jpeg");
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_NE(result.thread, std::this_thread::get_id());  // reported on the client's own thread
    EXPECT_EQ(path, "/zitong/dev/headphoto/2026-12-1309-30-00u42");
    // `rfind(..., 0) == 0` is a prefix test: the header must begin with the algorithm name and a
    // credential scope that starts with the access key id.
    EXPECT_EQ(authorization.rfind("AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE12345/", 0), 0u) << authorization;
    EXPECT_NE(authorization.find("/us-east-1/s3/aws4_request"), std::string::npos);
    // The secret should only feed the signature, so no run of it may appear in the header.
    EXPECT_EQ(authorization.find("secretsecret"), std::string::npos);
    EXPECT_FALSE(amzDate.empty());
    EXPECT_EQ(contentType, "image/jpeg");
    EXPECT_EQ(body, "\xFF\xD8jpeg");
}

TEST(ObjectStorageClient, UnsafeKeysAreRefusedWithoutARequest) {
    testsupport::LoopbackServer server;
    std::atomic<int> hits{0};
    server.server().Put(R"(.*)", [&](const httplib::Request&, httplib::Response&) { ++hits; });
    server.start();
    auto client = ObjectStorageClient::create(loopbackConfig(server));

    // Each key either steps outside with "..", is absolute, is empty or has a "." segment.
    for (const char* key : {"../other/x.jpg", "dev/../../etc", "dev/..", "/dev/x.jpg", "", "dev/./x"}) {
        const auto result = put(*client, key, "data");
        EXPECT_TRUE(result.error) << key;
        // Refusals are reported on the client's thread as well, never inside putObject.
        EXPECT_NE(result.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(hits.load(), 0);
    // ".." inside a file name is not a path segment, so it is allowed.
    EXPECT_TRUE(ObjectStorageClient::isAcceptableKey("dev/headphoto/a..b.jpg"));
}

TEST(ObjectStorageClient, ServerErrorsAreRetriedThenReported) {
    testsupport::LoopbackServer server;
    std::atomic<int> hits{0};
    server.server().Put(R"(.*)", [&](const httplib::Request&, httplib::Response& res) {
        // The first two requests get 500 and later ones 200, so the first put succeeds on the
        // third hit, after two retries.
        res.status = ++hits <= 2 ? 500 : 200;
    });
    server.start();
    auto client = ObjectStorageClient::create(loopbackConfig(server));

    EXPECT_EQ(put(*client, "a.jpg", "x").error, std::nullopt);
    EXPECT_EQ(hits.load(), 3);

    // Starting at -100 keeps `++hits <= 2` true for every request, so every answer is 500 and the
    // client gives up after three tries, leaving -97.
    hits = -100;
    EXPECT_TRUE(put(*client, "a.jpg", "x").error);
    EXPECT_EQ(hits.load(), -97);  // one try and the two retries
}

TEST(ObjectStorageClient, VirtualHostedAddressing) {
    ObjectStorageConfig config;
    config.endpoint = "https://storage.example.com";
    config.bucket = "zitong";
    auto client = ObjectStorageClient::create(config);
    // Without path style the bucket becomes a subdomain. The space and the non-ASCII character are
    // percent-encoded as UTF-8 bytes, while slashes are kept.
    EXPECT_EQ(client->objectUrl("dev/head photo/中.jpg"),
              "https://zitong.storage.example.com/dev/head%20photo/%E4%B8%AD.jpg");
    config.pathStyle = true;
    EXPECT_EQ(ObjectStorageClient::create(config)->objectUrl("a.jpg"), "https://storage.example.com/zitong/a.jpg");
}

TEST(ObjectStorageClient, ADroppedClientFinishesItsPutFromItsOwnThread) {
    testsupport::LoopbackServer server;
    server.server().Put(R"(.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server.start();
    // Declared outside the block so it outlives the client whose callback sets it.
    std::promise<std::optional<std::string>> done;
    {
        auto client = ObjectStorageClient::create(loopbackConfig(server));
        client->putObject("a.jpg", "x", "image/jpeg", [&](std::optional<std::string> error) { done.set_value(error); });
    }  // the put keeps the client alive; the client then ends on its own worker thread
    auto future = done.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(future.get(), std::nullopt);
}
