// The sandbox gateway over loopback, driven with the client's own field encoding, signer and HTTP kit.

#include "sandbox/Gateway.h"
#include "tests/sandbox/support/SandboxClient.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <mutex>
#include <set>

using sandbox_test::Reply;
using sandbox_test::SandboxClient;
using sandbox_test::Signing;

namespace {

constexpr const char* kLogin = "morve.app.api.login";
constexpr const char* kHome = "morve.app.api.chiphome";

// Each test gets its own gateway on free loopback ports, a manual clock it can move, and captures
// of the log and of every text message the gateway sends, so tests can read codes and search the
// log without a real phone or wall clock.
class GatewayTest : public testing::Test {
protected:
    void SetUp() override {
        SandboxClient::useTestSettings();
        // The clock is installed before the gateway is built, so the code lifetimes and resend
        // waits checked below run on time the test moves with advanceBy.
        clock_ = std::make_shared<fnd::ManualClock>();
        fnd::setClock(clock_);
        // Every log line is collected under the mutex; the secrets test searches these lines once
        // its calls are done.
        fnd::setLogSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            logLines_.emplace_back(line);
        });
        sandbox::Options options;
        // Port 0 leaves the choice of port to the system; the tests read the chosen ports back
        // through port(), endpoint(), baseUrl() and invitePagePort().
        options.gatewayPort = 0;
        options.invitePagePort = 0;
        options.signingKey = sandbox_test::kSigningKey;
        options.businessId = sandbox_test::kBusinessId;
        // The storage key pair the object storage test signs its uploads with; a put signed under
        // any other key id is refused there.
        options.storageAccessKeyId = "SANDBOXKEY";
        options.storageSecretKey = "sandboxsecret";
        // Keeps only the latest text per number, so a second request for a code replaces the first
        // and codeSentTo reads the newest one.
        options.smsSink = [this](const std::string& phone, const std::string& text) {
            std::lock_guard lock(mutex_);
            sms_[phone] = text;
        };
        gateway_ = std::make_unique<sandbox::Gateway>(options);
        // A gateway that cannot bind its port makes start() return false, as the port clash test
        // shows; asserting here stops the test before any call goes to an endpoint nobody serves.
        ASSERT_TRUE(gateway_->start());
        client_ = std::make_unique<SandboxClient>(gateway_->endpoint());
    }

    // The client goes before the gateway it talks to, and the sink and clock are cleared last
    // because the sink captures this fixture and must not be called after it is gone.
    void TearDown() override {
        client_.reset();
        gateway_.reset();
        fnd::setLogSink({});
        fnd::setClock(nullptr);
    }

    // Every login in these tests is a signed call with type 1; on success the reply carries the
    // user record.
    Reply login(const std::string& phone, const std::string& password) {
        return client_->call(
            kLogin,
            {{"phone", phone}, {"password", password}, {"businessid", sandbox_test::kBusinessId}, {"type", "1"}},
            Signing::Signed);
    }

    // The code in the last text message sent to the number.
    std::string codeSentTo(const std::string& phone) {
        std::lock_guard lock(mutex_);
        // Indexing the map gives an empty text for a number that got none, so the result is then
        // empty. Otherwise six characters are taken from the first digit: a text reading "code
        // 482913 for signing up" gives 482913.
        const std::string& text = sms_[phone];
        auto start = text.find_first_of("0123456789");
        return start == std::string::npos ? "" : text.substr(start, 6);
    }

    Reply askCode(const std::string& phone, const std::string& purpose) {
        // Asks for a text message code without a signature; these tests use purpose 1 for
        // registering and 2 for a password reset.
        return client_->call("morve.app.api.getverifymessage", {{"phone_no", phone}, {"service_code", purpose}});
    }

    // An unsigned page of the home project list; the tests number pages from 1.
    Reply homePage(int page, int size) {
        return client_->call(kHome, {{"businessId", sandbox_test::kBusinessId},
                                     {"pageStart", std::to_string(page)},
                                     {"pageSize", std::to_string(size)}});
    }

    // Returns a copy taken under the lock, so the caller can scan it while the gateway keeps
    // logging.
    std::vector<std::string> logLines() {
        std::lock_guard lock(mutex_);
        return logLines_;
    }

    std::shared_ptr<fnd::ManualClock> clock_;
    std::unique_ptr<sandbox::Gateway> gateway_;
    std::unique_ptr<SandboxClient> client_;
    std::mutex mutex_;
    std::map<std::string, std::string> sms_;
    std::vector<std::string> logLines_;
};

