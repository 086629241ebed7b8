/*
 * Formats, parses and splits Unix times with ICU in one process-wide chosen time zone. setTimeZone
 * stores the zone under a mutex and then bumps a generation counter. Each thread's ThreadDates
 * checks that counter on every use; when it has moved, the thread clones the new zone and drops
 * its formatters and calendars, so no ICU object is shared between threads. Formatters are cached
 * per thread by pattern and locale, with a lenient calendar for components and arithmetic and a
 * strict one for parsing. Failures give empty or neutral results (empty text, nothing, default
 * components, 0 or the input) instead of exceptions.
 */
#include "platform/foundation/Dates.h"

#include "platform/foundation/Log.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace fnd {
namespace {

// Bounds each thread's formatter cache; reaching the bound empties the whole cache rather than
// evicting one entry.
constexpr std::size_t kMaxCachedFormatters = 64;

// The length is passed explicitly, so views need not be NUL-terminated.
icu::UnicodeString unicode(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<std::int32_t>(s.size())));
}

// The chosen zone, shared by all threads; each thread copies it when the generation moves.
struct ZoneChoice {
    std::mutex mutex;
    std::unique_ptr<icu::TimeZone> zone;  // null: ICU's default
    // Bumped after each setTimeZone, and read without the lock by every thread's refresh.
    std::atomic<std::uint64_t> generation{0};
};

ZoneChoice& zoneChoice() {
    static ZoneChoice choice;
    return choice;
}

std::unique_ptr<icu::TimeZone> chosenZone() {
    auto& choice = zoneChoice();
    std::lock_guard lock(choice.mutex);
    // Returns an owned clone, so the caller's copy is unaffected by later changes. With no choice
    // made, it is ICU's default zone at the time of the call.
    return std::unique_ptr<icu::TimeZone>(choice.zone ? choice.zone->clone() : icu::TimeZone::createDefault());
}

class ThreadDates {
public:
    // The key joins pattern and locale with a NUL, so "ab"+"c" and "a"+"bc" stay distinct.
    icu::SimpleDateFormat* formatter(std::string_view pattern, std::string_view locale) {
        refresh();
        std::string key;
        key.reserve(pattern.size() + locale.size() + 1);
        key.append(pattern).append(1, '\0').append(locale);
        if (auto it = formatters_.find(key); it != formatters_.end()) return it->second.get();
        // A full cache is dropped entirely before a new formatter is built. Pointers handed out
        // earlier then dangle, so callers use each pointer only within one call.
        if (formatters_.size() >= kMaxCachedFormatters) formatters_.clear();

        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale loc(std::string(locale).c_str());
        auto f = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), loc, status);
        std::unique_ptr<icu::GregorianCalendar> calendar;
        // Each formatter gets its own Gregorian calendar in this thread's zone. The calendar is
        // built only if the formatter succeeded.
        if (U_SUCCESS(status)) calendar = std::make_unique<icu::GregorianCalendar>(*zone_, loc, status);
        if (U_FAILURE(status)) {
            // Kept as null so that a bad pattern is logged once per thread, not once per call.
            log("date pattern \"{}\" refused: {}", pattern, u_errorName(status));
            formatters_.emplace(std::move(key), nullptr);
            return nullptr;
        }
        // adoptCalendar takes ownership, hence the release.
        f->adoptCalendar(calendar.release());
        // Parsing is made strict by a strict calendar and the checks in Dates::parse. The formatter
        // itself stays lenient because only then does ICU accept numbers with fewer digits than the
        // pattern: texts built without leading zeros ("1990-3-7 12:01:01") must parse. Only the
        // looser literal matching is turned off.
        f->setLenient(true);
        // Refuses partial literal matches and retries with other patterns, so literals in the text
        // must match the pattern exactly.
        f->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
        f->setBooleanAttribute(UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, status);
        return formatters_.emplace(std::move(key), std::move(f)).first->second.get();
    }

    // A lenient calendar in the zone, for components and carry-over arithmetic.
    icu::Calendar* calendar() {
        refresh();
        // Built lazily and reused; refresh drops it when the zone changes.
        if (!calendar_) {
            UErrorCode status = U_ZERO_ERROR;
            auto c = std::make_unique<icu::GregorianCalendar>(*zone_, icu::Locale::getRoot(), status);
            if (U_FAILURE(status)) return nullptr;
            c->setLenient(true);
            calendar_ = std::move(c);
        }
        return calendar_.get();
    }

    // A calendar that refuses impossible fields (30 February, hour 24), for parsing.
    icu::Calendar* strictCalendar() {
        refresh();
        if (!strict_) {
            UErrorCode status = U_ZERO_ERROR;
            auto c = std::make_unique<icu::GregorianCalendar>(*zone_, icu::Locale::getRoot(), status);
            if (U_FAILURE(status)) return nullptr;
            c->setLenient(false);
            strict_ = std::move(c);
        }
        return strict_.get();
    }

private:
    // A null zone_ marks first use, since both generations start at 0. A changed generation means
    // setTimeZone ran, so everything built in the old zone is discarded.
    void refresh() {
        const auto generation = zoneChoice().generation.load();
        if (zone_ && generation == generation_) return;
        generation_ = generation;
        zone_ = chosenZone();
        formatters_.clear();
        calendar_.reset();
        strict_.reset();
    }

    std::uint64_t generation_ = 0;
    std::unique_ptr<icu::TimeZone> zone_;
    std::unordered_map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters_;
    std::unique_ptr<icu::Calendar> calendar_;
    std::unique_ptr<icu::Calendar> strict_;
};

