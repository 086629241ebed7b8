#include "net/KeyRule.h"

#include <charconv>

namespace zt {

Text textFromJson(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::string: return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
        // Shortest text that reads back as the same double; integral values print without a
        // fraction, as the gateway's clients have always shown them.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
        return std::string(buffer, result.ptr);
    }
    case nlohmann::json::value_t::boolean: return std::string(value.get<bool>() ? "1" : "0");
    default: return std::nullopt;
    }
}

nlohmann::json parseReply(std::string_view text) {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace zt
