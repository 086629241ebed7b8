// Object uploads are checked after AWS Signature Version 4 with the sandbox's secret: requests
// signed by libcurl pass, tampered, foreign, stale or unsigned ones are refused.

#include "sandbox/Gateway.h"
#include "sandbox/StorageSignature.h"

#include "platform/foundation/Digest.h"
#include "tests/sandbox/support/RawConnection.h"
#include "tests/sandbox/support/SandboxClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>
#include <thread>

using sandbox_test::RawConnection;
using sandbox_test::RawResponse;
using sandbox_test::SandboxClient;

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kTarget = "/zitong/dev/headphoto/2026-01-0108-00-0010000001";

// The object key every upload in this file writes to and objectStatus reads back; the "another
// key" case appends "2" to it, so the signed path no longer matches the sent one.
std::string amzDate(double secondsFromNow) {
    const std::time_t t = std::time(nullptr) + static_cast<std::time_t>(secondsFromNow);
    std::tm tm{};
    // gmtime_r keeps the stamp in UTC, as the trailing Z says. Local time would skew every
    // hand-signed case by the zone offset.
    gmtime_r(&t, &tm);
    char text[17];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Returns the text between the first <Code> and </Code> of an error body, where 6 is the length of
// "<Code>". It returns "" when either tag is missing, so a successful answer compares equal to an
// expected code of "".
std::string errorCode(const std::string& xml) {
    auto start = xml.find("<Code>"), end = xml.find("</Code>");
    return start == std::string::npos || end == std::string::npos ? "" : xml.substr(start + 6, end - start - 6);
}

class StorageSignatureTest : public testing::Test {
protected:
    // Only settings are applied here; each test starts its own gateway, either through
    // startGateway or by hand.
    void SetUp() override { SandboxClient::useTestSettings(); }

    // Port 0 lets the gateway take a free port. A fixed port is passed only when a captured
    // request must be replayed, because its signature covers the host and port.
    void startGateway(int port = 0) {
        sandbox::Options options = SandboxClient::testOptions();
        options.gatewayPort = port;
        gateway_ = std::make_unique<sandbox::Gateway>(options);
        ASSERT_TRUE(gateway_->start());
        client_ = std::make_unique<SandboxClient>(gateway_->endpoint());
    }

    // The Host value for the gateway's loopback port; hand-signed requests sign this exact string,
    // so it must name the port rawPut connects to.
    std::string host() const { return "127.0.0.1:" + std::to_string(gateway_->port()); }

    // A PUT sent byte for byte as given.
    RawResponse rawPut(const std::string& target, const Headers& headers, const std::string& body) {
        // The request line and headers go out unchanged, in their order and case, and nothing
        // re-signs them. Content-Length is always taken from the body. Connection: close lets
        // readResponse read until the gateway ends the exchange.
        RawConnection connection(gateway_->port());
        std::string text = "PUT " + target + " HTTP/1.1\r\n";
        for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
        text += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        // EXPECT rather than ASSERT, so a failed send still returns whatever response can be read.
        EXPECT_TRUE(connection.send(text));
        return connection.readResponse();
    }

    // A PUT signed by libcurl itself.
    long curlPut(const std::string& provider, const std::string& keyId, const std::string& secret) {
        // libcurl computes the signature itself from the provider scope string, key id and secret.
        // The result is the HTTP status, or 0 when no response came back.
        kits::HttpRequest request = kits::HttpRequest::put(gateway_->baseUrl() + kTarget, "jpeg bytes", "image/jpeg");
        request.awsSigV4 = provider;
        request.accessKeyId = keyId;
        request.secretKey = secret;
        auto outcome = client_->send(std::move(request));
        return outcome.response ? outcome.response->status : 0;
    }

    // A PUT signed here, at a chosen time, over the given headers (Host and X-Amz-Date are added).
    RawResponse handSignedPut(const std::string& body, const std::string& date, Headers extra,
                              std::vector<std::string> signedNames) {
        // Host and X-Amz-Date come first, then the extra headers. The StorageRequest is built
        // before Authorization is appended, so the signature covers the request without its own
        // header. signedNames picks which headers enter the signature, which lets a case leave out
        // the date or the body hash on purpose.
        Headers headers = {{"Host", host()}, {"X-Amz-Date", date}};
        headers.insert(headers.end(), extra.begin(), extra.end());
        sandbox::StorageRequest request{"PUT", kTarget, headers, body};
        headers.emplace_back("Authorization",
                             sandbox::storageAuthorization(request, signedNames,
                                                           {sandbox_test::kStorageKeyId, sandbox_test::kStorageSecret,
                                                            "us-east-1"},
                                                           date));
        return rawPut(kTarget, headers, body);
    }

    // Reads the object back: 404 means nothing was stored, 200 that an upload was kept, and 0 that
    // no response came.
    int objectStatus() {
        auto back = client_->send(kits::HttpRequest::get(gateway_->baseUrl() + kTarget, {}));
        return back.response ? static_cast<int>(back.response->status) : 0;
    }

    std::unique_ptr<sandbox::Gateway> gateway_;
    std::unique_ptr<SandboxClient> client_;
};

// Every wrong secret, key id, scope region or scope service gets 403. The correct upload comes
// only afterwards, so the 404 check shows that none of the refused ones stored anything.
TEST_F(StorageSignatureTest, LibcurlSignaturesPassWithTheRightCredentialsOnly) {
    startGateway();
    struct Case {
        const char* name;
        std::string provider, keyId, secret;
        long status;
    } cases[] = {
        {"another secret", "aws:amz:us-east-1:s3", sandbox_test::kStorageKeyId, "othersecret", 403},
        {"another key id", "aws:amz:us-east-1:s3", "OTHERKEY", sandbox_test::kStorageSecret, 403},
        {"another region", "aws:amz:eu-west-1:s3", sandbox_test::kStorageKeyId, sandbox_test::kStorageSecret, 403},
        {"another service", "aws:amz:us-east-1:sqs", sandbox_test::kStorageKeyId, sandbox_test::kStorageSecret, 403},
    };
    for (const Case& c : cases) EXPECT_EQ(curlPut(c.provider, c.keyId, c.secret), c.status) << c.name;
    EXPECT_EQ(objectStatus(), 404) << "a refused upload stores nothing";
    EXPECT_EQ(curlPut("aws:amz:us-east-1:s3", sandbox_test::kStorageKeyId, sandbox_test::kStorageSecret), 200);
    EXPECT_EQ(objectStatus(), 200);
}

TEST_F(StorageSignatureTest, ATamperedCopyOfALibcurlRequestIsRefused) {
    // libcurl signs the host and port too: the request is captured on a port that the gateway
    // takes over afterwards, then sent again as it was, and altered.
    std::string target, body;
    Headers captured;
    int port = 0;
    {
        // A plain httplib server records the PUT exactly as libcurl signed it. It skips the
        // connection-info entries httplib adds to the request headers, and it leaves out
        // Content-Length and Accept-Encoding because rawPut writes its own Content-Length.
        httplib::Server capture;
        capture.Put(R"(/.*)", [&](const httplib::Request& request, httplib::Response&) {
            target = request.target;
            body = request.body;
            for (const auto& [name, value] : request.headers) {
                if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT" &&
                    name != "Content-Length" && name != "Accept-Encoding") {
                    captured.emplace_back(name, value);
                }
            }
        });
        // Binding before listening yields the port number for the client URL. The gateway later
        // binds this same port, so the signed Host header still matches on replay.
        port = capture.bind_to_any_port("127.0.0.1");
        std::thread listener([&] { capture.listen_after_bind(); });
        kits::HttpRequest request =
            kits::HttpRequest::put("http://127.0.0.1:" + std::to_string(port) + kTarget, "jpeg bytes", "image/jpeg");
        request.awsSigV4 = "aws:amz:us-east-1:s3";
        request.accessKeyId = sandbox_test::kStorageKeyId;
        request.secretKey = sandbox_test::kStorageSecret;
        // The reply does not matter here: the capture handler has already filled target, body and
        // captured before it answers.
        SandboxClient("http://127.0.0.1").send(std::move(request));
        // stop ends listen_after_bind so the thread can be joined. This also frees the port before
        // startGateway(port) takes it.
        capture.stop();
        listener.join();
    }
    ASSERT_EQ(target, kTarget);
    ASSERT_FALSE(captured.empty());
    startGateway(port);

    // Copies the captured headers with one header replaced, or removed when value is empty,
    // keeping the others in order. For example, with("X-Amz-Date", "") drops the date and gives
    // the "no date" case.
    auto with = [&](const std::string& name, const std::string& value) {
        Headers out;
        for (const auto& [n, v] : captured) {
            if (n == name) {
                if (!value.empty()) out.emplace_back(n, value);
            } else {
                out.emplace_back(n, v);
            }
        }
        return out;
    };
    std::string authorization;
    for (const auto& [n, v] : captured) {
        if (n == "Authorization") authorization = v;
    }
    std::string otherSignature = authorization;
    // Only the last character of the Authorization value changes: a trailing '0' becomes '1', and
    // any other character becomes '0'. The scheme, credential and signed-header list stay intact,
    // so only the signature itself is wrong.
    otherSignature.back() = otherSignature.back() == '0' ? '1' : '0';

    // Altering anything the signature covers gives SignatureDoesNotMatch. A missing date or
    // signature, or another scheme, is refused as AccessDenied. amzDate(1) is one second ahead, so
    // it differs from the date libcurl signed moments earlier yet stays well inside the allowed
    // skew. substr(17) cuts the first 17 characters of the scheme before the credential.
    struct Case {
        const char* name;
        std::string target;
        Headers headers;
        std::string body;
        const char* code;
    } cases[] = {
        {"another body", kTarget, captured, "jpeg bytez", "SignatureDoesNotMatch"},
        {"another key", std::string(kTarget) + "2", captured, body, "SignatureDoesNotMatch"},
        {"another content type", kTarget, with("Content-Type", "image/png"), body, "SignatureDoesNotMatch"},
        {"another time", kTarget, with("X-Amz-Date", amzDate(1)), body, "SignatureDoesNotMatch"},
        {"another signature", kTarget, with("Authorization", otherSignature), body, "SignatureDoesNotMatch"},
        {"no date", kTarget, with("X-Amz-Date", ""), body, "AccessDenied"},
        {"no signature", kTarget, with("Authorization", ""), body, "AccessDenied"},
        {"another scheme", kTarget, with("Authorization", "AWS " + authorization.substr(17)), body, "AccessDenied"},
    };
    for (const Case& c : cases) {
        RawResponse refused = rawPut(c.target, c.headers, c.body);
        EXPECT_EQ(refused.status, 403) << c.name;
        EXPECT_EQ(errorCode(refused.body), c.code) << c.name;
    }
    // None of the tampered copies stored the object.
    EXPECT_EQ(objectStatus(), 404);
    // Replaying the capture unaltered is accepted. This shows that the refusals above come from
    // the alterations, not from the replay itself.
    EXPECT_EQ(rawPut(target, captured, body).status, 200) << "the copy as it was";
    EXPECT_EQ(objectStatus(), 200);
}

