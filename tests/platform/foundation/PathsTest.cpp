/*
 * Tests fnd::Paths, which builds the program's documents, caches and config folders from the XDG
 * variables. When a variable is unset, empty or relative, it falls back to a fixed folder under
 * HOME, and each result ends in "zitong". The fixture points HOME at a temporary folder, clears
 * the variables and resets any test root, and EnvGuard puts the real environment back afterwards.
 * A root set through setRootForTesting overrides the environment entirely.
 */
#include "platform/foundation/Paths.h"

#include "tests/platform/foundation/support/TempFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using fnd::Paths;

namespace {

using testsupport::TempDir;
using testsupport::modeOf;

// Restores the variables it names when it goes.
struct EnvGuard {
    // Each name with its value at construction, or nullopt if it was unset, so the destructor can
    // tell restoring a value from unsetting.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    explicit EnvGuard(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvGuard() {
        for (const auto& [n, v] : saved) {
            if (v) ::setenv(n.c_str(), v->c_str(), 1);
            else ::unsetenv(n.c_str());
        }
    }
};

// Every test runs with a home of its own and none of the XDG variables set.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("HOME", home.path.c_str(), 1);
        for (const char* v : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "TMPDIR"}) ::unsetenv(v);
        Paths::setRootForTesting(std::nullopt);
    }
    void TearDown() override { Paths::setRootForTesting(std::nullopt); }

    // Declared before home so it saves the environment before SetUp changes it; members are
    // destroyed in reverse, so the temporary home goes first and the variables are restored last.
    EnvGuard env{"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "TMPDIR"};
    TempDir home;
};

// One folder accessor, the variable that overrides it, and its fallback path under HOME.
struct FolderCase {
    const char* variable;
    const char* underHome;
    std::function<fs::path()> folder;
};

const FolderCase kFolders[] = {
    {"XDG_DATA_HOME", ".local/share", [] { return Paths::documents(); }},
    {"XDG_CACHE_HOME", ".cache", [] { return Paths::caches(); }},
    {"XDG_CONFIG_HOME", ".config", [] { return Paths::config(); }},
};

}  // namespace

TEST_F(PathsTest, FoldersFollowTheXdgVariablesAndFallBackUnderHome) {
    TempDir xdg;
    for (const auto& c : kFolders) {
        SCOPED_TRACE(c.variable);
        ::unsetenv(c.variable);
        EXPECT_EQ(c.folder(), home.path / c.underHome / "zitong");

        ::setenv(c.variable, xdg.path.c_str(), 1);
        EXPECT_EQ(c.folder(), xdg.path / "zitong");

        // The XDG rules say a relative value is to be ignored.
        ::setenv(c.variable, "relative/dir", 1);
        // A relative value and, below, an empty one both fall back to the folder under HOME.
        EXPECT_EQ(c.folder(), home.path / c.underHome / "zitong");

        ::setenv(c.variable, "", 1);
        EXPECT_EQ(c.folder(), home.path / c.underHome / "zitong");
        ::unsetenv(c.variable);
    }
}

TEST_F(PathsTest, ProgramFoldersAreCreatedPrivateEvenUnderAPermissiveUmask) {
    // With the umask cleared, new folders would otherwise come out open to everyone, so the 0700
    // mode must come from Paths itself.
    mode_t old = ::umask(0);
    fs::create_directories(home.path / ".cache" / "zitong");
    // A caches folder that already exists with mode 0755 must also end up 0700.
    fs::permissions(home.path / ".cache" / "zitong", fs::perms(0755));

    for (const auto& c : kFolders) {
        SCOPED_TRACE(c.variable);
        fs::path dir = c.folder();
        EXPECT_TRUE(fs::is_directory(dir));
        EXPECT_EQ(modeOf(dir), 0700u);
    }
    // Folders that did not exist are made private too.
    EXPECT_EQ(modeOf(home.path / ".local"), 0700u);
    ::umask(old);
}

TEST_F(PathsTest, TempFollowsTmpdir) {
    // With TMPDIR unset, temp() falls back to /tmp.
    EXPECT_EQ(Paths::temp(), fs::path("/tmp"));
    ::setenv("TMPDIR", home.path.c_str(), 1);
    EXPECT_EQ(Paths::temp(), home.path);
}

TEST_F(PathsTest, TestRootReplacesTheEnvironment) {
    TempDir root, elsewhere;
    ::setenv("XDG_DATA_HOME", elsewhere.path.c_str(), 1);
    ::setenv("TMPDIR", elsewhere.path.c_str(), 1);
    Paths::setRootForTesting(root.path);

    EXPECT_EQ(Paths::home(), root.path);
    EXPECT_EQ(Paths::documents(), root.path / ".local/share/zitong");
    EXPECT_EQ(Paths::caches(), root.path / ".cache/zitong");
    EXPECT_EQ(Paths::config(), root.path / ".config/zitong");
    EXPECT_EQ(Paths::temp(), root.path / "tmp");
    EXPECT_TRUE(fs::is_directory(root.path / "tmp"));
    // Nothing is written into the folders the environment points to while the root is set.
    EXPECT_TRUE(fs::is_empty(elsewhere.path));

    Paths::setRootForTesting(std::nullopt);
    // Clearing the root lets the still-set XDG variable take effect again.
    EXPECT_EQ(Paths::documents(), elsewhere.path / "zitong");
}
