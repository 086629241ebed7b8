/*
 * Checks that escapeHtml replaces angle brackets, ampersands and both quote kinds, even inside an
 * existing entity, and leaves other text alone.
 */
#include "platform/foundation/HtmlEscape.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlEscapeTest, EscapesMarkupAndQuotesOnly) {
    EXPECT_EQ(fnd::escapeHtml("<a href=\"x\" title='y'>&amp;</a>"),
              "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    EXPECT_EQ(fnd::escapeHtml("邀请码 ZT12"), "邀请码 ZT12");
    EXPECT_EQ(fnd::escapeHtml(""), "");
}

}  // namespace
