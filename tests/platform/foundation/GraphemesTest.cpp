/*
 * Tests Graphemes helpers that treat a UTF-8 string as user-perceived characters. prefixUtf16
 * keeps whole characters up to a limit counted in UTF-16 units, removingLast drops one whole
 * character, and count counts them.
 */
#include "platform/foundation/Graphemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A character is kept only when all of its units fit, so everything from the first character that
// would cross the limit is dropped.
TEST(Graphemes, APrefixNeverEndsInsideACharacter) {
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 8 units
    const std::string thumbsDark = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF";                                   // 4 units
    const std::string flag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";                                         // 4 units
    const std::string eAcute = "e\xCC\x81";                                                              // 2 units
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    // Three characters of three bytes each give two under limit 2, so the limit counts UTF-16
    // units, not bytes. When the first character alone is too long, as eAcute is under 1, the
    // result is empty.
    const std::vector<Case> cases = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"a\xF0\x9F\x98\x80", 2, "a"},  // a UTF-16 pair is not split
        {"a\xF0\x9F\x98\x80", 3, "a\xF0\x9F\x98\x80"},
        {"x" + family, 8, "x"},
        {"x" + family, 9, "x" + family},
        {thumbsDark + "!", 3, ""},
        {thumbsDark + "!", 4, thumbsDark},
        {flag + flag, 6, flag},
        {eAcute + "z", 1, ""},
        {"中文字", 2, "中文"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnd::Graphemes::prefixUtf16(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
}

TEST(Graphemes, RemovingTheLastCharacterTakesAWholeEmoji) {
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"ab", "a"},
        {"a\xF0\x9F\x98\x8A", "a"},
        {"hi" + family, "hi"},
        {"ok\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBB", "ok"},
        {"cafe\xCC\x81", "caf"},
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3"},
    };
    for (const auto& c : cases) EXPECT_EQ(fnd::Graphemes::removingLast(c.text), c.expected) << c.text;
    // The family sequence counts as a single character between a and b.
    EXPECT_EQ(fnd::Graphemes::count("a" + family + "b"), 3u);
}

}  // namespace
