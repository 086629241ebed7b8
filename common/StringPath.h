#pragma once
// The program's folders as texts, and a name appended to one of them as a path component.

#include <string>
#include <string_view>

namespace zt {

class StringPath {
public:
    // The user's data folder (fnd::Paths::documents()), caches folder and temporary folder.
    static std::string documentPath();
    static std::string cachePath();
    static std::string tempPath();

    static std::string appendDocumentPath(std::string_view name);
    static std::string appendCachePath(std::string_view name);
    static std::string appendTempPath(std::string_view name);
};

}  // namespace zt
