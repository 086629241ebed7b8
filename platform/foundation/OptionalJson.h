#pragma once
// An optional JSON value, held behind a pointer so that a header can carry one with only the
// library's declarations: the files that merely pass such a value along are spared the whole
// library. Reads as std::optional<nlohmann::json> does; copies are deep.

#include <nlohmann/json_fwd.hpp>

#include <iosfwd>
#include <memory>
#include <optional>

namespace fnd {

class OptionalJson {
public:
    OptionalJson() noexcept;
    OptionalJson(std::nullopt_t) noexcept;
    OptionalJson(const nlohmann::json& value);
    OptionalJson(nlohmann::json&& value);
    OptionalJson(const OptionalJson& other);
    OptionalJson(OptionalJson&& other) noexcept;
    OptionalJson& operator=(const OptionalJson& other);
    OptionalJson& operator=(OptionalJson&& other) noexcept;
    ~OptionalJson();

    bool has_value() const noexcept { return value_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    nlohmann::json& operator*() noexcept { return *value_; }
    const nlohmann::json& operator*() const noexcept { return *value_; }
    nlohmann::json* operator->() noexcept { return value_.get(); }
    const nlohmann::json* operator->() const noexcept { return value_.get(); }
    void reset() noexcept;

    // Equal when both are empty, or both hold equal values.
    friend bool operator==(const OptionalJson& a, const OptionalJson& b);
    // The value as JSON text, or "nullopt" (what test failures print).
    friend std::ostream& operator<<(std::ostream& out, const OptionalJson& value);

private:
    std::unique_ptr<nlohmann::json> value_;
};

}  // namespace fnd
