/*
 * Defines OptionalJson's members where the full nlohmann::json type is visible, so the heap-held
 * value can be copied, compared, destroyed and printed.
 */
#include "platform/foundation/OptionalJson.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace fnd {

OptionalJson::OptionalJson() noexcept = default;
OptionalJson::OptionalJson(std::nullopt_t) noexcept {}
OptionalJson::OptionalJson(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
OptionalJson::OptionalJson(nlohmann::json&& value) : value_(std::make_unique<nlohmann::json>(std::move(value))) {}
// Allocates a fresh json, so the two objects never share a value.
OptionalJson::OptionalJson(const OptionalJson& other)
    : value_(other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr) {}
// The source is left empty, since its unique_ptr is null after the move.
OptionalJson::OptionalJson(OptionalJson&& other) noexcept = default;
OptionalJson::~OptionalJson() = default;

OptionalJson& OptionalJson::operator=(const OptionalJson& other) {
    // Builds the copy first and then moves it in, so a throwing copy leaves *this unchanged.
    if (this != &other) *this = OptionalJson(other);
    return *this;
}
OptionalJson& OptionalJson::operator=(OptionalJson&& other) noexcept = default;

void OptionalJson::reset() noexcept { value_.reset(); }

bool operator==(const OptionalJson& a, const OptionalJson& b) {
    if (!a.value_ || !b.value_) return !a.value_ && !b.value_;
    return *a.value_ == *b.value_;
}

std::ostream& operator<<(std::ostream& out, const OptionalJson& value) {
    return value.value_ ? out << *value.value_ : out << "nullopt";
}

}  // namespace fnd
