#pragma once
// How deeply JSON from outside may nest. nlohmann's parser and destructor work without recursion,
// but copying, printing and comparing a value recurse once per level: a value nested some thousands
// of levels deep (a few kilobytes of brackets) overflows the stack. Whatever keeps, copies or prints
// such a value checks its depth first, where it comes in.
//
// Depth: a scalar is 0, an empty or flat array or object 1, each container inside one more.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string_view>

namespace fnd {

// True when `value` nests no deeper than maxDepth. Works without recursion and stops at the first
// level past the bound.
bool jsonDepthWithin(const nlohmann::json& value, std::size_t maxDepth);

// The JSON value of `text`, or a discarded value when the text does not parse or nests deeper
// than maxDepth (found before anything is built).
nlohmann::json parseJsonWithin(std::string_view text, std::size_t maxDepth);

}  // namespace fnd
