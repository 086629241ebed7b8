/*
 * Tests fnd::formatArgs and the variadic fnd::format, which follow printf conversions, add %@ for
 * text, and accept arguments whose kind differs from the conversion. The table pins down rounding,
 * width and precision, padding of text by characters, conversion between text and numbers, and how
 * missing arguments and unknown directives are written. The locale fixture then shows that neither
 * the C++ global locale nor the C locale turns the decimal point into a comma.
 */
#include "platform/foundation/Format.h"

#include "platform/foundation/Text.h"

#include "tests/platform/foundation/support/Shown.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using testsupport::shown;

// An empty optional text, which %@ writes as nothing and %d as 0.
const std::optional<std::string> kAbsent;
const std::optional<std::string> kPresent = "中文";

struct FormatCase {
    std::string format;
    std::vector<fnd::FormatArg> args;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << shown(c.format) << " -> " << shown(c.expected); }

class Formatting : public testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, PrintsAsPrintfWithTextArguments) {
    const auto& c = GetParam();
    EXPECT_EQ(fnd::formatArgs(c.format, c.args), c.expected) << c.format;
}

// Notable rows: %0.lf rounds to a whole number, and %*d and %.*f take their width and precision
// from the preceding argument. %5@ and %.1@ pad and cut by characters, so 中 gets four spaces. Text
// given to %d or %.2f is read for its leading number, 2.9 is truncated to 2, and an absent text
// counts as 0. A missing argument writes nothing, and an unknown directive such as %y is copied as
// written.
INSTANTIATE_TEST_SUITE_P(Table, Formatting, testing::Values(
    FormatCase{"%@ %d", {"a", 5}, "a 5"},
    FormatCase{"%ld秒后重新发送", {59}, "59秒后重新发送"},
    FormatCase{"%.2d秒", {5}, "05秒"},
    FormatCase{"%02d:%02d", {7, 30}, "07:30"},
    FormatCase{"%i:%i:%i", {1, 2, 3}, "1:2:3"},
    FormatCase{"%5d|%-5d|%+d", {42, 42, 3}, "   42|42   |+3"},
    FormatCase{"%02X%02X", {255, 10}, "FF0A"},
    FormatCase{"%lu", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
    FormatCase{"%ld", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
    FormatCase{"%f", {1.5}, "1.500000"},
    FormatCase{"%e", {12345.678}, "1.234568e+04"},
    FormatCase{"%0.lf", {1700000000.6}, "1700000001"},
    FormatCase{"%0.2f%%", {50.0}, "50.00%"},
    FormatCase{"%0.0f%%", {99.5}, "100%"},
    // printf rounds the binary value, ties to even: 0.125 and 0.375 are exact, 2.675 and 1.005 lie below.
    FormatCase{"%.2f", {0.125}, "0.12"},
    FormatCase{"%.2f", {0.375}, "0.38"},
    FormatCase{"%.2f", {2.675}, "2.67"},
    FormatCase{"%.2f", {1.005}, "1.00"},
    FormatCase{"%.0f %.0f", {2.5, 3.5}, "2 4"},
    FormatCase{"%.2f", {33333.33f}, "33333.33"},
    FormatCase{"￥%.2f", {-0.001}, "￥-0.00"},
    FormatCase{"%.2fK", {1536.0 / 1024}, "1.50K"},
    FormatCase{"%*d|%.*f", {4, 7, 1, 2.25}, "   7|2.2"},
    // Texts.
    FormatCase{"[%@]", {kAbsent}, "[]"},
    FormatCase{"(%@)", {std::nullopt}, "()"},
    FormatCase{"[%s]", {static_cast<const char*>(nullptr)}, "[]"},
    FormatCase{"%@份", {kPresent}, "中文份"},
    FormatCase{"%@%%", {"x"}, "x%"},
    FormatCase{"%5@|%-5@|", {"中", "ab"}, "    中|ab   |"},
    FormatCase{"%.1@", {"中文"}, "中"},
    FormatCase{"?businessid=%@&invitation_code=%@&projectId=%@", {"b1", "c2", "p3"},
               "?businessid=b1&invitation_code=c2&projectId=p3"},
    // Arguments of another kind than the conversion.
    FormatCase{"%@ %@ %@", {12, 2.5, std::uint64_t{7}}, "12 2.5 7"},
    FormatCase{"%@|%@", {0.1f, 0.1}, "0.1|0.1"},
    FormatCase{"%d", {"12abc"}, "12"},
    FormatCase{"%.2f", {"3.14159"}, "3.14"},
    FormatCase{"%d", {2.9}, "2"},
    FormatCase{"%d", {kAbsent}, "0"},
    FormatCase{"%f", {3}, "3.000000"},
    // Missing arguments, unknown and unfinished directives.
    FormatCase{"%d and %d", {1}, "1 and "},
    FormatCase{"100%", {}, "100%"},
    FormatCase{"%y%d", {4}, "%y4"},
    FormatCase{"no directives", {1, 2}, "no directives"}));

// format forwards a mix of std::string, empty optional, int, double, unsigned and literal
// arguments; with no arguments the text comes back as is.
TEST(FormatTemplate, AcceptsMixedArgumentsDirectly) {
    const std::string name = "张三";
    const std::optional<std::string> none;
    EXPECT_EQ(fnd::format("%@|%@|%d|%.2f|%lu|%@", name, none, 3, 0.5, 9u, "x"), "张三||3|0.50|9|x");
    EXPECT_EQ(fnd::format("plain"), "plain");
}

// The process's locale must not change a decimal point. A comma-decimal locale is used when the
// system has one or localedef can build one; a custom C++ locale is checked in any case.
class CommaDecimalLocale : public testing::Test {
protected:
    // Puts both the C locale and the C++ global locale back to their classic defaults, so no later
    // test inherits a comma.
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }

    // First tries installed comma-decimal locales. Failing that, it builds one with localedef in a
    // folder named by the process id and loads it through LOCPATH, which is set only around the
    // setlocale call. Returns false when neither works.
    static bool selectCLocaleWithComma() {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_ALL, name)) return true;
        }
        const auto dir = std::filesystem::temp_directory_path() / ("fnd-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return false;
        ::setenv("LOCPATH", dir.c_str(), 1);
        const bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        ::unsetenv("LOCPATH");
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);  // the loaded locale stays mapped
        return ok;
    }
};