// A stamp 1200 s off in either direction is too skewed, while 300 s back is accepted. An
// x-amz-content-sha256 header must be signed and must equal the SHA-256 hex of the body.
// UNSIGNED-PAYLOAD is refused like a wrong hash.
TEST_F(StorageSignatureTest, SigningTimeAndBodyHashAreChecked) {
    startGateway();
    const std::string body = "jpeg bytes";
    const std::string bodyHash = fnd::Digest::sha256Hex(body);
    const std::vector<std::string> plain = {"host", "x-amz-date"};
    const std::vector<std::string> withHash = {"host", "x-amz-content-sha256", "x-amz-date"};
    struct Case {
        const char* name;
        double offset;
        Headers extra;
        std::vector<std::string> signedNames;
        int status;
        const char* code;
    } cases[] = {
        {"signed 20 minutes ago", -1200, {}, plain, 403, "RequestTimeTooSkewed"},
        {"signed 20 minutes ahead", 1200, {}, plain, 403, "RequestTimeTooSkewed"},
        {"hash of another body", 0, {{"x-amz-content-sha256", fnd::Digest::sha256Hex("other")}}, withHash, 403,
         "XAmzContentSHA256Mismatch"},
        {"unsigned payload", 0, {{"x-amz-content-sha256", "UNSIGNED-PAYLOAD"}}, withHash, 403,
         "XAmzContentSHA256Mismatch"},
        {"hash not signed", 0, {{"x-amz-content-sha256", bodyHash}}, plain, 403, "AccessDenied"},
        {"date not signed", 0, {}, {"host"}, 403, "AccessDenied"},
        {"signed 5 minutes ago", -300, {}, plain, 200, ""},
        {"body hash signed", 0, {{"x-amz-content-sha256", bodyHash}}, withHash, 200, ""},
    };
    for (const Case& c : cases) {
        // Each case is signed with its own date at the moment it is sent. Two cases expect 200 on
        // the same key, so overwriting a stored object is accepted.
        RawResponse response = handSignedPut(body, amzDate(c.offset), c.extra, c.signedNames);
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_EQ(errorCode(response.body), c.code) << c.name;
    }
}

// Clearing the storage secret option refuses both an upload signed with an empty secret and one
// signed with the usual secret.
TEST_F(StorageSignatureTest, WithoutASecretEveryUploadIsRefused) {
    sandbox::Options options = SandboxClient::testOptions();
    options.storageSecretKey.clear();
    gateway_ = std::make_unique<sandbox::Gateway>(options);
    ASSERT_TRUE(gateway_->start());
    client_ = std::make_unique<SandboxClient>(gateway_->endpoint());
    EXPECT_EQ(curlPut("aws:amz:us-east-1:s3", sandbox_test::kStorageKeyId, ""), 403);
    EXPECT_EQ(curlPut("aws:amz:us-east-1:s3", sandbox_test::kStorageKeyId, sandbox_test::kStorageSecret), 403);
}

}  // namespace
