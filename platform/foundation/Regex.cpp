#include "platform/foundation/Regex.h"

#include "platform/foundation/Log.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace fnd {
namespace {

// Patterns come from the program's own code, so the cache stays small; the bound only guards against
// a caller that builds patterns from data.
constexpr std::size_t kMaxCachedPatterns = 512;

icu::UnicodeString unicode(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<std::int32_t>(s.size())));
}

// A compiled pattern is immutable, and ICU allows matchers to be made from it on several threads at
// once; only the map needs the lock. A pattern that failed is kept as null so it is logged once.
std::shared_ptr<const icu::RegexPattern> compiled(std::string_view pattern) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const icu::RegexPattern>> cache;
    std::lock_guard lock(mutex);
    const std::string key(pattern);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= kMaxCachedPatterns) cache.clear();

    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> result(icu::RegexPattern::compile(unicode(pattern), 0, where, status));
    if (U_FAILURE(status)) {
        log("regular expression \"{}\" does not compile ({} at offset {})", pattern, u_errorName(status),
            where.offset);
        result.reset();
    }
    cache.emplace(key, result);
    return result;
}

}  // namespace

bool Regex::fullMatch(std::string_view pattern, std::string_view text) {
    const auto p = compiled(pattern);
    if (!p) return false;
    UErrorCode status = U_ZERO_ERROR;
    const auto input = unicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(p->matcher(input, status));
    if (U_FAILURE(status)) return false;
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

bool Regex::isValid(std::string_view pattern) { return compiled(pattern) != nullptr; }

}  // namespace fnd