// Both sample numbers share a password; the first is a verified user with bank data, the second
// has status 0 and a different user id.
TEST_F(GatewayTest, SignedLoginReturnsTheUserRecord) {
    Reply verified = login("13800000001", "zitong2026");
    EXPECT_EQ(verified.httpStatus, 200);
    EXPECT_EQ(verified.mimeType, "application/json");
    ASSERT_EQ(verified.status(), "SUCCESS") << verified.desc();
    EXPECT_EQ(verified.text("phone"), "13800000001");
    EXPECT_EQ(verified.text("userStatus"), "1");
    EXPECT_FALSE(verified.text("user_id").empty());
    EXPECT_FALSE(verified.text("invitation_code").empty());
    EXPECT_EQ(verified.text("bankname"), "icbc");
    // These keys need only be present; their values are not checked and may be empty.
    for (const char* key : {"message", "message_desc", "type", "idcard", "username", "nickname", "modifydate",
                            "user_level", "createdate", "address", "email", "picurl", "card_no", "bankcode"}) {
        EXPECT_TRUE(verified.body.contains(key)) << key;
    }

    Reply unverified = login("13800000002", "zitong2026");
    ASSERT_EQ(unverified.status(), "SUCCESS");
    EXPECT_EQ(unverified.text("userStatus"), "0");
    EXPECT_NE(unverified.text("user_id"), verified.text("user_id"));
}

// Every refusal comes back as HTTP 200 with status FAIL and a fixed description, never with a user
// record, whether the signature is wrong, missing or of no type, or the password or number is
// wrong.
TEST_F(GatewayTest, RefusesLoginsThatAreNotRightlySignedOrNotTheRightPassword) {
    const zt::Dictionary good = {{"phone", "13800000001"},
                                 {"password", "zitong2026"},
                                 {"businessid", sandbox_test::kBusinessId},
                                 {"type", "1"},
                                 {"sign_type", "MD5"}};
    zt::Dictionary otherPassword = good;
    otherPassword["password"] = "zitong2027";
    // A genuine signature made with the right key, but over a different password than the one
    // sent, so it cannot match the fields that go out.
    const std::string signatureOfOther = zt::ToolOperation::shareTool().stringWithMD5(otherPassword);
    // Dropping sign_type and signing the rest with the right key separates the check on the
    // signature type from the check on the signature itself.
    zt::Dictionary noType = good;
    noType.erase("sign_type");

    // Each reply is fetched while the array is built, in the order listed, before any of them is
    // checked.
    struct Case {
        const char* name;
        Reply reply;
        const char* desc;
    } cases[] = {
        {"signature of other values", client_->callWithSign(kLogin, good, signatureOfOther), "签名错误"},
        {"signature with another key", client_->callWithSign(kLogin, good, zt::requestSignature(good, "000000")),
         "签名错误"},
        {"no signature", client_->callWithSign(kLogin, good, ""), "缺少签名"},
        {"no signature type",
         client_->callWithSign(kLogin, noType, zt::requestSignature(noType, sandbox_test::kSigningKey)),
         "签名类型不正确"},
        {"wrong password", login("13800000001", "zitong2027"), "手机号或密码错误"},
        {"unknown number", login("13900000009", "zitong2026"), "手机号或密码错误"},
    };
    // Unknown numbers and wrong passwords get the same description, so a reply does not tell which
    // numbers are registered.
    for (const Case& c : cases) {
        EXPECT_EQ(c.reply.httpStatus, 200) << c.name;
        EXPECT_EQ(c.reply.status(), "FAIL") << c.name;
        EXPECT_EQ(c.reply.desc(), c.desc) << c.name;
        EXPECT_FALSE(c.reply.body.contains("user_id")) << c.name;
    }
}

