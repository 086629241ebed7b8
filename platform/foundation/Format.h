#pragma once
// printf-style formatting with the program's own format texts ("%@ %d %ld %.2f %0.2f%% %lu %02d").
//
// The result never depends on the process's locale: the decimal point is always ".". Numbers follow
// printf exactly (flags "-+ #0", width, precision, "*"), including its rounding of "%.2f", which
// rounds the binary value half to even. Length modifiers (h, hh, l, ll, q, z, t, j, L) are accepted
// and change nothing: integers are 64-bit.
//
// "%@" and "%s" print a text; an absent text prints as the empty text, never "(null)". A number given
// to "%@" prints as its decimal text (for a float or double the shortest that reads back the same).
// A text given to a number conversion is read by its leading number (Text::leadingInteger or
// Text::leadingDouble). A missing argument prints nothing; an unknown conversion is copied as it
// stands. Width and precision of a text count characters (code points).

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace fnd {

// One argument of fnd::format. It refers to the caller's text without copying it, so it lives no
// longer than the call it is made for.
class FormatArg {
public:
    struct Absent {};
    using Value = std::variant<Absent, std::string_view, std::int64_t, std::uint64_t, float, double>;

    FormatArg(std::nullopt_t) : value_(Absent{}) {}
    FormatArg(const char* text) : value_(text ? Value(std::string_view(text)) : Value(Absent{})) {}
    FormatArg(std::string_view text) : value_(text) {}
    FormatArg(const std::string& text) : value_(std::string_view(text)) {}
    FormatArg(const std::optional<std::string>& text)
        : value_(text ? Value(std::string_view(*text)) : Value(Absent{})) {}
    template <std::signed_integral T>
    FormatArg(T number) : value_(static_cast<std::int64_t>(number)) {}
    template <std::unsigned_integral T>
    FormatArg(T number) : value_(static_cast<std::uint64_t>(number)) {}
    // A float is kept as such so that "%@" prints its own shortest text (0.1f as "0.1").
    FormatArg(float number) : value_(number) {}
    FormatArg(double number) : value_(number) {}
    FormatArg(long double number) : value_(static_cast<double>(number)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

std::string formatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string format(std::string_view formatText, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return formatArgs(formatText, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return formatArgs(formatText, list);
    }
}

}  // namespace fnd
