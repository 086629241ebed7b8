/*
 * Two guards against deeply nested JSON. One walks a value that is already built, using an
 * explicit stack in place of recursion. The other counts brackets in the raw text before parsing,
 * so text nested too deeply is rejected before anything is built.
 */
#include "platform/foundation/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace fnd {

bool jsonDepthWithin(const nlohmann::json& value, std::size_t maxDepth) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        // A container at depth d makes the depth d + 1. Example: [[1]] with maxDepth 1 passes at
        // the outer level, but the inner array, pushed at 1, fails.
        if (depth + 1 > maxDepth) return false;
        for (const auto& child : *node) {
            // Only containers are pushed, since scalars add no depth.
            if (child.is_structured()) pending.emplace_back(&child, depth + 1);
        }
    }
    return true;
}

nlohmann::json parseJsonWithin(std::string_view text, std::size_t maxDepth) {
    // Brackets outside strings: for any text that parses, their deepest count is its depth.
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // Escapes are tracked so that \" does not end a string; brackets inside strings are
            // not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return nlohmann::json(nlohmann::json::value_t::discarded);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    // With exceptions off, a parse error returns a discarded value.
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace fnd
