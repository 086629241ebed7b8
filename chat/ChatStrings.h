#pragma once
// The chat's texts by key, as the application's localized string table holds them. A key without
// an entry shows the key itself.

#include <string>
#include <string_view>

namespace zt {

class ChatStrings {
public:
    static std::string localizedString(std::string_view key);
    // A format with one place ("%d" or "%@") filled with the value.
    static std::string formatOne(std::string_view format, std::string_view value);
};

}  // namespace zt
