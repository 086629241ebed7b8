/*
 * Checks the helpers that encode and sign request fields: base64 with percent-escaping, URL
 * escaping, base64 decoding, MD5 signatures and the network check. The fixture saves the current
 * FirmSettings and installs a copy with a fixed signing key, a loopback gateway host and no probe
 * host, so the expected digests depend only on each case. TearDown clears any reachability
 * override and restores the saved settings.
 */
#include "net/ToolOperation.h"
#include "net/FirmSettings.h"

#include "platform/kits/Reachability.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using zt::Dictionary;
using zt::ToolOperation;

namespace {

class ToolOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = zt::FirmSettings::current();
        zt::FirmSettings settings = saved_;
        settings.signingKey = "123456";
        settings.gatewayHost = "127.0.0.1";
        settings.probeHost.clear();
        zt::FirmSettings::setCurrent(settings);
    }
    void TearDown() override {
        kits::Reachability::setOverride(std::nullopt);
        zt::FirmSettings::setCurrent(saved_);
    }
    zt::FirmSettings saved_;
};

// Copies the characters of s into bytes so that decoder output can be compared.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

// A field is the standard base64 of the UTF-8 text with "=", "+" and "/" then percent-escaped;
// absent and empty text both give empty strings. "~~~" encodes to "fn5+", whose "+" becomes "%2B".
TEST_F(ToolOperationTest, FieldEncodingIsBase64ThenPercentEscaped) {
    struct Case {
        std::optional<std::string> text;
        std::string base64;
        std::string field;
    };
    const Case cases[] = {
        {std::nullopt, "", ""},
        {"", "", ""},
        {"a", "YQ==", "YQ%3D%3D"},
        {"中文", "5Lit5paH", "5Lit5paH"},  // three UTF-8 bytes per character
        {"~~~", "fn5+", "fn5%2B"},
        {"ab?", "YWI/", "YWI%2F"},
        {"13800000001", "MTM4MDAwMDAwMDE=", "MTM4MDAwMDAwMDE%3D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(ToolOperation::base64StringFromText(c.text), c.base64);
        EXPECT_EQ(zt::encodeField(c.text), c.field);
    }
}

// Only letters, digits and "-", "_", ".", "~" pass; every other byte becomes %XX in upper-case
// hex, one escape per UTF-8 byte, and an existing escape is escaped again, so "%25" becomes
// "%2525".
TEST_F(ToolOperationTest, EncodeUrlStringKeepsOnlyUnreservedCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"-_.~azAZ09", "-_.~azAZ09"},
        {"a b", "a%20b"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"中", "%E4%B8%AD"},
        {"%25", "%2525"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(zt::encodeUrlString(in), out) << in;
}

// Whitespace and "=" are skipped wherever they appear, even inside a group, and missing padding is
// allowed: "QQ" gives one byte and "QUI" two. A single leftover character, a character outside the
// standard alphabet or non-ASCII input gives no value.
TEST_F(ToolOperationTest, DecoderSkipsBlanksAndPaddingAndRejectsTheRest) {
    struct Case {
        std::string input;
        std::optional<std::vector<std::uint8_t>> expected;
    };
    const Case cases[] = {
        {"", bytes("")},
        {"QQ", bytes("A")},
        {"QQ==\n", bytes("A")},
        {"Q Q\t=\r\n", bytes("A")},
        {"QUI", bytes("AB")},
        {"QUJD", bytes("ABC")},
        {"=QU=JD=", bytes("ABC")},
        {"Q", std::nullopt},          // a lone character
        {"QUJDR", std::nullopt},      // a lone character after a whole group
        {"QQ!", std::nullopt},        // outside the alphabet
        {"QQ-_", std::nullopt},       // the URL-safe alphabet is not accepted
        {"5Lit\xE4\xB8\xAD", std::nullopt},  // not ASCII
        {"5Lit5paH", std::vector<std::uint8_t>{0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ToolOperation::dataWithBase64EncodedString(c.input), c.expected);
    }
}

// Absent and empty input give an empty string; undecodable input, or bytes that are not valid
// UTF-8, give no value.
TEST_F(ToolOperationTest, TextFromBase64RoundTripsAndRefusesNonUtf8) {
    EXPECT_EQ(ToolOperation::textFromBase64String(std::nullopt), std::string());
    EXPECT_EQ(ToolOperation::textFromBase64String(std::string()), std::string());
    EXPECT_EQ(ToolOperation::textFromBase64String("5Lit5paH"), std::string("中文"));
    EXPECT_EQ(ToolOperation::textFromBase64String("/w=="), std::nullopt);  // 0xFF is no UTF-8
    EXPECT_EQ(ToolOperation::textFromBase64String("Q"), std::nullopt);
    const std::string text = "用户 a&b=c 1";
    EXPECT_EQ(ToolOperation::textFromBase64String(ToolOperation::base64StringFromText(text)), text);
    EXPECT_EQ(ToolOperation::base64EncodedStringFrom({}), "");
    EXPECT_EQ(ToolOperation::base64EncodedStringFrom({0xFB, 0xFF}), "+/8=");
}

// The signature is the lower-case MD5 hex of the key=value pairs sorted by key in byte order,
// joined by "&", followed by "&key=" and the signing key. Every key takes part, sign and sign_type
// included.
TEST_F(ToolOperationTest, SignatureDigestsSortedPlainValuesWithTheKey) {
    // Expected digests were computed with md5sum over the texts in the comments.
    struct Case {
        Dictionary source;
        std::string signature;
    };
    const Case cases[] = {
        {{}, ""},  // no digest of the key alone
        // a=1&b=2&key=123456
        {{{"b", "2"}, {"a", "1"}}, "deac1e51f6e8d5bd6225a9ef56cf200e"},
        // businessId=y&businessid=x&key=123456 ("I" sorts before "i")
        {{{"businessid", "x"}, {"businessId", "y"}}, "1bf8edafce384631cda6322291f07236"},
        // sign=s&signType=MD5&sign_type=MD5&key=123456
        {{{"sign_type", "MD5"}, {"signType", "MD5"}, {"sign", "s"}}, "c76dab6e3ede638f324e1a773ee70e2f"},
        // q=a&b=c&key=123456 (values are digested unescaped)
        {{{"q", "a&b=c"}}, "08de5f1ea9035cebd7455a4d0ba40f1a"},
        // name=张三&key=123456
        {{{"name", "张三"}}, "7066b55e5ac7d51e5886e48052c60b69"},
        // businessid=bus_1000000000000000001&password=abc123&phone=13800000001&sign_type=MD5&type=1&key=123456
        {{{"phone", "13800000001"},
          {"password", "abc123"},
          {"businessid", "bus_1000000000000000001"},
          {"type", "1"},
          {"sign_type", "MD5"}},
         "b52b667ef56fc8aec52ab4bbcddeffdf"},
    };
    for (const auto& c : cases) {
        const auto signature = ToolOperation::shareTool().stringWithMD5(c.source);
        EXPECT_EQ(signature, c.signature);
        // Any non-empty source must give exactly 32 lower-case hex characters.
        if (!c.source.empty()) {
            ASSERT_EQ(signature.size(), 32u);
            EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos);
        }
    }
}

// A freshly built ToolOperation signs with the key in FirmSettings::current, giving the same
// digest as requestSignature with that key passed in.
TEST_F(ToolOperationTest, SignatureFollowsTheConfiguredKey) {
    zt::FirmSettings settings = zt::FirmSettings::current();
    settings.signingKey = "654321";
    zt::FirmSettings::setCurrent(settings);
    EXPECT_EQ(ToolOperation().stringWithMD5({{"a", "1"}}), "e3179efae5aa058b40710bb83c9a37b7");
    EXPECT_EQ(zt::requestSignature({{"a", "1"}}, "654321"), "e3179efae5aa058b40710bb83c9a37b7");
}

// Unlike the signature, encryptMD5String returns upper-case hex.
TEST_F(ToolOperationTest, Md5IsUpperCaseHex) {
    EXPECT_EQ(ToolOperation::shareTool().encryptMD5String(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(ToolOperation::shareTool().encryptMD5String("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

// Without an override the loopback gateway reads as 2; setting NotReachable gives 0 at once, and
// WWAN gives 1.
TEST_F(ToolOperationTest, NetworkCheckAnswersZeroInFlightModeEvenRightAfterReachable) {
    EXPECT_EQ(ToolOperation::CheckNetWorkStatus(), 2);  // the loopback gateway
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    EXPECT_EQ(ToolOperation::CheckNetWorkStatus(), 0);
    kits::Reachability::setOverride(kits::NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(ToolOperation::CheckNetWorkStatus(), 1);
}
