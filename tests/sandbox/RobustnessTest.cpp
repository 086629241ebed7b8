// What a peer cannot do to the sandbox: send bodies without end or compressed, hold every worker
// by sending slowly, or stall every other request with password checks.

#include "sandbox/Gateway.h"
#include "sandbox/StorageSignature.h"
#include "tests/sandbox/support/RawConnection.h"
#include "tests/sandbox/support/SandboxClient.h"

#include "net/Services.h"

#include <gtest/gtest.h>

#include <ctime>
#include <future>

using sandbox_test::chunked;
using sandbox_test::RawConnection;
using sandbox_test::RawResponse;
using sandbox_test::SandboxClient;

namespace {

namespace svc = zt::services;

// Fixture that starts one gateway per test and reaches it two ways: through a SandboxClient for
// ordinary calls, and through raw connections so that partial or malformed requests can be written
// byte for byte.
class RobustnessTest : public testing::Test {
protected:
    // Test settings are applied before any gateway is built, so start() always runs against them.
    void SetUp() override { SandboxClient::useTestSettings(); }

    // Every test must call start before it uses gateway_, client_ or exchange. A failed start
    // returns from this helper early and leaves client_ null. Tests that need a tighter bound pass
    // a modified copy of the test options.
    void start(sandbox::Options options = SandboxClient::testOptions()) {
        gateway_ = std::make_unique<sandbox::Gateway>(options);
        ASSERT_TRUE(gateway_->start());
        client_ = std::make_unique<SandboxClient>(gateway_->endpoint());
    }

    // Each exchange opens a fresh connection. It appends Host, Connection: close and the blank
    // line that ends the head. Callers therefore pass only the request line and their own headers,
    // each ending in CRLF, and the body is sent unchanged after them.
    RawResponse exchange(const std::string& head, const std::string& body) {
        RawConnection connection(gateway_->port());
        EXPECT_TRUE(connection.send(head + "Host: 127.0.0.1\r\nConnection: close\r\n\r\n" + body));
        return connection.readResponse();
    }

