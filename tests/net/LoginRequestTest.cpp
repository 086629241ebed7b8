// The login request shared by the login screen and the automatic login, and its success test.
#include "net/LoginRequest.h"
#include "net/FirmSettings.h"


#include <gtest/gtest.h>

namespace {

using zt::LoginRequest;

class LoginRequestTest : public ::testing::Test {
protected:
    // SetUp installs these firm settings as the current ones before each test, so signatureSource
    // and arguments read this business id and signing key; the success test does not use them.
    void SetUp() override {
        zt::FirmSettings settings;
        settings.businessId = "bus_1000000000000000042";
        settings.signingKey = "9e1a";
        zt::FirmSettings::setCurrent(settings);
    }
};

TEST_F(LoginRequestTest, SignsThePlainValuesAndSendsThemFieldEncoded) {
    // The signature source holds the values exactly as typed, so the password's space, slash, plus
    // sign and non-ASCII text stay unencoded; it adds sign_type and type, and the keys come out in
    // sorted order.
    const zt::Dictionary source = LoginRequest::signatureSource("13800000001", "pa ss/+密");
    EXPECT_EQ(source, (zt::Dictionary{{"businessid", "bus_1000000000000000042"},
                                      {"password", "pa ss/+密"},
                                      {"phone", "13800000001"},
                                      {"sign_type", "MD5"},
                                      {"type", "1"}}));

    // The sent request field-encodes every value except d_service and sign, and its sign is
    // computed over the plain source above, not over the encoded fields.
    const zt::Dictionary request = LoginRequest::arguments("13800000001", "pa ss/+密");
    EXPECT_EQ(request, (zt::Dictionary{{"d_service", "morve.app.api.login"},
                                       {"phone", zt::encodeField("13800000001")},
                                       {"password", zt::encodeField("pa ss/+密")},
                                       {"type", zt::encodeField("1")},
                                       {"businessid", zt::encodeField("bus_1000000000000000042")},
                                       {"sign", zt::requestSignature(source, "9e1a")},
                                       {"sign_type", zt::encodeField("MD5")}}));
    // 32 characters is the length of an MD5 digest written as hex.
    EXPECT_EQ(request.at("sign").size(), 32u);
}

TEST_F(LoginRequestTest, SucceedsOnlyOnSuccessInAnyLetterCase) {
    struct Case {
        std::optional<std::string> status;
        bool succeeded;
    };
    // Only the exact word in any letter case succeeds, so an empty status, a missing one and one
    // with a trailing space all count as failures.
    const Case cases[] = {{"SUCCESS", true}, {"success", true}, {"Success", true},    {"FAIL", false},
                          {"", false},       {std::nullopt, false}, {"SUCCESS ", false}};
    for (const auto& c : cases) {
        zt::LoginModel model;
        model.status = c.status;
        EXPECT_EQ(LoginRequest::succeeded(model), c.succeeded) << c.status.value_or("(none)");
    }
}

}  // namespace
