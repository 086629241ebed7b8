#pragma once
// The customer-service number the about page shows and dials, from the settings. Only a number
// made of digits (3 to 20, optionally after one leading "+") is dialled; anything else in the
// setting could make the telephone address mean something else, and is not handed on.

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class ServicePhone {
public:
    // "tel://<number>", or none for a number that is not plain digits.
    static std::optional<std::string> dialAddress(std::string_view number);
    // The number in the settings.
    static std::string current();
};

}  // namespace zt
