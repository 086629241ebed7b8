/*
 * Checks the ASCII-only text helpers: case changes that leave other bytes alone, trimming limited
 * to a given character set, and reading a URL's scheme.
 */
#include "platform/foundation/Ascii.h"

#include <gtest/gtest.h>

namespace {

using fnd::Ascii;

TEST(AsciiTest, ChangesCaseOfAsciiLettersOnly) {
    EXPECT_EQ(Ascii::lowered("Content-TYPE: 中文 Ä"), "content-type: 中文 Ä");
    EXPECT_EQ(Ascii::uppered("sha256-Ä"), "SHA256-Ä");
    EXPECT_TRUE(Ascii::equalsIgnoringCase("Location", "LOCATION"));
    EXPECT_FALSE(Ascii::equalsIgnoringCase("Location", "Locations"));
    // The match starts at the given offset, so at offset 3 "<a HREF=" compares "HREF=" against
    // "href".
    EXPECT_TRUE(Ascii::hasPrefixIgnoringCase("<a HREF=", 3, "href"));
    EXPECT_FALSE(Ascii::hasPrefixIgnoringCase("<a HRE", 3, "href"));
    EXPECT_FALSE(Ascii::hasPrefixIgnoringCase("ab", 5, ""));  // past the end is no match, not a crash
}

// kBlanks leaves out line breaks, so trimming with it stops at the "\n" and keeps the trailing "
// \r\n".
TEST(AsciiTest, TrimsOnlyTheGivenCharacters) {
    EXPECT_EQ(Ascii::trimmed(" \t text \r\n"), "text");
    EXPECT_EQ(Ascii::trimmed(" \t text \r\n", Ascii::kBlanks), "text \r\n");
    EXPECT_EQ(Ascii::trimmed(" \t "), "");
    EXPECT_EQ(Ascii::trimmed("\u3000文\u3000"), "\u3000文\u3000");  // an ideographic space is not ASCII
}

// A scheme must start with a letter, hold only letters, digits, "+", "." or "-", and end at a
// colon. It is returned lower-cased, and any other text yields "".
TEST(AsciiTest, SchemeIsTheWellFormedLowerCasedPrefix) {
    struct Case {
        const char* url;
        const char* scheme;
    } cases[] = {
        {"HTTPS://example.com/a", "https"},
        {"http:relative", "http"},
        {"tel:10086", "tel"},
        {"about:blank", "about"},
        {"wx1234+a.b-c://oauth?code=1", "wx1234+a.b-c"},
        {"//example.com/a:b", ""},
        {":nothing", ""},
        {"1http://x", ""},
        {"ht tp://x", ""},
        {"no colon", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Ascii::schemeOf(c.url), c.scheme) << c.url;
}

}  // namespace