    std::unique_ptr<sandbox::Gateway> gateway_;
    std::unique_ptr<SandboxClient> client_;
};

TEST_F(RobustnessTest, BodiesAreCappedHoweverTheyComeAndCompressedOnesRefused) {
    start();
    // One small form is reused, so the cases below differ only in framing, declared length and
    // content encoding.
    const std::string form = "d_service=morve.app.api.getmainlogo&d_type=ios";
    const std::string post = std::string("POST ") + sandbox::kGatewayPath +
                             " HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const std::string key = "/zitong/dev/headphoto/big";
    const std::string put = "PUT " + key + " HTTP/1.1\r\nContent-Type: image/jpeg\r\n";
    // The padding alone is kMaxFormBody bytes. With the form and "&pad=" in front of it, the body
    // is form.size() + 5 bytes over the cap.
    const std::string formTooLarge = form + "&pad=" + std::string(sandbox::kMaxFormBody, 'a');
    // This is one byte over the object cap, the smallest body that must be refused.
    const std::string objectTooLarge(sandbox::kMaxObjectBody + 1, 'x');
    // Some cases declare their size in the head and others only reveal it chunk by chunk, so the
    // cap is tested both ways.
    auto length = [](const std::string& body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n"; };
    constexpr const char* kChunked = "Transfer-Encoding: chunked\r\n";

    // Each case pairs a head and body with the status the gateway must return. Any body over its
    // cap gets 413. Any content encoding other than identity alone gets 415, even a list that
    // starts with identity. Everything else gets 200.
    struct Case {
        const char* name;
        std::string head;
        std::string body;
        int status;
    } cases[] = {
        {"chunked form over the cap", post + kChunked, chunked(formTooLarge), 413},
        {"form over the cap with its length", post + length(formTooLarge), formTooLarge, 413},
        {"chunked object over the cap", put + kChunked, chunked(objectTooLarge), 413},
        {"object over the cap with its length", put + length(objectTooLarge), objectTooLarge, 413},
        {"gzip form", post + "Content-Encoding: gzip\r\n" + length(form), form, 415},
        {"deflate object", put + "Content-Encoding: deflate\r\n" + length("xyz"), "xyz", 415},
        {"form of several encodings", post + "Content-Encoding: identity, gzip\r\n" + length(form), form, 415},
        {"chunked form within the cap", post + kChunked, chunked(form, 7), 200},
        {"form said to be identity", post + "Content-Encoding: identity\r\n" + length(form), form, 200},
    };
    // Each case uses its own connection, so bytes left over from a refused request cannot spoil
    // the next one.
    for (const Case& c : cases) {
        RawResponse response = exchange(c.head, c.body);
        EXPECT_EQ(response.status, c.status) << c.name;
        // rfind(..., 0) == 0 is a prefix test. Only gateway POSTs are expected to reply with the
        // JSON envelope carrying status, so PUT replies are judged by their HTTP status alone.
        if (c.head.rfind("POST", 0) == 0) {
            const auto reply = nlohmann::json::parse(response.body, nullptr, false);
            EXPECT_EQ(reply.value("status", ""), c.status == 200 ? "SUCCESS" : "FAIL") << c.name;
        }
    }
    // Only the oversized PUTs used this key, so a 404 shows that a refused body left no object
    // behind. The call after it shows the gateway still serves ordinary requests.
    auto stored = client_->send(kits::HttpRequest::get(gateway_->baseUrl() + key, {}));
    ASSERT_TRUE(stored.response);
    EXPECT_EQ(stored.response->status, 404) << "nothing over the cap was stored";
    EXPECT_EQ(client_->call(std::string(svc::getmainlogo), {}).status(), "SUCCESS");
}

// A chunked PUT under the object cap must be stored whole. The storage signature is computed over
// the same Host and date values that are sent on the wire.
TEST_F(RobustnessTest, ChunkedObjectWithinTheCapIsStored) {
    start();
    const std::string key = "/zitong/dev/headphoto/chunked";
    const std::string body(300 * 1024, 'j');
    // The UTC stamp in yyyymmddThhmmssZ form is 16 characters plus the terminator, which is why
    // the buffer holds 17. The same text goes into both the header and the signature, so the two
    // always agree.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char date[17];
    std::strftime(date, sizeof date, "%Y%m%dT%H%M%SZ", &tm);
    // Host includes the port, because the signature covers the host header exactly as it is sent.
    const std::string host = "127.0.0.1:" + std::to_string(gateway_->port());
    sandbox::StorageRequest request{"PUT", key, {{"Host", host}, {"X-Amz-Date", date}}, body};
    const sandbox::StorageCredentials credentials{sandbox_test::kStorageKeyId, sandbox_test::kStorageSecret,
                                                  "us-east-1"};
    // The signer sees the whole body and the two lowercase header names. On the wire the same body
    // goes chunked.
    const std::string authorization =
        sandbox::storageAuthorization(request, {"host", "x-amz-date"}, credentials, date);

    RawConnection connection(gateway_->port());
    ASSERT_TRUE(connection.send("PUT " + key + " HTTP/1.1\r\nHost: " + host + "\r\nX-Amz-Date: " + date +
                                "\r\nAuthorization: " + authorization +
                                "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + chunked(body)));
    EXPECT_EQ(connection.readResponse().status, 200);
    // Reading the key back and comparing byte for byte shows the chunks were joined in order with
    // nothing lost.
    auto stored = client_->send(kits::HttpRequest::get(gateway_->baseUrl() + key, {}));
    ASSERT_TRUE(stored.response);
    EXPECT_EQ(stored.response->body, body);
}

TEST_F(RobustnessTest, SlowPeersDoNotHoldUpOtherRequests) {
    start();
    // Two hundred peers, each halfway through a request: some in the head, some with their body
    // announced ("100 Continue" tells that the server has read the head) and not sent.
    constexpr int kSlowPeers = 200;
    // This head has no terminating blank line. The even peers add only part of a header to it, so
    // they stay stuck inside the head.
    const std::string head = std::string("POST ") + sandbox::kGatewayPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlowPeers; ++i) {
        slow.push_back(std::make_unique<RawConnection>(gateway_->port(), 5));
        ASSERT_TRUE(slow.back()->connected()) << "slow peer " << i;
        // Even peers stop partway through a header value. Odd peers send a complete head that
        // announces 100 body bytes and asks for 100-continue, then never send the body.
        if (i % 2 == 0) {
            ASSERT_TRUE(slow.back()->send(head + "Content-Type: application/x-w"));
        } else {
            ASSERT_TRUE(slow.back()->send(head +
                                          "Content-Type: application/x-www-form-urlencoded\r\n"
                                          "Content-Length: 100\r\nExpect: 100-continue\r\n\r\n"));
            // Waiting for the 100 before opening the next peer proves the server has read that
            // head, rather than the bytes merely sitting in a socket buffer.
            ASSERT_EQ(slow.back()->readResponse().status, 100) << "slow peer " << i;
        }
    }
    // A request that waited behind them would fail for want of an answer within its second.
    for (int i = 0; i < 5; ++i) {
        // Five fresh clients call one after another while all 200 slow peers are still open, since
        // slow stays in scope until the test ends. All five must succeed.
        SandboxClient quick(gateway_->endpoint(), 1);
        EXPECT_EQ(quick.call(std::string(svc::getmainlogo), {}).status(), "SUCCESS") << i;
    }
}

TEST_F(RobustnessTest, APeerThatTricklesItsRequestIsCutOff) {
    sandbox::Options options = SandboxClient::testOptions();
    // Half a second is the limit for the whole request to arrive, not an idle timeout.
    options.requestArrivalSeconds = 0.5;
    start(options);
    // A byte every 100 ms never leaves the connection idle; the bound is on the request's whole time.
    RawConnection trickling(gateway_->port(), 0.1);
    // More than two hundred bytes at one byte per 100 ms would take over twenty seconds, far
    // beyond the half-second bound.
    const std::string request = std::string("POST ") + sandbox::kGatewayPath +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: 100\r\n\r\n" +
                                std::string(100, 'a');
    bool cut = false;
    // The loop stops at the first failed send or as soon as the peer has closed. So cut means the
    // gateway dropped the connection before the last byte went out.
    for (std::size_t sent = 0; sent < request.size() && !cut; ++sent) {
        cut = !trickling.send(request.substr(sent, 1)) || trickling.closedByPeer();
    }
    EXPECT_TRUE(cut) << "the whole request trickled in";
    // Cutting off the trickling peer must not disturb the gateway for others.
    EXPECT_EQ(client_->call(std::string(svc::getmainlogo), {}).status(), "SUCCESS");
}

TEST_F(RobustnessTest, PasswordChecksLeaveOtherRequestsGoing) {
    // The hook blocks inside the password check until released. This holds the login mid-check
    // while another request is made.
    std::promise<void> checking;
    std::promise<void> release;
    // A promise cannot be copied, but the hook is stored as a copyable callable. So it captures
    // checking by reference and a shared_future by value.
    std::shared_future<void> released = release.get_future().share();
    sandbox::Options options = SandboxClient::testOptions();
    // set_value may be called only once per promise, so this hook assumes a single password check
    // during the test.
    options.duringPasswordWork = [&checking, released] {
        checking.set_value();
        released.wait();
    };
    start(options);

    auto login = client_->sendLater(client_->requestFor(std::string(svc::login),
                                                        {{"phone", "13800000001"},
                                                         {"password", "wrongpassword"},
                                                         {"businessid", sandbox_test::kBusinessId},
                                                         {"type", "1"}},
                                                        sandbox_test::Signing::Signed));
    // If the check never starts within twenty seconds, the test stops here instead of waiting
    // forever.
    ASSERT_EQ(checking.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The password is being checked; the list is served meanwhile, not after it.
    SandboxClient other(gateway_->endpoint(), 10);
    const auto list = other.call(std::string(svc::chiphome), {{"pageStart", "1"}, {"pageSize", "5"}});
    // The release must come before login.get(); otherwise the login would never finish and the get
    // would block.
    release.set_value();
    EXPECT_EQ(list.status(), "SUCCESS");
    // The wrong-password description shows that the check ran to its end after release.
    EXPECT_EQ(sandbox_test::replyOf(login.get()).desc(), "手机号或密码错误");
}

}  // namespace
