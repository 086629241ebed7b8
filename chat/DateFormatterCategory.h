#pragma once
// Date formatters of the chat's time texts: a date-format pattern with the device's locale and
// time zone (fnd::Dates' zone).

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class DateFormatterCategory {
public:
    static constexpr std::string_view defaultPattern = "yyyy-MM-dd HH:mm:ss";

    // The platform's defaults: the device's medium date and short time.
    static DateFormatterCategory dateFormatter();
    static DateFormatterCategory dateFormatterWithFormat(std::string_view pattern);
    static DateFormatterCategory defaultDateFormatter();

    std::string stringFromDate(double date) const;
    std::optional<double> dateFromString(std::string_view text) const;
    const std::string& dateFormat() const { return pattern_; }

    // The device's locale ("zh_CN" unless set; tests choose one).
    static std::string deviceLocale();
    static void setDeviceLocale(std::string locale);
    // Whether the device shows a 12-hour clock: the locale's pattern for the hour template "j"
    // holds "a".
    static bool deviceUses12HourClock();

private:
    static bool localeUses12HourClock(const std::string& locale);

public:

private:
    explicit DateFormatterCategory(std::string pattern) : pattern_(std::move(pattern)) {}
    std::string pattern_;
};

}  // namespace zt