// A numpunct facet that uses a comma as the decimal point and groups digits by three with dots.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(CommaDecimalLocale, DecimalPointStaysAPoint) {
    // The global C++ locale takes over the facet, and format must still write a point while it is
    // in force.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    EXPECT_EQ(fnd::format("%.2f", 1234.5), "1234.50");

    // Only the C-locale half is skipped; the C++ locale check above has already run.
    if (!selectCLocaleWithComma()) GTEST_SKIP() << "no comma-decimal C locale could be made";
    // snprintf confirms that the chosen C locale really writes a comma, so the checks that follow
    // test something.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale in force should write a comma";

    EXPECT_EQ(fnd::format("%.2f", 3.14159), "3.14");
    EXPECT_EQ(fnd::format("支付金额：%.2f", 1000.0), "支付金额：1000.00");
    EXPECT_EQ(fnd::format("%f|%e|%g", 0.5, 0.5, 0.5), "0.500000|5.000000e-01|0.5");
    EXPECT_EQ(fnd::format("%d", 1234567), "1234567");
    // leadingDouble reads a point whatever the locale, and leadingFloat stops at the comma, giving
    // 2.
    EXPECT_DOUBLE_EQ(fnd::Text::leadingDouble("2.75"), 2.75);
    EXPECT_EQ(fnd::Text::leadingFloat("2,75"), 2.0f);
}

}  // namespace
