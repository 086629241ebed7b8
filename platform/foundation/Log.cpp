/*
 * Formats each log line and hands it to the sink installed by setLogSink, or, when none is set, to
 * stderr behind a local wall-clock stamp with milliseconds; one mutex covers both the sink swap
 * and every write.
 */
#include "platform/foundation/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace fnd {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void setLogSink(LogSink s) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(s);
}

namespace log_detail {
void write(std::string_view line) {
    // The lock stays held while the sink runs, so a sink that logs again would deadlock on this
    // non-recursive mutex.
    std::lock_guard lock(sinkMutex());
    if (sink()) {
        sink()(line);
        return;
    }
    // Wall-clock stamp on purpose: the log is for people, not for the program's own clock.
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    // %.*s prints exactly line.size() bytes, since a string_view need not end in a null.
    std::fprintf(stderr, "%s.%03lld zitong: %.*s\n", stamp, static_cast<long long>(ms),
                 static_cast<int>(line.size()), line.data());
}
}  // namespace log_detail

}  // namespace fnd
