#pragma once
// Request building helpers shared by every screen: the field encoding (Base64 of the UTF-8 text, then
// percent-escaped), the request signature, MD5, and the reachability pre-check made before sending.
// Also the small date, time and text helpers: Unix times are whole seconds (now is fnd::now(), so a
// test's manual clock sets it), dates are fnd Unix times, and every date text is in the device's time
// zone and Gregorian calendar. The helpers that measure text or read the platform's version need
// the drawing library and live in net/ToolOperationUi.h.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

// A request (or signature source) dictionary: field name -> text. std::map keeps the keys in
// ascending byte order, which is the order both the signature and the form body need.
using Dictionary = std::map<std::string, std::string>;

class ToolOperation {
public:
    // The shared instance, created on first use (thread-safe).
    static ToolOperation& shareTool();

    // 0 = not reachable, 1 = reachable by the mobile network, 2 = reachable by WiFi (or loopback).
    // Answers without waiting for the name server (kits::Reachability::currentStatusForHost), so a
    // form can ask at every press.
    static int CheckNetWorkStatus();

    // Standard Base64 ("+", "/", "=" padding, no line breaks) of the text's UTF-8 bytes; empty for
    // no text or the empty text.
    static std::string base64StringFromText(const std::optional<std::string>& text);
    // The decoded bytes as UTF-8 text; empty for an empty input; no text when the input does not
    // decode or the bytes are not UTF-8.
    static std::optional<std::string> textFromBase64String(const std::optional<std::string>& base64);
    // Lenient decoder: white space and "=" are skipped anywhere; any other character outside the
    // alphabet, non-ASCII input or a lone trailing character gives no result.
    static std::optional<std::vector<std::uint8_t>> dataWithBase64EncodedString(std::string_view base64);
    static std::string base64EncodedStringFrom(const std::vector<std::uint8_t>& bytes);

    // MD5 of the UTF-8 bytes as 32 upper-case hexadecimal digits.
    std::string encryptMD5String(std::string_view text) const;
    // The request signature over the plain values, keyed with the configured signing key:
    // 32 lower-case hexadecimal digits, or empty for an empty source.
    std::string stringWithMD5(const Dictionary& source) const;

    // --- Dates, times and text (stateless; any thread except where measuring text) ---

    // The text before its first "."; the whole text without one.
    static std::string getStringBeforePoint(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss" to a Unix time; 0 when the text does not parse.
    static std::int64_t changeSamTimeToUNIXTime(std::string_view text);
    // "yyyy/MM/dd HH:mm:ss".
    static std::string changeUNIXTimeToSamTime(std::int64_t unixTime);
    // "yyyy-MM-dd".
    static std::string changeUNIXTimeToSamTimeSample(std::int64_t unixTime);
    // Midnight starting the Monday of this week; a Sunday counts with the week that starts the next day.
    static std::int64_t MondayOfweekUNIX();
    // Now as "yyyy-MM-dd HH:mm:ss" and as "yyyy-MM-dd".
    static std::string stringOfCurrentDateTool();
    static std::string stringOfCurrentDate();
    // Ten calendar days before the date, as "yyyy-MM-dd".
    static std::string stringOfTenDaysBeforeDate(double date);
    // Now, cut to whole seconds.
    static std::int64_t CurrentUNIXTool();
    // Never gives a text.
    std::optional<std::string> getNextTimeStringAndNextNum(std::string_view text, std::int64_t number) const;
    // Now + 3600 - 60 x the current minute: the next full hour with the current second kept.
    static std::int64_t getUNixTimeOFInteger();
    // The next full hour as "yyyy/MM/dd HH:mm:ss".
    static std::string getNextTimeSepterNowOneHour();
    // Now in decimal, rounded to whole seconds.
    static std::string getNowUnix();

    // Month arithmetic, answering "yyyyMMdd". A day the target month lacks carries into the month
    // after it (the day of the month before 31 March is 3 March, or 2 March in a leap year).
    static std::string getLastMonthDay(double date);
    static std::string getNextMonthDay(double date);
    // "yyyyMMdd" to 00:00 of that day; nothing when the text does not parse.
    static std::optional<double> getDateWithString(std::string_view text);
    static std::string getCurrentDate();
    static std::string getCurrentMonthBeginDate(double date);
    static std::string getLastMonthBeginDate(double date);
    static std::string getLastMonthEndDate(double date);

    // The application's documents folder.
    static std::string getImageSavePath();
    // Blanks and tabs (any Unicode space separator) cut at both ends; line breaks stay.
    std::string getStringWithoutWhiteSpace(std::string_view text) const;
    // Eleven digits, the first not 0.
    static bool isPhoneNumberFormat(std::string_view text);
    // A positive whole number without leading zeros.
    static bool isNumberFormat(std::string_view text);
    // Markup tags removed: each "<...>" met walking the original text is removed everywhere from the
    // text as it then stands; a "<" without a later ">" removes nothing.
    static std::string filterHTML(std::string_view text);
};

// Percent-escapes everything but ASCII letters, digits and "-", "_", ".", "~" (upper-case hex per
// UTF-8 byte). The one escaping routine that every screen uses for field values.
std::string encodeUrlString(std::string_view text);

// The field encoding of one value: encodeUrlString(base64StringFromText(text)).
std::string encodeField(const std::optional<std::string>& text);

// The signature with an explicit key (the sandbox gateway checks signatures with its own key).
std::string requestSignature(const Dictionary& source, std::string_view signingKey);

}  // namespace zt
