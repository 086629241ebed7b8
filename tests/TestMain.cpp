// Every test program starts here, so that a test run by hand sees the same fixed world as under
// CTest: one font, one time zone, the C.UTF-8 locale, and home folders of its own, so that no test
// reads or writes the developer's real settings, defaults or keychain.
#include <gtest/gtest.h>

#include "BuildPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Settings taken from the developer's environment would change what the tests see.
void dropZitongVariables() {
    std::vector<std::string> names;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        if (entry.rfind("ZITONG_", 0) == 0) names.push_back(entry.substr(0, entry.find('=')));
    }
    for (const auto& name : names) unsetenv(name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    dropZitongVariables();
    setenv("FONTCONFIG_FILE", (std::string(buildpaths::sourceDir()) + "/tests/fonts.conf").c_str(), 1);
    setenv("ZITONG_SOURCE_DIR", buildpaths::sourceDir(), 1);
    setenv("TZ", "Asia/Shanghai", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // No test reaches a real sound card; a test of the audio devices names its own driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tzset();

    std::string home = (std::filesystem::temp_directory_path() / "zitong-tests-XXXXXX").string();
    const bool ownHome = ::mkdtemp(home.data()) != nullptr;
    if (ownHome) {
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    }

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (ownHome) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
