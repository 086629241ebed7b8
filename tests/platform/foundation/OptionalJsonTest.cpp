// The optional JSON value a message carries: it reads and compares as std::optional does, and a copy
// is a value of its own.
#include "platform/foundation/OptionalJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <utility>

namespace {

TEST(OptionalJson, ComparesAsAnOptionalDoes) {
    const nlohmann::json object = {{"isPlayed", true}};
    struct Case {
        fnd::OptionalJson a, b;
        bool equal;
    } cases[] = {
        {{}, {}, true},
        {{}, std::nullopt, true},
        {{}, object, false},
        {object, {}, false},
        {object, object, true},
        {object, nlohmann::json{{"isPlayed", false}}, false},
        {nlohmann::json(nullptr), {}, false},  // a null value is still a value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a << " against " << c.b;
        EXPECT_EQ(c.b == c.a, c.equal) << c.b << " against " << c.a;
        EXPECT_EQ(bool(c.a), c.a.has_value());
    }
}

TEST(OptionalJson, ACopyIsAValueOfItsOwn) {
    fnd::OptionalJson original = nlohmann::json{{"marker", 1}};
    fnd::OptionalJson copy = original;
    (*copy)["marker"] = 2;
    EXPECT_EQ((*original)["marker"], 1);

    fnd::OptionalJson assigned;
    assigned = original;
    original->erase("marker");
    EXPECT_EQ((*assigned)["marker"], 1);

    fnd::OptionalJson moved = std::move(assigned);
    EXPECT_EQ((*moved)["marker"], 1);
    moved.reset();
    EXPECT_FALSE(moved);
}

TEST(OptionalJson, PrintsItsValueOrNullopt) {
    std::ostringstream out;
    out << fnd::OptionalJson(nlohmann::json{{"a", 1}}) << " " << fnd::OptionalJson();
    EXPECT_EQ(out.str(), "{\"a\":1} nullopt");
}

}  // namespace
