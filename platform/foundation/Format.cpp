/*
 * Implements printf-style formatting over a list of typed FormatArg values. formatArgs scans the
 * format text, parses each directive's flags, width, precision and length into a Spec, takes the
 * next argument, and converts it with AsInteger, AsDouble or AsText to what the conversion needs.
 * Numbers go to snprintf with a rebuilt directive while CLocaleScope holds the "C" locale on this
 * thread for the whole call. Texts are cut and padded by code-point count in padText. Arguments
 * are consumed strictly left to right, and those read by "*" count too.
 */
#include "platform/foundation/Format.h"

#include "platform/foundation/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>

namespace fnd {
namespace {

// printf of the "C" locale on this thread only, whatever the process's locale is: the decimal point
// is then always ".", and other threads are not disturbed.
class CLocaleScope {
public:
    // uselocale returns the thread's previous locale, which the destructor puts back, so scopes
    // can nest.
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        // Created once and never freed; every scope on every thread shares this one locale object.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t previous_;
};

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
};

template <typename T>
std::string printfNumber(const Spec& spec, std::string_view length, char conversion, T value) {
    // Example: flags "0", width 2, no precision, length "ll" and conversion 'd' give "%02lld".
    std::string directive = "%" + spec.flags;
    if (spec.width >= 0) directive += std::to_string(spec.width);
    if (spec.precision >= 0) directive += "." + std::to_string(spec.precision);
    directive += length;
    directive += conversion;
    char buffer[128];
    // snprintf returns the length it needed. When that is 128 or more, the output was cut and is
    // redone into a string of n + 1 bytes, the extra byte holding the terminating null that resize
    // then drops.
    const int n = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::int64_t saturatingInteger(double d) {
    if (std::isnan(d)) return 0;
    // 9223372036854775807.0 rounds to 2^63 as a double, so this bound catches every value the cast
    // could not hold; NaN has already become 0.
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

struct AsInteger {
    std::int64_t operator()(FormatArg::Absent) const { return 0; }
    std::int64_t operator()(std::string_view t) const { return Text::leadingInteger(t); }
    std::int64_t operator()(std::int64_t v) const { return v; }
    // A value above the int64 maximum wraps to a negative one here; the unsigned conversions cast
    // it back to the same bits.
    std::int64_t operator()(std::uint64_t v) const { return static_cast<std::int64_t>(v); }
    std::int64_t operator()(float v) const { return saturatingInteger(v); }
    std::int64_t operator()(double v) const { return saturatingInteger(v); }
};

struct AsDouble {
    double operator()(FormatArg::Absent) const { return 0.0; }
    double operator()(std::string_view t) const { return Text::leadingDouble(t); }
    double operator()(std::int64_t v) const { return static_cast<double>(v); }
    double operator()(std::uint64_t v) const { return static_cast<double>(v); }
    double operator()(float v) const { return v; }
    double operator()(double v) const { return v; }
};

struct AsText {
    std::string operator()(FormatArg::Absent) const { return {}; }
    std::string operator()(std::string_view t) const { return std::string(t); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(std::uint64_t v) const { return std::to_string(v); }
    // fmt's "{}" gives the shortest text that reads back the same, so 0.1f prints as "0.1".
    std::string operator()(float v) const { return fmt::format("{}", v); }
    std::string operator()(double v) const { return fmt::format("{}", v); }
};

std::string padText(std::string text, const Spec& spec) {
    if (spec.precision >= 0) {
        // Cut after `precision` characters, never inside one.
        std::size_t chars = 0;
        std::size_t i = 0;
        // Bytes of the form 10xxxxxx continue a character and are skipped with it. Example:
        // "héllo" with precision 2 keeps "h" and both bytes of "é", which is 3 bytes.
        while (i < text.size() && chars < static_cast<std::size_t>(spec.precision)) {
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
            ++chars;
        }
        text.resize(i);
    }
    if (spec.width > 0) {
        std::size_t chars = 0;
        // Counts the bytes that start a character, so width is measured in code points.
        for (unsigned char b : text) chars += (b & 0xC0) != 0x80;
        if (chars < static_cast<std::size_t>(spec.width)) {
            const std::string pad(static_cast<std::size_t>(spec.width) - chars, ' ');
            // The '-' flag pads on the right; the '0' flag has no effect on text.
            text = spec.flags.find('-') != std::string::npos ? text + pad : pad + text;
        }
    }
    return text;
}

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
bool isLengthChar(char c) {
    return c == 'h' || c == 'l' || c == 'q' || c == 'L' || c == 'z' || c == 't' || c == 'j';
}

}  // namespace

std::string formatArgs(std::string_view format, std::span<const FormatArg> args) {
    CLocaleScope cLocale;
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t next = 0;
    // Returns null once the list is used up; the directive then prints nothing, and scanning goes
    // on.
    auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
    auto takeInt = [&]() -> int {
        const FormatArg* a = take();
        if (!a) return 0;
        const auto v = std::visit(AsInteger{}, a->value());
        // Clamping to ±100000 keeps the int cast exact and matches the cap on written digits.
        return static_cast<int>(std::clamp<std::int64_t>(v, -100000, 100000));
    };

    std::size_t i = 0;
    while (i < format.size()) {
        const auto percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, percent - i));
        std::size_t j = percent + 1;
        Spec spec;
        while (j < format.size() && isFlag(format[j])) spec.flags += format[j++];
        if (j < format.size() && format[j] == '*') {
            ++j;
            spec.width = takeInt();
            // A negative width from "*" means left-justify, as in printf: -5 becomes the '-' flag
            // with width 5.
            if (spec.width < 0) {
                spec.flags += '-';
                spec.width = -spec.width;
            }
        } else if (j < format.size() && isDigitChar(format[j])) {
            spec.width = 0;
            while (j < format.size() && isDigitChar(format[j])) {
                // Capped at 100000, so "%999999999d" cannot overflow int.
                spec.width = std::min(spec.width * 10 + (format[j++] - '0'), 100000);
            }
        }
        if (j < format.size() && format[j] == '.') {
            ++j;
            spec.precision = 0;
            if (j < format.size() && format[j] == '*') {
                ++j;
                spec.precision = takeInt();  // a negative one means none, as in printf
            } else {
                while (j < format.size() && isDigitChar(format[j])) {
                    spec.precision = std::min(spec.precision * 10 + (format[j++] - '0'), 100000);
                }
            }
        }
        while (j < format.size() && isLengthChar(format[j])) ++j;
        if (j >= format.size()) {  // an unfinished directive stays as it is
            out.append(format.substr(percent));
            break;
        }
        const char conversion = format[j++];
        switch (conversion) {
        // "%%" takes no argument.
        case '%':
            out += '%';
            break;
        case '@':
        case 's':
            if (const FormatArg* a = take()) out += padText(std::visit(AsText{}, a->value()), spec);
            break;
        case 'c':
        case 'C':
            if (const FormatArg* a = take()) {
                const auto code = std::visit(AsInteger{}, a->value());
                // The code becomes one UTF-16 unit, so only its low 16 bits are kept.
                std::u16string unit(1, static_cast<char16_t>(code));
                out += padText(Text::fromUtf16(unit), spec);
            }
            break;
        case 'd':
        case 'i':
            if (const FormatArg* a = take()) {
                out += printfNumber(spec, "ll", conversion, static_cast<long long>(std::visit(AsInteger{}, a->value())));
            }
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (const FormatArg* a = take()) {
                // A uint64 above the int64 maximum passes through int64 and returns to the same
                // bits, so "%u" prints it unchanged; -1 prints as 18446744073709551615.
                const auto v = static_cast<unsigned long long>(std::visit(AsInteger{}, a->value()));
                out += printfNumber(spec, "ll", conversion, v);
            }
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // No length modifier, because the value is always passed as a double.
            if (const FormatArg* a = take()) out += printfNumber(spec, "", conversion, std::visit(AsDouble{}, a->value()));
            break;
        default:
            // Copies the whole directive as written, flags and width included (e.g. "%5k"), and
            // takes no argument.
            out.append(format.substr(percent, j - percent));
            break;
        }
        i = j;
    }
    return out;
}

}  // namespace fnd