ThreadDates& threadDates() {
    thread_local ThreadDates dates;
    return dates;
}

// ICU's UDate counts milliseconds since 1970; fractions of a second survive both conversions.
UDate toUDate(double unixTime) { return unixTime * 1000.0; }
double toUnix(UDate date) { return date / 1000.0; }

// Walks by code point, so a surrogate pair is read as one character.
std::int32_t whiteSpaceCount(const icu::UnicodeString& s) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) count += u_isUWhiteSpace(s.char32At(i)) ? 1 : 0;
    return count;
}

}  // namespace

std::string Dates::format(double unixTime, std::string_view pattern, std::string_view locale) {
    // NaN and infinities give an empty text, as does a refused pattern.
    if (!std::isfinite(unixTime)) return {};
    auto* f = threadDates().formatter(pattern, locale);
    if (!f) return {};
    icu::UnicodeString text;
    f->format(toUDate(unixTime), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<double> Dates::parse(std::string_view text, std::string_view pattern, std::string_view locale) {
    auto& dates = threadDates();
    auto* f = dates.formatter(pattern, locale);
    auto* calendar = dates.strictCalendar();
    if (!f || !calendar) return std::nullopt;
    const auto u = unicode(text);
    // The lenient formatter would skip white space the pattern does not have.
    if (whiteSpaceCount(u) != whiteSpaceCount(unicode(pattern))) return std::nullopt;
    // Clearing first makes fields the pattern lacks take their defaults instead of a previous
    // parse's values; with "yyyyMMdd" the time is midnight in the zone.
    calendar->clear();
    icu::ParsePosition position(0);
    f->parse(u, *calendar, position);
    // An empty text parses "successfully" to the cleared calendar's epoch; it is no date.
    if (u.isEmpty() || position.getErrorIndex() >= 0 || position.getIndex() != u.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The strict calendar fails here on impossible fields such as 30 February.
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return toUnix(date);
}

DateComponents Dates::components(double unixTime) {
    DateComponents c;
    auto* calendar = threadDates().calendar();
    // On failure every field keeps its default: 1970-01-01 00:00:00 with weekday 0.
    if (!calendar || !std::isfinite(unixTime)) return c;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(unixTime), status);
    // EXTENDED_YEAR runs through 0 and negative numbers before year 1, unlike ERA plus YEAR. ICU
    // counts MONTH from 0, hence the +1.
    c.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    c.month = calendar->get(UCAL_MONTH, status) + 1;
    c.day = calendar->get(UCAL_DATE, status);
    c.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    c.minute = calendar->get(UCAL_MINUTE, status);
    c.second = calendar->get(UCAL_SECOND, status);
    c.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    // Errors accumulate in status across the calls, so one failure anywhere discards all the
    // components.
    return U_SUCCESS(status) ? c : DateComponents{};
}

double Dates::fromComponents(const DateComponents& c) {
    auto* calendar = threadDates().calendar();
    // Returns 0.0, the epoch, when no calendar could be built or the time cannot be computed.
    if (!calendar) return 0.0;
    // Clearing zeroes the milliseconds, and the lenient calendar carries over out-of-range fields:
    // month 13 of 2024 becomes January 2025.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, c.year);
    calendar->set(UCAL_MONTH, c.month - 1);
    calendar->set(UCAL_DATE, c.day);
    calendar->set(UCAL_HOUR_OF_DAY, c.hour);
    calendar->set(UCAL_MINUTE, c.minute);
    calendar->set(UCAL_SECOND, c.second);
    UErrorCode status = U_ZERO_ERROR;
    const UDate date = calendar->getTime(status);
    return U_FAILURE(status) ? 0.0 : toUnix(date);
}

double Dates::startOfDay(double unixTime) {
    auto* calendar = threadDates().calendar();
    if (!calendar || !std::isfinite(unixTime)) return unixTime;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(unixTime), status);
    // Moves to midnight in the chosen zone: 15:30:20.5 becomes 00:00:00.0 of the same local day.
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate date = calendar->getTime(status);
    return U_FAILURE(status) ? unixTime : toUnix(date);
}

int Dates::wholeDaysBetween(double from, double to) {
    auto* calendar = threadDates().calendar();
    if (!calendar || !std::isfinite(from) || !std::isfinite(to)) return 0;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(from), status);
    // fieldDifference counts the days that can be added without passing `to`: from 10:00 to 09:00
    // two days later gives 1.
    const int days = calendar->fieldDifference(toUDate(to), UCAL_DATE, status);
    return U_FAILURE(status) ? 0 : days;
}

bool Dates::setTimeZone(std::string_view zoneId) {
    std::unique_ptr<icu::TimeZone> zone;
    // An empty identifier leaves zone null, which means ICU's default from then on.
    if (!zoneId.empty()) {
        zone.reset(icu::TimeZone::createTimeZone(unicode(zoneId)));
        // For an identifier it does not know, createTimeZone returns a copy of ICU's Unknown zone
        // rather than null, hence the comparison.
        if (!zone || *zone == icu::TimeZone::getUnknown()) {
            log("unknown time zone \"{}\"", zoneId);
            return false;
        }
    }
    auto& choice = zoneChoice();
    {
        std::lock_guard lock(choice.mutex);
        choice.zone = std::move(zone);
    }
    // Each thread notices the new zone at its next call, when refresh sees the changed generation.
    choice.generation.fetch_add(1);
    return true;
}

std::string Dates::timeZone() {
    icu::UnicodeString id;
    // Reads the shared choice, not this thread's copy, so a change shows at once.
    chosenZone()->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

}  // namespace fnd
