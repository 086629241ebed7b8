/*
 * Tests fnd::Regex::fullMatch, which succeeds only when the pattern covers the entire text,
 * anchored or not. It runs a table of pattern and text cases that includes multi-byte UTF-8 input.
 * It also checks that an invalid pattern matches nothing and is logged once, and that one pattern
 * can serve several threads at the same time.
 */
#include "platform/foundation/Regex.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

#include "tests/platform/foundation/support/Shown.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

using fnd::Regex;

namespace {

using testsupport::shown;

const std::string kPhone = "[1-9][0-9]{10}";
const std::string kWholeNumber = "^([1-9][0-9]*)$";
const std::string kChinese = "(^[一-龥]+$)";
const std::string kAnyMobile = "^1(3[0-9]|4[57]|5[0-35-9]|8[0-9]|70)\\d{8}$";
const std::string kEmail = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}";

struct MatchCase {
    std::string pattern;
    std::string text;
    bool matches;
};

// gtest calls this to name a failing parameter; shown() makes the pattern and text print readably.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << shown(c.pattern) << " on " << shown(c.text); }

class FullMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(FullMatch, TheWholeTextMustMatch) {
    const auto& c = GetParam();
    EXPECT_EQ(Regex::fullMatch(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

// The cases show that matching goes by character rather than by UTF-8 byte, and that no leading,
// trailing or newline slack is allowed.
INSTANTIATE_TEST_SUITE_P(Table, FullMatch, testing::Values(
    MatchCase{kPhone, "13800138000", true},
    MatchCase{kPhone, "03800138000", false},
    MatchCase{kPhone, "1380013800", false},
    MatchCase{kPhone, "138001380001", false},   // no anchors written, still whole-text
    MatchCase{kPhone, " 13800138000", false},
    MatchCase{kPhone, "13800138000\n", false},
    MatchCase{kPhone, "１３８００１３８０００", false},  // full-width digits are not [0-9]
    MatchCase{kWholeNumber, "10", true},
    MatchCase{kWholeNumber, "0", false},
    MatchCase{kWholeNumber, "01", false},
    MatchCase{kWholeNumber, "10\n", false},  // "$" may sit before a final newline, the match may not
    MatchCase{kWholeNumber, "", false},
    MatchCase{kChinese, "中文", true},
    MatchCase{kChinese, "龥", true},
    MatchCase{kChinese, "\xE9\xBE\xA6", false},  // U+9FA6, just past the range
    MatchCase{kChinese, "中a", false},
    MatchCase{kChinese, "中 文", false},
    MatchCase{kChinese, "", false},
    MatchCase{kAnyMobile, "17012345678", true},
    MatchCase{kAnyMobile, "14512345678", true},
    MatchCase{kAnyMobile, "15412345678", false},
    MatchCase{kAnyMobile, "17112345678", false},
    MatchCase{kEmail, "a.b@example.com", true},
    MatchCase{kEmail, "a@example.travel", false},
    MatchCase{kEmail, "a@examplecom", false},
    MatchCase{kEmail, "@example.com", false},
    MatchCase{"[A-Za-z]+", "Tom", true},
    MatchCase{"[A-Za-z]+", "tom smith", false},
    MatchCase{"^.$", "😀", true},               // one character, two UTF-16 units
    MatchCase{"^..$", "😀", false},
    MatchCase{kChinese, "中\xFF", false}));       // ill-formed input is read as U+FFFD

// Three uses of one bad pattern must give a single log line, so the failure is reported once
// rather than on every call.
TEST(RegexErrors, ABadPatternMatchesNothingAndIsLoggedOnce) {
    std::vector<std::string> lines;
    fnd::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    const std::string bad = "([0-9]";
    EXPECT_FALSE(Regex::fullMatch(bad, "1"));
    EXPECT_FALSE(Regex::fullMatch(bad, "("));
    EXPECT_FALSE(Regex::isValid(bad));
    fnd::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(bad), std::string::npos);
    // A valid pattern still reports valid after the bad one was seen.
    EXPECT_TRUE(Regex::isValid(kPhone));
}

TEST(RegexThreads, OnePatternServesManyThreads) {
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Builds an eleven-digit number starting with 1; for example, t = 3 and i = 499
                // give "1" + "3800003499" = "13800003499", which kPhone must accept.
                const std::string number = "1" + std::to_string(3800000000LL + t * 1000 + i);
                if (!Regex::fullMatch(kPhone, number)) ++wrong[t];
                // The same number with a trailing "x" must be rejected; each thread counts its own
                // misses, so the vector needs no lock.
                if (Regex::fullMatch(kPhone, number + "x")) ++wrong[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
