/*
 * Stand-alone checks and formatters for form input: mobile numbers, 18-character identity numbers
 * with their check character, card numbers, a Luhn check digit, e-mail addresses, masking, UTF-8
 * character counts and dates. Dates use a fixed offset of 8 hours from UTC, not the machine's time
 * zone. dayNumber and chinaDayNumber both count from 1970-01-01, so their results compare
 * directly.
 */
#include "sandbox/Checks.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <ctime>

namespace sandbox {

namespace {
constexpr double kChinaOffset = 8 * 3600;

bool allDigits(std::string_view text) {
    // Empty text is not all digits, so an empty field fails every check built on this.
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Days from 1970-01-01 to a civil date (the proleptic Gregorian calendar).
long daysFromCivil(long y, unsigned m, unsigned d) {
    // Counting the year from March puts the leap day at its end. Example: 1970-01-01 becomes year
    // 1969, with era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

bool validCivilDate(int y, int m, int d) {
    // February allows 29 here; the leap rule below then rejects dates such as 1900-02-29, as 1900
    // is divisible by 100 but not by 400.
    static constexpr std::array<int, 12> days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > days[static_cast<std::size_t>(m - 1)]) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}

std::tm chinaTime(double seconds) {
    // Shifting by the offset and then reading the time as UTC gives the fields at UTC+8 whatever
    // the local zone. floor keeps times before 1970 on the right second.
    std::time_t t = static_cast<std::time_t>(std::floor(seconds + kChinaOffset));
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}
}  // namespace

bool validPhone(std::string_view phone) {
    return phone.size() == 11 && phone[0] == '1' && allDigits(phone);
}

char identityCheckCharacter(std::string_view first17) {
    static constexpr std::array<int, 17> weights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr std::string_view checks = "10X98765432";
    int sum = 0;
    // Each digit is multiplied by its weight; the sum modulo 11 picks the check character, where
    // index 2 is X.
    for (std::size_t i = 0; i < 17 && i < first17.size(); ++i) sum += (first17[i] - '0') * weights[i];
    return checks[static_cast<std::size_t>(sum % 11)];
}

bool validIdentityNumber(std::string_view number) {
    // The first 17 characters must be digits; the date is read from positions 6 to 13, must exist,
    // and must fall in 1900 or later.
    if (number.size() != 18 || !allDigits(number.substr(0, 17))) return false;
    int y = std::stoi(std::string(number.substr(6, 4)));
    int m = std::stoi(std::string(number.substr(10, 2)));
    int d = std::stoi(std::string(number.substr(12, 2)));
    if (y < 1900 || !validCivilDate(y, m, d)) return false;
    // A lower-case x is accepted as X; any other last character fails unless it equals the
    // computed one.
    char last = number[17] == 'x' ? 'X' : number[17];
    return last == identityCheckCharacter(number.substr(0, 17));
}

bool validCardNumber(std::string_view number) {
    // Only length and digits are tested; no check digit is checked.
    return number.size() >= 12 && number.size() <= 19 && allDigits(number);
}

char luhnCheckDigit(std::string_view digits) {
    int sum = 0;
    // The rightmost digit is doubled first, because digits excludes the check digit. Example:
    // "7992739871" sums to 67, giving (10 - 7) % 10 = 3.
    bool twice = true;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, twice = !twice) {
        int v = *it - '0';
        if (twice) {
            v *= 2;
            if (v > 9) v -= 9;
        }
        sum += v;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool validEmail(std::string_view email) {
    auto at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
    auto domain = email.substr(at + 1);
    auto dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= domain.size()) return false;
    // Any byte up to and including space, control characters among them, fails; bytes above 127
    // pass.
    for (char c : email) {
        if (static_cast<unsigned char>(c) <= ' ') return false;
    }
    return email.size() <= 100;
}

std::string maskPhone(std::string_view phone) {
    // Other lengths become all stars of the same length, so an empty phone gives an empty string.
    // Example: "12345678901" becomes "123****8901".
    if (phone.size() != 11) return std::string(phone.size(), '*');
    return fmt::format("{}****{}", phone.substr(0, 3), phone.substr(7));
}

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        // Only bytes that are not continuation bytes are counted, so a three-byte character such
        // as 星 counts once.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string chinaDate(double seconds) {
    std::tm tm = chinaTime(seconds);
    return fmt::format("{:04}-{:02}-{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string chinaDateTime(double seconds) {
    std::tm tm = chinaTime(seconds);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec);
}

std::optional<long> dayNumber(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    if (!allDigits(date.substr(0, 4)) || !allDigits(date.substr(5, 2)) || !allDigits(date.substr(8, 2))) {
        return std::nullopt;
    }
    int y = std::stoi(std::string(date.substr(0, 4)));
    int m = std::stoi(std::string(date.substr(5, 2)));
    int d = std::stoi(std::string(date.substr(8, 2)));
    if (!validCivilDate(y, m, d)) return std::nullopt;
    return daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

long chinaDayNumber(double seconds) {
    // floor puts instants before 1970 on day -1 and below. Example: 57600 seconds (16:00 UTC) is
    // 86400 after the shift, which is day 1.
    return static_cast<long>(std::floor((seconds + kChinaOffset) / 86400.0));
}

}  // namespace sandbox
