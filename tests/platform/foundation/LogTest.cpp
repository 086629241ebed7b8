/*
 * Checks that a line logged through a test sink keeps a plain argument but leaves out the text of
 * an argument wrapped in fnd::Redacted.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, RedactedValuesNeverReachTheSink) {
    std::vector<std::string> lines;
    fnd::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    fnd::log("login with {} / {}", "13800000000", fnd::Redacted{"s3cret-pass"});
    fnd::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("s3cret-pass"), std::string::npos);
    EXPECT_NE(lines[0].find("13800000000"), std::string::npos);
}
