#pragma once
// Where the source tree and the programs that tests start lie in this build.

namespace buildpaths {
const char* sourceDir();
const char* sandboxProgram();
const char* driveProgram();
}  // namespace buildpaths
