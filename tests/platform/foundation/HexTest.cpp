/*
 * Tests hex encoding, which is lowercase unless Case::upper is asked for, decoding that accepts
 * either case, and random ids.
 */
#include "platform/foundation/Hex.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using fnd::Hex;

TEST(HexTest, EncodesAndDecodesEveryByte) {
    std::string all;
    // Builds every byte value from 0 to 255 once, in order.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string digits = Hex::encode(all);
    EXPECT_EQ(digits.substr(0, 6), "000102");
    EXPECT_EQ(digits.substr(digits.size() - 4), "feff");
    EXPECT_EQ(Hex::encode("\xab\x0f", Hex::Case::upper), "AB0F");
    const auto back = Hex::decode(digits);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), all);
    EXPECT_EQ(Hex::decode("AbCd"), (std::vector<std::uint8_t>{0xab, 0xcd}));
}

// Odd length, non-digits, a sign, a 0x prefix and a leading space all give nothing. Empty text
// decodes to an empty vector, not to nothing.
TEST(HexTest, RefusesWhatIsNotAnEvenRunOfDigits) {
    for (const char* text : {"abc", "0g", "-1", "0x", " 0"}) EXPECT_FALSE(Hex::decode(text)) << text;
    EXPECT_EQ(Hex::decode(""), std::vector<std::uint8_t>{});
}

// randomId(16) gives 32 characters, two digits per byte, and all 50 draws must differ.
TEST(HexTest, RandomIdsHaveTheirLengthAndDiffer) {
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        const std::string id = Hex::randomId(16);
        ASSERT_EQ(id.size(), 32u);
        EXPECT_TRUE(Hex::decode(id));
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 50u);
}

}  // namespace
