/*
 * Turns the platform's documents, caches and temporary folder paths into texts; a name is appended
 * with the path type's / operator before the conversion.
 */
#include "common/StringPath.h"

#include "platform/foundation/Paths.h"

namespace zt {

// Each call asks the platform afresh; nothing is cached.
std::string StringPath::documentPath() { return fnd::Paths::documents().string(); }
std::string StringPath::cachePath() { return fnd::Paths::caches().string(); }
std::string StringPath::tempPath() { return fnd::Paths::temp().string(); }

std::string StringPath::appendDocumentPath(std::string_view name) { return (fnd::Paths::documents() / name).string(); }
std::string StringPath::appendCachePath(std::string_view name) { return (fnd::Paths::caches() / name).string(); }
std::string StringPath::appendTempPath(std::string_view name) { return (fnd::Paths::temp() / name).string(); }

}  // namespace zt