// Walks pages of 15 until hasMore is false, checking that no project appears twice, each row has
// the list fields, every page before the last is full and the last is shorter, and all five
// statuses occur among at least 40 projects.
TEST_F(GatewayTest, HomeListPagesHoldTheAskedNumberOfRowsAndTheLastOneFewer) {
    std::set<std::string> seen;
    std::set<std::string> statuses;
    int page = 1;
    std::size_t lastSize = 0;
    // page ends as the number of the last page, since the loop breaks before ++page runs.
    for (;; ++page) {
        Reply reply = homePage(page, 15);
        EXPECT_EQ(reply.mimeType, "text/html");  // list services answer as HTML, as the firm's gateway does
        ASSERT_EQ(reply.status(), "SUCCESS");
        const auto& rows = reply.body["result"];
        lastSize = rows.size();
        for (const auto& row : rows) {
            EXPECT_TRUE(seen.insert(row["projectId"].get<std::string>()).second) << "a project on two pages";
            statuses.insert(row["status"].get<std::string>());
            for (const char* key :
                 {"name", "price", "totalNum", "saledNum", "rate", "remainingDays", "picurl", "status"}) {
                EXPECT_TRUE(row.contains(key)) << key;
            }
        }
        // The break comes before the size check, so only pages that report more to come must hold
        // exactly 15 rows.
        if (!reply.body["hasMore"].get<bool>()) break;
        EXPECT_EQ(lastSize, 15u);
    }
    EXPECT_GE(seen.size(), 40u);
    EXPECT_GT(lastSize, 0u);
    EXPECT_LT(lastSize, 15u);
    EXPECT_EQ(statuses, (std::set<std::string>{"1", "2", "3", "4", "5"}));
    // A page past the last one yields no rows.
    EXPECT_TRUE(homePage(page + 1, 15).body["result"].empty());
}

