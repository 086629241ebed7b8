#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// JSON text nesting exactly `depth` levels: objects {"a":{"a":...1...}} or arrays [[...[]...]].
inline std::string nestedObjects(std::size_t depth) {
    std::string text;
    text.reserve(depth * 6 + 1);
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += '1';
    text.append(depth, '}');
    return text;
}

inline std::string nestedArrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace testsupport
