#pragma once
// An integer read from JSON that came from outside. nlohmann converts any number to any arithmetic
// type with a plain cast, which is undefined for a floating-point number out of the type's range
// (1e300 as an int64) and silently wraps an integer out of it. A number that is not an integer in
// range reads as nothing here, as any other bad value does.

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace fnd {

template <std::integral T>
std::optional<T> jsonInteger(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (std::cmp_greater(v, std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (!std::in_range<T>(v)) return std::nullopt;
        return static_cast<T>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // Within (-2^63, 2^63), both bounds exact as doubles, a whole number fits an int64; the
        // type's own range is checked on that. -2^63 itself is left out: it is also what a text
        // below it (-9223372036854775809) rounds to.
        if (!std::isfinite(v) || std::trunc(v) != v || v <= -9223372036854775808.0 || v >= 9223372036854775808.0)
            return std::nullopt;
        const auto whole = static_cast<std::int64_t>(v);
        if (!std::in_range<T>(whole)) return std::nullopt;
        return static_cast<T>(whole);
    }
    return std::nullopt;
}

// A field of a JSON object from outside, read only when it has the asked type: a text, a boolean,
// an integer in the type's range (as jsonInteger) or a finite number. Anything else, a missing key
// or a value that is not an object reads as nothing; nothing here throws or asserts.
template <typename T>
std::optional<T> jsonField(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) return it->template get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        return jsonInteger<T>(*it);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (it->is_number()) {
            const double v = it->template get<double>();
            if (std::isfinite(v)) return static_cast<T>(v);
        }
    } else {
        static_assert(sizeof(T) == 0, "jsonField reads texts, booleans and numbers");
    }
    return std::nullopt;
}

template <typename T>
T jsonFieldOr(const nlohmann::json& object, const char* key, T fallback) {
    return jsonField<T>(object, key).value_or(std::move(fallback));
}

}  // namespace fnd
