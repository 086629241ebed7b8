/*
 * Checks and builds the dial address for the service number, and reads that number from the firm's
 * settings.
 */
#include "account/about/ServicePhone.h"
#include "net/FirmSettings.h"


namespace zt {

std::optional<std::string> ServicePhone::dialAddress(std::string_view number) {
    std::string_view digits = number;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.size() < 3 || digits.size() > 20) return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return "tel://" + std::string(number);
}

std::string ServicePhone::current() { return zt::FirmSettings::current().servicePhone; }

}  // namespace zt
