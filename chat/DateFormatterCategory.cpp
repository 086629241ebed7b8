/*
 * Holds a date pattern and formats or parses dates with it through fnd::Dates in the process-wide
 * device locale, which every call reads afresh under localeMutex. Whether a locale uses a 12-hour
 * clock is asked of ICU once per locale and cached.
 */
#include "chat/DateFormatterCategory.h"

#include "platform/foundation/Dates.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include <map>
#include <memory>
#include <mutex>

namespace zt {

namespace {

std::mutex localeMutex;
std::string& localeSlot() {
    // Built on first use from fnd::Dates' Chinese locale constant and replaced by setDeviceLocale.
    static std::string locale(fnd::Dates::kChineseLocale);
    return locale;
}

}  // namespace

// A fixed pattern, year-month-day with a 24-hour time, whatever the locale.
DateFormatterCategory DateFormatterCategory::dateFormatter() { return DateFormatterCategory("yyyy-MM-dd HH:mm"); }

DateFormatterCategory DateFormatterCategory::dateFormatterWithFormat(std::string_view pattern) {
    return DateFormatterCategory(std::string(pattern));
}

DateFormatterCategory DateFormatterCategory::defaultDateFormatter() { return dateFormatterWithFormat(defaultPattern); }

std::string DateFormatterCategory::stringFromDate(double date) const {
    return fnd::Dates::format(date, pattern_, deviceLocale());
}

std::optional<double> DateFormatterCategory::dateFromString(std::string_view text) const {
    return fnd::Dates::parse(text, pattern_, deviceLocale());
}

std::string DateFormatterCategory::deviceLocale() {
    std::lock_guard lock(localeMutex);
    // Returns a copy, so a caller's value stays stable while another thread sets a new locale.
    return localeSlot();
}

void DateFormatterCategory::setDeviceLocale(std::string locale) {
    std::lock_guard lock(localeMutex);
    localeSlot() = std::move(locale);
}

bool DateFormatterCategory::deviceUses12HourClock() {
    // The answer depends on the locale alone, and asking ICU is slow: each locale is asked once.
    static std::mutex cacheMutex;
    static std::map<std::string, bool> cache;
    const auto name = deviceLocale();
    {
        std::lock_guard lock(cacheMutex);
        if (const auto it = cache.find(name); it != cache.end()) return it->second;
    }
    // ICU is asked outside the lock, so two threads may ask for the same new locale at once; both
    // store the same answer.
    const bool twelve = localeUses12HourClock(name);
    std::lock_guard lock(cacheMutex);
    cache[name] = twelve;
    return twelve;
}

bool DateFormatterCategory::localeUses12HourClock(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(name.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    // Any ICU failure answers false, which sends formattedTime to its 24-hour patterns.
    if (U_FAILURE(status) || !generator) return false;
    const auto pattern = generator->getBestPattern(icu::UnicodeString("j"), status);
    if (U_FAILURE(status)) return false;
    // "a" outside quotes marks the day period of a 12-hour clock.
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const auto c = pattern.charAt(i);
        // Each quote toggles the state, so a doubled quote leaves it unchanged; example: "h:mm a"
        // gives true and "HH:mm" false.
        if (c == u'\'') quoted = !quoted;
        else if (!quoted && c == u'a') return true;
    }
    return false;
}

}  // namespace zt
