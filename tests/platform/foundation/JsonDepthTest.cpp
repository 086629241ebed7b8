// The bound on how deeply outside JSON may nest, over text and over parsed values alike.
#include "platform/foundation/JsonDepth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonDepth, TextAndValuesAreMeasuredAlike) {
    struct Case {
        std::string text;
        std::size_t depth;  // as deep as it nests
    } cases[] = {
        {"7", 0},
        {"\"[[{{\"", 0},  // brackets in a string
        {"[]", 1},
        {"{\"a\":1,\"b\":[]}", 2},
        {"{\"a\":[1,{\"b\":[2]}],\"c\":{}}", 4},
        {"[\"\\\"[\", [\"\\\\\", []]]", 3},  // an escaped quote and an escaped backslash before a quote
        {nested(64), 64},
    };
    for (const Case& c : cases) {
        const auto value = nlohmann::json::parse(c.text);
        EXPECT_TRUE(fnd::jsonDepthWithin(value, c.depth)) << c.text;
        EXPECT_EQ(fnd::parseJsonWithin(c.text, c.depth), value) << c.text;
        if (c.depth == 0) continue;
        EXPECT_FALSE(fnd::jsonDepthWithin(value, c.depth - 1)) << c.text;
        EXPECT_TRUE(fnd::parseJsonWithin(c.text, c.depth - 1).is_discarded()) << c.text;
    }
}

TEST(JsonDepth, AFewKilobytesOfBracketsAreRefusedWithoutOverflowingTheStack) {
    // Deep enough that copying or printing the value would overflow any thread's stack.
    const std::string bomb = "{\"ext\":" + nested(100'000) + "}";
    EXPECT_TRUE(fnd::parseJsonWithin(bomb, 64).is_discarded());
    const auto parsed = nlohmann::json::parse(bomb);  // nlohmann parses and frees without recursion
    EXPECT_FALSE(fnd::jsonDepthWithin(parsed, 64));
    EXPECT_TRUE(fnd::parseJsonWithin("[[1]", 64).is_discarded());  // still refuses what does not parse
}

}  // namespace
