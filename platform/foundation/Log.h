#pragma once
// The system log: lines on stderr with a time stamp. Nothing is written to log files.
//
// Secrets (passwords, signatures, verification codes, identity and card numbers, keys) never reach
// the log: callers wrap such values in fnd::Redacted, which prints a fixed mask whatever it holds.

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace fnd {

struct Redacted {
    std::string_view value;  // kept only so call sites read naturally; never printed
};

namespace log_detail {
void write(std::string_view line);
}

// Where log lines go; tests may capture them. Passing an empty function restores stderr.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);

template <typename... Args>
void log(fmt::format_string<Args...> format, Args&&... args) {
    log_detail::write(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace fnd

template <>
struct fmt::formatter<fnd::Redacted> : fmt::formatter<std::string_view> {
    template <typename Context>
    auto format(const fnd::Redacted&, Context& ctx) const {
        return fmt::formatter<std::string_view>::format("[redacted]", ctx);
    }
};
