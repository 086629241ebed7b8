// The older phone pay's rules apart from drawing: the layouts and the pop-up by screen height, the
// bank buttons' places, the keyboard's lift, the bank records of a reply, and what its four calls
// put on the wire.
#include "support/older/PhonePayRules.h"
#include "net/FirmSettings.h"


#include <gtest/gtest.h>

#include <string>

namespace {

namespace phonepay = zt::phonepay;

// Every row expects the pop-up at x 10 with width 20 less than the screen's: 320 gives 300, 375
// gives 355, 414 gives 394 and 768 gives 748. The 480 and 1024 high screens share y 215 and height
// 150.
TEST(PhonePayRulesTest, LayoutsAndPopupFollowTheScreenHeight) {
    const struct {
        gfx::Size screen;
        const char* pay;
        const char* sure;
        gfx::Rect popup;
    } cases[] = {
        {{320, 480}, "Pay4s", "sureView4", {10, 215, 300, 150}},
        {{320, 568}, "Pay", "SureView5", {10, 257, 300, 180}},
        {{375, 667}, "Pay", "Sure", {10, 265, 355, 200}},
        {{414, 736}, "pay6p", "Sure", {10, 310, 394, 250}},
        {{768, 1024}, "Pay", "Sure", {10, 215, 748, 150}},
    };
    for (const auto& c : cases) {
        // Tracing the height names the failing row, since the layout names depend on the height
        // alone.
        SCOPED_TRACE(c.screen.height);
        EXPECT_EQ(phonepay::payLayoutName(c.screen.height), c.pay);
        EXPECT_EQ(phonepay::sureLayoutName(c.screen.height), c.sure);
        // The pop-up needs the whole size, because its width follows the screen's width.
        EXPECT_EQ(phonepay::popupRect(c.screen), c.popup);
    }
}

// At unit scale a button is 110 by 30, columns stand 160 apart and rows 40 apart. Index 6 falls in
// row 6 / 2 = 3, so y 3 × 40 = 120. Index 5 sits in column 1 of row 2.
TEST(PhonePayRulesTest, BanksStandInTwoColumns) {
    // The scale of a 375 by 667 screen against a 320 by 568 one, for each axis apart.
    const zt::LayoutScale s{375.0 / 320, 667.0 / 568};
    EXPECT_EQ(phonepay::bankButtonFrame(0, {1, 1}), (gfx::Rect{0, 0, 110, 30}));
    EXPECT_EQ(phonepay::bankButtonFrame(1, {1, 1}), (gfx::Rect{160, 0, 110, 30}));
    EXPECT_EQ(phonepay::bankButtonFrame(6, {1, 1}), (gfx::Rect{0, 120, 110, 30})) << "seven banks: the last row holds one";
    // Scaled origins are fractional, so these compare doubles: 160 and 80 are the unit-scale place
    // of index 5, multiplied by each axis's factor.
    EXPECT_DOUBLE_EQ(phonepay::bankButtonFrame(5, s).origin.x, 160 * s.x);
    EXPECT_DOUBLE_EQ(phonepay::bankButtonFrame(5, s).origin.y, 80 * s.y);
}

// The lift is half the height cut down to a whole number: 253.9 gives 126.95, taken as 126, and
// 271 gives 135. Zero and negative heights lift nothing.
TEST(PhonePayRulesTest, KeyboardLiftIsHalfItsWholeHeight) {
    const struct {
        double keyboard;
        double lift;
    } cases[] = {{216, 108}, {253.9, 126}, {271, 135}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(phonepay::keyboardLift(c.keyboard), c.lift) << c.keyboard;
}

// Three records come back as three banks in the same order. A missing key leaves that field unset,
// and "bankType" is dropped. A reply with no banks gives an empty list.
TEST(PhonePayRulesTest, BanksOfAReplyKeepTheirOrderAndIgnoreOtherKeys) {
    zt::BandSportModel reply;
    reply.banks = nlohmann::json::array({{{"bank_code", "0102"}, {"bank_name", "ICBC"}, {"bankType", "1"}},
                                         {{"bank_code", "0105"}},
                                         {{"bank_name", "CCB"}}});
    const auto banks = phonepay::banksOf(reply);
    ASSERT_EQ(banks.size(), 3u);
    EXPECT_EQ(banks[0].bank_code, "0102");
    EXPECT_EQ(banks[0].bank_name, "ICBC");
    EXPECT_EQ(banks[1].bank_code, "0105");
    // The second record has no "bank_name", so the field tests false rather than holding an empty
    // string.
    EXPECT_FALSE(banks[1].bank_name);
    EXPECT_FALSE(banks[2].bank_code);
    EXPECT_TRUE(phonepay::banksOf(zt::BandSportModel{}).empty());
}

// Swaps the current firm settings for ones with a known signing key and business id, and puts the
// earlier ones back after each test. Other tests therefore keep their own settings.
class PhonePayWireTest : public ::testing::Test {
protected:
    // Every value of every request below is searched for this text.
    static constexpr const char* key = "k3y-never-on-the-wire";
    static constexpr const char* business = "bus_1000000000000000042";

    void SetUp() override {
        // The settings are saved before any change, so TearDown restores exactly what was there.
        saved_ = zt::FirmSettings::current();
        zt::FirmSettings settings = saved_;
        settings.signingKey = key;
        settings.businessId = business;
        zt::FirmSettings::setCurrent(settings);
    }
    void TearDown() override { zt::FirmSettings::setCurrent(saved_); }

private:
    zt::FirmSettings saved_;
};

TEST_F(PhonePayWireTest, RequestsCarryTheirValuesAsSentAndNeverTheKey) {
    // The last-pay call carries only its service and the user id, unsigned and unencoded.
    const zt::Dictionary lastPay = phonepay::lastPayCall("10000001").request();
    EXPECT_EQ(lastPay, (zt::Dictionary{{"d_service", "morve.app.api.beforepay"}, {"user_id", "10000001"}}));

    const zt::GatewayCall banks = phonepay::bankListCall();
    EXPECT_EQ(banks.request(),
              (zt::Dictionary{{"d_service", "morve.app.api.querybanklist"}, {"business_id", business}}));

    // Of the four values, the first travels as "bank_card" and the fourth as "verify_code", both
    // Base64 of the text. The sign is requestSignature of the call's signature source with the
    // key. The key shapes the sign but is never sent itself.
    const zt::GatewayCall pay = phonepay::payCall({"6222020200112233445", "13800000001", "icbc", "1234"});
    EXPECT_TRUE(pay.isSigned());
    const zt::Dictionary payRequest = pay.request();
    EXPECT_EQ(payRequest.at("bank_card"), zt::ToolOperation::base64StringFromText("6222020200112233445"));
    EXPECT_EQ(payRequest.at("verify_code"), zt::ToolOperation::base64StringFromText("1234"));
    EXPECT_EQ(payRequest.at("sign"), zt::requestSignature(pay.signatureSource(), key));
    // A call built from nothing still carries "phone_no", empty because the Base64 of empty text
    // is empty.
    EXPECT_EQ(phonepay::payCall({}).request().at("phone_no"), "") << "the Base64 of nothing";

    const zt::Dictionary query = phonepay::orderQueryCall("PP1", "PD1").request();
    EXPECT_EQ(query, (zt::Dictionary{{"d_service", "morve.app.api.phone.queryorder"},
                                     {"platform_order_no", "PP1"},
                                     {"platform_order_details", "PD1"}}));

    // Each value of all four requests is checked for the key's text, and every field name for
    // "key".
    for (const zt::Dictionary& request : {lastPay, banks.request(), payRequest, query}) {
        for (const auto& [name, value] : request) {
            EXPECT_EQ(value.find(key), std::string::npos) << name;
            EXPECT_NE(name, "key");
        }
    }
}

}  // namespace