// A text reply is compressed as a gateway does it, with gzip: the library's brotli takes tens of
// milliseconds a page.
TEST_F(GatewayTest, TextRepliesAreGzippedEvenForClientsThatAcceptBrotli) {
    // requestFor builds the same encoded form body the client would send; posting it through a
    // bare httplib client lets the test choose Accept-Encoding itself.
    const kits::HttpRequest request = client_->requestFor(
        kHome, {{"businessId", sandbox_test::kBusinessId}, {"pageStart", "1"}, {"pageSize", "15"}});
    httplib::Client http("127.0.0.1", gateway_->port());
    // With decompression off the client leaves the body and its Content-Encoding as they came, so
    // the header can be checked.
    http.set_decompress(false);
    // Whatever order or weights the client gives, gzip is chosen whenever it is accepted; a client
    // that accepts only br gets no Content-Encoding, which get_header_value reports as an empty
    // string.
    const std::pair<const char*, const char*> cases[] = {
        {"br, gzip", "gzip"},
        {"gzip;q=0.5, BR;q=1", "gzip"},
        {"deflate, gzip, br, zstd", "gzip"},
        {"br", ""},
    };
    for (const auto& [accepted, encoding] : cases) {
        auto reply = http.Post(sandbox::kGatewayPath, {{"Accept-Encoding", accepted}}, request.body,
                               "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply) << accepted;
        EXPECT_EQ(reply->status, 200) << accepted;
        EXPECT_EQ(reply->get_header_value("Content-Encoding"), encoding) << accepted;
    }
}

// Each malformed body is posted raw and must come back as HTTP 200 with status FAIL and the same
// description in both desc and message, after which the gateway must still answer a normal call.
TEST_F(GatewayTest, RefusesMalformedRequestsWithoutFailing) {
    const std::string home = "d_service=morve.app.api.chiphome&d_type=ios";
    // %25 is an escaped percent sign, so a bare %2 breaks the form itself and is refused as a bad
    // request format, while %25G1 is a valid form escape that leaves a broken escape inside the
    // field, refused as a bad parameter encoding.
    struct Case {
        const char* name;
        std::string body;
        std::string contentType;
        const char* desc;
    } cases[] = {
        {"unknown service", "d_service=morve.app.api.nosuchservice&d_type=ios", "application/x-www-form-urlencoded",
         "服务不存在"},
        {"no service", "d_type=ios&pageStart=MQ%253D%253D", "application/x-www-form-urlencoded", "缺少服务名称"},
        {"bad Base64", home + "&pageStart=%2540%2540%2540", "application/x-www-form-urlencoded", "参数编码不正确"},
        {"lone Base64 character", home + "&pageStart=M", "application/x-www-form-urlencoded", "参数编码不正确"},
        {"Base64 of bytes that are no UTF-8", home + "&pageStart=%252F%252F8%253D", "application/x-www-form-urlencoded",
         "参数编码不正确"},
        {"broken escape in the form", home + "&pageStart=%2", "application/x-www-form-urlencoded", "请求格式不正确"},
        {"broken escape in the field", home + "&pageStart=MQ%25G1", "application/x-www-form-urlencoded",
         "参数编码不正确"},
        {"field given twice", home + "&pageStart=MQ%253D%253D&pageStart=Mg%253D%253D",
         "application/x-www-form-urlencoded", "请求格式不正确"},
        {"not a form", "{\"d_service\":\"morve.app.api.chiphome\"}", "application/json", "请求格式不正确"},
        {"page that is no number", home + "&pageStart=YWJj", "application/x-www-form-urlencoded", "分页参数不正确"},
        {"other business", "d_service=morve.app.api.chiphome&businessId=YnVzXzE%253D",
         "application/x-www-form-urlencoded", "商户号不正确"},
    };
    for (const Case& c : cases) {
        Reply reply = client_->postRaw(c.body, c.contentType);
        EXPECT_EQ(reply.httpStatus, 200) << c.name;
        EXPECT_EQ(reply.status(), "FAIL") << c.name;
        EXPECT_EQ(reply.desc(), c.desc) << c.name;
        EXPECT_EQ(reply.body.value("message", ""), c.desc) << c.name;
    }
    // Still serving after all of them.
    EXPECT_EQ(homePage(1, 5).status(), "SUCCESS");
}

// A code asked for registration reaches the number only by text message; a wrong code is refused,
// the right one creates an unverified user who can log in, and the number cannot be registered or
// sent a registration code again.
TEST_F(GatewayTest, RegistrationNeedsTheCodeSentByTextMessage) {
    const std::string phone = "13912345678";
    Reply sent = askCode(phone, "1");
    ASSERT_EQ(sent.status(), "SUCCESS");
    EXPECT_FALSE(sent.body.contains("verifyCode"));  // the code travels by text message only
    const std::string code = codeSentTo(phone);
    // Six characters are required; an empty result means no digit was found in the captured text.
    ASSERT_EQ(code.size(), 6u);

    auto regist = [&](const std::string& withCode) {
        return client_->call("morve.app.api.regest",
                             {{"phone", phone},
                              {"password", "secret66"},
                              {"msgverify_code", withCode},
                              {"businessid", sandbox_test::kBusinessId}},
                             Signing::Signed);
    };
    // A six-digit guess that cannot equal the real code.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    EXPECT_EQ(regist(wrong).desc(), "验证码错误");
    Reply done = regist(code);
    ASSERT_EQ(done.status(), "SUCCESS") << done.desc();
    for (const char* key : {"user_id", "nickname", "invitation_code", "type"})
        EXPECT_FALSE(done.text(key).empty()) << key;
    // Reusing the code, or asking a new registration code for the now-registered number, both give
    // the already-registered description.
    EXPECT_EQ(regist(code).desc(), "该手机号已注册");
    EXPECT_EQ(askCode(phone, "1").desc(), "该手机号已注册");

    // The new user's id matches the one registration returned, and the user starts unverified.
    Reply in = login(phone, "secret66");
    ASSERT_EQ(in.status(), "SUCCESS");
    EXPECT_EQ(in.text("user_id"), done.text("user_id"));
    EXPECT_EQ(in.text("userStatus"), "0");
}

// A password reset needs a fresh code: codes are refused for unregistered numbers, not sent twice
// in quick succession, stop working once the clock passes their life, and are dead after five
// wrong guesses, even for the right code.
TEST_F(GatewayTest, CodesExpireAreNotResentAtOnceAndDieAfterWrongGuesses) {
    const std::string phone = "13800000002";
    auto reset = [&](const std::string& code) {
        return client_->call("morve.app.api.forgectpassword",
                             {{"phone_no", phone},
                              {"new_password", "newsecret"},
                              {"verify_code", code},
                              {"type", "1"},
                              {"businessid", sandbox_test::kBusinessId}},
                             Signing::Signed);
    };
    EXPECT_EQ(askCode("13899999999", "2").desc(), "该手机号尚未注册");
    ASSERT_EQ(askCode(phone, "2").status(), "SUCCESS");
    EXPECT_EQ(askCode(phone, "2").desc(), "验证码发送太频繁，请稍后再试");

    // 601 seconds makes the code expire, as the next reply shows, and also lets the resend wait
    // pass, so a new code can be asked for right after.
    clock_->advanceBy(601);
    EXPECT_EQ(reset(codeSentTo(phone)).desc(), "验证码已过期，请重新获取");

    ASSERT_EQ(askCode(phone, "2").status(), "SUCCESS");
    const std::string code = codeSentTo(phone);
    const std::string wrong = code == "000000" ? "111111" : "000000";
    // Five wrong guesses each get the wrong-code description; the sixth attempt is refused as too
    // many even with the right code.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reset(wrong).desc(), "验证码错误");
    EXPECT_EQ(reset(code).desc(), "验证码错误次数过多，请重新获取");

    // Sixty-one seconds is enough for the resend wait after the last code, as the successful
    // request below shows.
    clock_->advanceBy(61);
    ASSERT_EQ(askCode(phone, "2").status(), "SUCCESS");
    ASSERT_EQ(reset(codeSentTo(phone)).status(), "SUCCESS");
    // The reset replaced the old password rather than adding a second one.
    EXPECT_EQ(login(phone, "zitong2026").status(), "FAIL");
    EXPECT_EQ(login(phone, "newsecret").status(), "SUCCESS");
}

// The bank list gives the codes fillfullinfo accepts; refused real-name data leaves the user at
// status 0, while accepted data makes the next login report status 1 with the given name and bank
// code.
TEST_F(GatewayTest, RealNameDataVerifiesTheUserAndIsChecked) {
    Reply banks = client_->call("morve.app.api.querybanklist", {{"business_id", sandbox_test::kBusinessId}});
    ASSERT_EQ(banks.status(), "SUCCESS");
    ASSERT_FALSE(banks.body["banks"].empty());
    const auto& bank = banks.body["banks"][0];
    for (const char* key : {"bank_code", "bank_name", "bankType"}) EXPECT_TRUE(bank.contains(key)) << key;
    const std::string userId = login("13800000002", "zitong2026").text("user_id");

    auto fill = [&](const std::string& idNumber, const std::string& bankCode) {
        return client_->call("morve.app.api.fillfullinfo",
                             {{"username", "李娜"},
                              {"id_number", idNumber},
                              {"card_no", "6222020200112233445"},
                              {"bankcode", bankCode},
                              {"bankname", "whatever"},
                              {"user_id", userId},
                              {"businessid", sandbox_test::kBusinessId}},
                             Signing::Signed);
    };
    // The two ID numbers differ only in their last character, and the bank code here is one from
    // the list, so this refusal comes from the ID number alone.
    EXPECT_EQ(fill("110105199003071230", bank["bank_code"]).desc(), "身份证号码不正确");  // wrong check digit
    // A valid ID number with a bank code outside the list isolates the bank check.
    EXPECT_EQ(fill("110105199003071239", "9999").desc(), "不支持该银行");
    // Neither refused call changed the user's status.
    EXPECT_EQ(login("13800000002", "zitong2026").text("userStatus"), "0");

    ASSERT_EQ(fill("110105199003071239", bank["bank_code"]).status(), "SUCCESS");
    Reply after = login("13800000002", "zitong2026");
    EXPECT_EQ(after.text("userStatus"), "1");
    EXPECT_EQ(after.text("username"), "李娜");
    EXPECT_EQ(after.text("bankcode"), bank["bank_code"].get<std::string>());
}

// The first project on the home list is read in detail and compared with its list row, and its
// records with status 1 are checked to be masked, to belong to it and, when they all fit on one
// page, to add up to its sold count.
TEST_F(GatewayTest, ProjectDetailAndSupportRecords) {
    const auto first = homePage(1, 1).body["result"][0];
    const std::string id = first["projectId"];
    ASSERT_EQ(first["status"], "3");  // open projects come first

    Reply detail = client_->call("morve.app.api.chipdetail", {{"chipId", id}});
    EXPECT_EQ(detail.mimeType, "application/json");
    ASSERT_EQ(detail.status(), "SUCCESS");
    const auto& d = detail.body["result"];
    for (const char* key : {"projectId", "name", "price", "totalAmt", "saledNum", "num", "totalNum", "activeStartDate",
                            "activeEndDate", "picurl", "projectDesc", "status", "rate", "remainingDays"}) {
        // Every listed field must be a JSON string, the numeric ones included.
        EXPECT_TRUE(d.contains(key) && d[key].is_string()) << key;
    }
    EXPECT_EQ(d["name"], first["name"]);
    EXPECT_EQ(client_->call("morve.app.api.chipdetail", {{"chipId", "nosuchproject"}}).desc(), "项目不存在");

    Reply records = client_->call("morve.app.api.chiprecords", {{"businessId", sandbox_test::kBusinessId},
                                                                {"chipId", id},
                                                                {"status", "1"},
                                                                {"pageStart", "1"},
                                                                {"pageSize", "100"}});
    ASSERT_EQ(records.status(), "SUCCESS");
    long shares = 0;
    for (const auto& r : records.body["result"]) {
        EXPECT_EQ(r["status"], "1");
        EXPECT_EQ(r["projectId"], id);
        const std::string phone = r["phone"];
        // Counting from 0, characters 3 to 6 of each phone number must be stars.
        EXPECT_EQ(phone.substr(3, 4), "****") << "supporters' numbers are masked";
        EXPECT_FALSE(r.contains("userId"));
        shares += std::stol(r["num"].get<std::string>());
    }
    // Only when no further page exists do the records cover every share, so only then is their sum
    // compared with saledNum.
    if (!records.body["hasMore"].get<bool>()) {
        EXPECT_EQ(std::to_string(shares), d["saledNum"].get<std::string>());
    }
}

// The banner URLs point back at the gateway itself, and fetching one returns a PNG.
TEST_F(GatewayTest, BannerPicturesAreServedOnLoopback) {
    Reply banner = client_->call("morve.app.api.getmainlogo", {{"businessId", sandbox_test::kBusinessId}});
    ASSERT_EQ(banner.status(), "SUCCESS");
    ASSERT_FALSE(banner.body["result"].empty());
    const std::string url = banner.body["result"][0]["picurl"];
    // rfind starting at position 0 can only match at the start, so this is a prefix test on
    // baseUrl plus a slash.
    ASSERT_EQ(url.rfind(gateway_->baseUrl() + "/", 0), 0u) << url;
    auto picture = client_->send(kits::HttpRequest::get(url, {}));
    ASSERT_TRUE(picture.response);
    EXPECT_EQ(picture.response->status, 200);
    EXPECT_EQ(picture.response->mimeType(), "image/png");
    // A PNG file starts with one byte followed by the letters PNG, so characters 1 to 3 check the
    // file's signature.
    EXPECT_EQ(picture.response->body.substr(1, 3), "PNG");
}

// Uploads need a SigV4 signature: an unsigned put and a put signed under another key id get 403, a
// put with the right key to another bucket gets 404, and the signed put with the sandbox key is
// then served back to a plain GET.
TEST_F(GatewayTest, ObjectStorageWantsASignedPutAndServesTheObjectBack) {
    const std::string url = gateway_->baseUrl() + "/zitong/dev/headphoto/2026-01-0108-00-0010000001";
    auto unsigned_ = client_->send(kits::HttpRequest::put(url, "jpeg bytes", "jpg"));
    ASSERT_TRUE(unsigned_.response);
    EXPECT_EQ(unsigned_.response->status, 403);

    auto signedPut = [&](const std::string& where, const std::string& keyId) {
        kits::HttpRequest request = kits::HttpRequest::put(where, "jpeg bytes", "jpg");
        request.awsSigV4 = "aws:amz:us-east-1:s3";
        request.accessKeyId = keyId;
        request.secretKey = "sandboxsecret";
        return client_->send(std::move(request));
    };
    EXPECT_EQ(signedPut(url, "OTHERKEY").response->status, 403);
    EXPECT_EQ(signedPut(gateway_->baseUrl() + "/otherbucket/a.jpg", "SANDBOXKEY").response->status, 404);
    EXPECT_EQ(signedPut(url, "SANDBOXKEY").response->status, 200);

    // The read is not signed, yet gets back the stored bytes.
    auto back = client_->send(kits::HttpRequest::get(url, {}));
    ASSERT_TRUE(back.response);
    EXPECT_EQ(back.response->status, 200);
    EXPECT_EQ(back.response->body, "jpeg bytes");
}

// The invite page on its own port shows a real user's invitation code, and answers an unknown code
// or project with 404 without echoing the markup it was given.
TEST_F(GatewayTest, InvitationPageEscapesWhatTheLinkCarries) {
    const std::string id = homePage(1, 1).body["result"][0]["projectId"];
    const std::string page = "http://127.0.0.1:" + std::to_string(gateway_->invitePagePort()) + "/invite/index.jsp";
    auto open = [&](const std::string& code, const std::string& project) {
        return client_->send(kits::HttpRequest::get(
            page, {{"businessid", sandbox_test::kBusinessId}, {"invitation_code", code}, {"projectId", project}}));
    };
    const std::string code = login("13800000001", "zitong2026").text("invitation_code");
    ASSERT_FALSE(code.empty());
    auto good = open(code, id);
    ASSERT_TRUE(good.response);
    EXPECT_EQ(good.response->status, 200);
    EXPECT_EQ(good.response->mimeType(), "text/html");
    EXPECT_NE(good.response->body.find("邀请码：" + code), std::string::npos);

    // A code that names nobody is refused, and what it carried is not written back unescaped.
    auto unknown = open("<b>ZT8K2M</b>", id);
    ASSERT_TRUE(unknown.response);
    EXPECT_EQ(unknown.response->status, 404);
    EXPECT_EQ(unknown.response->body.find("<b>"), std::string::npos);

    auto missing = open(code, "<script>alert(1)</script>");
    ASSERT_TRUE(missing.response);
    EXPECT_EQ(missing.response->status, 404);
    EXPECT_EQ(missing.response->body.find("<script>"), std::string::npos);
}

// After a login and a code request, the request record lists the login's field names but not their
// values, and no log line holds the password, the login's signature, the texted code or the
// signing key.
TEST_F(GatewayTest, NeitherTheLogNorTheRecordOfRequestsHoldsSecrets) {
    ASSERT_EQ(login("13800000001", "zitong2026").status(), "SUCCESS");
    ASSERT_EQ(askCode("13712345678", "1").status(), "SUCCESS");
    const std::string code = codeSentTo("13712345678");
    // Computed over the same fields the signed login sends, sign_type included.
    const std::string signature =
        zt::ToolOperation::shareTool().stringWithMD5({{"phone", "13800000001"},
                                                      {"password", "zitong2026"},
                                                      {"businessid", sandbox_test::kBusinessId},
                                                      {"type", "1"},
                                                      {"sign_type", "MD5"}});

    const auto received = gateway_->received();
    // The login is the first request this fixture's gateway received, so it is record 0.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].what, kLogin);
    EXPECT_EQ(received[0].outcome, "SUCCESS");
    // Field names come sorted and include d_service, d_type, sign and sign_type, which the login
    // helper does not pass itself.
    EXPECT_EQ(received[0].fieldNames, (std::vector<std::string>{"businessid", "d_service", "d_type", "password",
                                                                "phone", "sign", "sign_type", "type"}));
    for (const std::string& line : logLines()) {
        for (const std::string& secret :
             {std::string("zitong2026"), signature, code, std::string(sandbox_test::kSigningKey)}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

}  // namespace

namespace {

// A gateway whose port is already taken must fail start() instead of appearing to run, and the
// gateway already on that port keeps serving.
TEST(GatewayStartTest, ReportsAPortThatIsTakenInsteadOfServingNothing) {
    sandbox::Options first;
    first.gatewayPort = 0;
    // With -1 the invite page gets no port, and invitePagePort() reports -1 back.
    first.invitePagePort = -1;
    sandbox::Gateway running(first);
    ASSERT_TRUE(running.start());
    EXPECT_EQ(running.invitePagePort(), -1);

    // The same options, but with the port the first gateway actually took.
    sandbox::Options second = first;
    second.gatewayPort = running.port();
    sandbox::Gateway clash(second);
    EXPECT_FALSE(clash.start());

    sandbox_test::SandboxClient client(running.endpoint());
    EXPECT_EQ(client.call("morve.app.api.getmainlogo", {}).status(), "SUCCESS");
}

}  // namespace
