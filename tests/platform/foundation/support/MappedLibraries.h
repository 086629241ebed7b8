#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace testsupport {

// Whether a shared library whose file name starts with `name` (e.g. "libavcodec.so") is mapped
// into this process.
inline bool libraryMapped(std::string_view name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.rfind('/');
        if (slash != std::string::npos && std::string_view(line).substr(slash + 1).starts_with(name)) return true;
    }
    return false;
}

}  // namespace testsupport
