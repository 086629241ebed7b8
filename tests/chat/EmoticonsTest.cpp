/*
 * Tests the two-way conversion between bracketed text emoticons and emoji faces. Each emoticon
 * table row must convert both ways, one at a time and when all rows are joined into one string.
 * Matching must be exact and must leave unmatched text alone, and an absent input gives an empty
 * string. The file also pins the UTF-8 encoder that builds each face from its code point, and the
 * keyboard's face list, which follows the table except that entries 29 and 30 trade places.
 */
#include "chat/ConvertToCommonEmoticonsHelper.h"
#include "chat/Emoji.h"
#include "chat/EmojiEmoticons.h"
#include "chat/EmoticonTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zt::ConvertToCommonEmoticonsHelper;

// Calls value() on the encoder's optional, so a code point it rejects would throw here; the tests
// pass only valid code points.
std::string emoji(char32_t code) { return zt::Emoji::emojiWithCode(code).value(); }

TEST(Emoticons, EveryRowOfTheTableGoesRoundTrip) {
    std::string allEmoticons;
    std::string allEmoji;
    for (const auto& row : zt::kEmoticonTable) {
        const auto face = emoji(row.code);
        EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(face), row.emoticon);
        EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(row.emoticon), face);
        // Each piece gets an x in front, so the joined strings also check that neighbouring
        // conversions don't run together and that plain letters between them pass through
        // unchanged.
        allEmoticons += "x" + std::string(row.emoticon);
        allEmoji += "x" + face;
    }
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(allEmoticons), allEmoji);
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(allEmoji), allEmoticons);
    // Every face of the keyboard converts to an emoticon and back.
    for (const auto& face : zt::Emoji::allEmoji()) {
        const auto common = ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(face);
        // The face must actually change, so a face with no table row fails here instead of passing
        // as an identity round trip.
        EXPECT_NE(common, face);
        EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(common), face);
    }
}

TEST(Emoticons, MatchingIsExactAndLeavesEverythingElse) {
    const auto grin = emoji(0x1F603);
    struct Case {
        std::string text;
        std::string expected;
    };
    // The cases are two matches in one string, and near misses in case or spelling that must stay
    // literal. An extra bracket pair matches only the inner [:D] and keeps the outer [ and ]. An
    // unclosed [:D stays as it is, an emoji has nothing to replace, and multibyte text comes
    // before a match.
    const std::vector<Case> toEmoji = {
        {"a[:D]b[:D]c", "a" + grin + "b" + grin + "c"},
        {"[:d] [:P] [:-O]", "[:d] [:P] [:-O]"},
        {"[[:D]]", "[" + grin + "]"},
        {"[:D", "[:D"},
        {emoji(0x1F600), emoji(0x1F600)},
        {"中文[(})]", "中文" + emoji(0x1F61A)},
        {"", ""},
    };
    for (const auto& c : toEmoji) EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(c.text), c.expected);
    // An absent string converts to an empty string instead of failing.
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(std::nullopt), "");

    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(emoji(0x1F61A)), "[(})]");
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(emoji(0x1F60D)), "[({)]");
    // A face with no table row stays unchanged in this direction, just as unmatched emoticons do
    // in the other.
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(emoji(0x1F600)), emoji(0x1F600));
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons("plain [:D]"), "plain [:D]");
    EXPECT_EQ(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(std::nullopt), "");
}

TEST(Emoticons, EmojiWithCodeIsAUtf8EncoderForEveryCodePoint) {
    struct Case {
        std::int64_t code;
        std::optional<std::string> expected;
    };
    // Case holds int64_t so that negative and over-range values can be passed. For example, 0xE9
    // is binary 11101001; split as 00011 and 101001 under the two-byte prefixes 110 and 10, it
    // gives C3 A9.
    const std::vector<Case> cases = {
        {0x1F60A, "\xF0\x9F\x98\x8A"},
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, std::nullopt},
        {0xDFFF, std::nullopt},
        {0x110000, std::nullopt},
        {0x7FFFFFFF, std::nullopt},
        {-1, std::nullopt},
    };
    // Surrogates D800 to DFFF, values above 10FFFF and negatives have no UTF-8 form and must give
    // nullopt; std::hex prints a failing code in hex.
    for (const auto& c : cases) EXPECT_EQ(zt::Emoji::emojiWithCode(c.code), c.expected) << std::hex << c.code;
}

TEST(Emoticons, TheFaceListFollowsTheTableWithTwoRowsSwapped) {
    const auto faces = zt::Emoji::allEmoji();
    ASSERT_EQ(faces.size(), 35u);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Index 29 reads table row 30 and index 30 reads row 29; every other index reads its own
        // row, so i = 5 checks row 5.
        const std::size_t row = i == 29 ? 30 : (i == 30 ? 29 : i);
        EXPECT_EQ(faces[i], emoji(zt::kEmoticonTable[row].code)) << i;
    }
    EXPECT_EQ(zt::EmojiEmoticons::grinningFace(), emoji(0x1F600));
    EXPECT_EQ(zt::EmojiEmoticons::faceWithMedicalMask(), emoji(0x1F637));
    EXPECT_EQ(zt::EmojiEmoticons::faceWithNoGoodGesture(), emoji(0x1F645));
    EXPECT_EQ(zt::EmojiEmoticons::personWithFoldedHands(), emoji(0x1F64F));
}

}  // namespace
