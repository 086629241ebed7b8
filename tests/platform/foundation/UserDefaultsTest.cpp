/*
 * Tests fnd::UserDefaults as a JSON key-value file on disk, in which every change is written at
 * once. The fixture routes all log output into logLines, so each test can require silence or
 * exactly one report. Each test gets a temporary directory with defaults.json as the file. The
 * cases cover reloading, file mode, missing, damaged and unreadable files, replacement through a
 * temporary file and a rename, retries through synchronize after failed writes, and how stored
 * JSON values read as text and as flags.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Log.h"

#include "tests/platform/foundation/support/DeepJson.h"
#include "tests/platform/foundation/support/NoFreeDescriptors.h"
#include "tests/platform/foundation/support/TempFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fnd::UserDefaults;

namespace {

using testsupport::TempDir;
using testsupport::slurp;
using testsupport::spill;
using testsupport::modeOf;
using testsupport::nestedArrays;
using testsupport::nestedObjects;

// The deepest nesting the loader keeps; the cases use depths at this bound and one past it.
constexpr std::size_t kBound = UserDefaults::kMaxFileDepth;

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorted because directory iteration order is unspecified, and the tests compare against fixed
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    // Resets the sink with an empty function so the lambda holding this is not called after the
    // fixture is gone.
    void TearDown() override { fnd::setLogSink({}); }

    TempDir dir;
    // dir is declared first, so its path exists when file is built from it.
    fs::path file = dir.path / "defaults.json";
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(UserDefaultsTest, ValuesSurviveAReloadFromDisk) {
    {
        UserDefaults d(file);
        d.setString("ifyindao", "1");
        d.setString("username", "13800000000");
        d.setString("nickname", "紫桐 用户");
        d.setBool("isShowPicker", true);
        d.setString("gone", "x");
        // A removed key must read as absent after reload, not as an empty string.
        d.removeObjectForKey("gone");
    }
    UserDefaults reloaded(file);
    EXPECT_EQ(reloaded.stringForKey("ifyindao"), "1");
    EXPECT_EQ(reloaded.stringForKey("username"), "13800000000");
    EXPECT_EQ(reloaded.stringForKey("nickname"), "紫桐 用户");
    EXPECT_TRUE(reloaded.boolForKey("isShowPicker"));
    EXPECT_EQ(reloaded.stringForKey("gone"), std::nullopt);
    EXPECT_EQ(reloaded.stringForKey("never"), std::nullopt);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(UserDefaultsTest, EveryChangeReachesTheFileAtOnce) {
    UserDefaults d(file);
    d.setString("username", "a");
    // Another reader (the next start after a crash) sees it without synchronize().
    EXPECT_EQ(UserDefaults(file).stringForKey("username"), "a");
    d.removeObjectForKey("username");
    EXPECT_EQ(UserDefaults(file).stringForKey("username"), std::nullopt);
}

TEST_F(UserDefaultsTest, FileIsPrivateWhateverTheUmaskAndTheOldMode) {
    // Umask 0 means only an explicit mode keeps group and other bits out, and the pre-existing
    // 0644 must be tightened by the write.
    mode_t old = ::umask(0);
    spill(file, "{\"ifyindao\":\"1\"}");
    fs::permissions(file, fs::perms(0644));
    UserDefaults d(file);
    d.setString("username", "13800000000");
    ::umask(old);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(d.stringForKey("ifyindao"), "1");
}

TEST_F(UserDefaultsTest, MissingFileStartsEmptyQuietlyAndIsCreatedOnTheFirstChange) {
    UserDefaults d(file);
    EXPECT_EQ(d.stringForKey("ifyindao"), std::nullopt);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(logLines.empty());
    d.setString("ifyindao", "1");
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(UserDefaultsTest, DamagedFileIsSetAsideAndDefaultsStartEmpty) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // The array cases are one level shorter than their object counterparts because they sit inside
    // a wrapping object.
    const Case cases[] = {
        {"not JSON", "ifyindao=1"},
        {"cut short", "{\"ifyindao\": \"1\", \"user"},
        {"an array", "[\"ifyindao\", \"1\"]"},
        {"a string", "\"ifyindao\""},
        {"null", "null"},
        {"empty", ""},
        {"not UTF-8", std::string("{\"username\": \"\xff\xfe\"}")},
        // Printing a value this deep at the next write would overflow the stack.
        {"objects 100,000 deep", nestedObjects(100'000)},
        {"arrays 100,000 deep in an object", "{\"a\":" + nestedArrays(100'000 - 1) + "}"},
        {"objects just past the bound", nestedObjects(kBound + 1)},
        {"arrays just past the bound in an object", "{\"a\":" + nestedArrays(kBound) + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        fs::path f = caseDir.path / "defaults.json";
        spill(f, c.contents);
        logLines.clear();

        UserDefaults d(f);
        EXPECT_EQ(d.stringForKey("ifyindao"), std::nullopt);
        EXPECT_EQ(d.stringForKey("username"), std::nullopt);
        // Each damaged file is reported exactly once.
        EXPECT_EQ(logLines.size(), 1u);

        // Nothing is lost: the damaged bytes are kept beside, under a new name.
        auto names = namesIn(caseDir.path);
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 is a starts-with test for the set-aside name.
        EXPECT_EQ(names[0].rfind("defaults.json.damaged-", 0), 0u) << names[0];
        EXPECT_EQ(slurp(caseDir.path / names[0]), c.contents);

        // And the program goes on with a sound file.
        d.setString("ifyindao", "1");
        EXPECT_EQ(UserDefaults(f).stringForKey("ifyindao"), "1");
        // The new defaults.json now sits beside the set-aside copy.
        EXPECT_EQ(namesIn(caseDir.path).size(), 2u);
    }
}

TEST_F(UserDefaultsTest, NestedValuesWithinTheBoundAreKeptAndRewrittenIntact) {
    for (const std::string& contents : {nestedObjects(kBound), "{\"a\":" + nestedArrays(kBound - 1) + "}"}) {
        SCOPED_TRACE(contents);
        TempDir caseDir;
        fs::path f = caseDir.path / "defaults.json";
        spill(f, contents);
        logLines.clear();

        UserDefaults d(f);
        d.setString("ifyindao", "1");
        EXPECT_TRUE(logLines.empty());
        EXPECT_EQ(namesIn(caseDir.path), std::vector<std::string>{"defaults.json"});
        auto expected = nlohmann::json::parse(contents);
        expected["ifyindao"] = "1";
        EXPECT_EQ(nlohmann::json::parse(slurp(f)), expected);
    }
}

TEST_F(UserDefaultsTest, SomethingElseThanAFileInTheWayIsSetAsideToo) {
    // A directory at the path counts as damaged: it is moved aside and logged once, and a proper
    // file takes its place.
    fs::create_directory(file);
    UserDefaults d(file);
    EXPECT_EQ(logLines.size(), 1u);
    d.setString("ifyindao", "1");
    EXPECT_EQ(UserDefaults(file).stringForKey("ifyindao"), "1");
}

TEST_F(UserDefaultsTest, AFileThatCannotBeReadNowIsNeitherSetAsideNorWrittenOver) {
    {
        UserDefaults d(file);
        d.setString("username", "13800000000");
    }
    const std::string before = slurp(file);
    {
        std::optional<UserDefaults> d;
        {
            testsupport::NoFreeDescriptors noneLeft;
            // Constructed while noneLeft is in scope. An open that fails is not treated as damage:
            // nothing is set aside, later writes stay in memory, and synchronize reports false.
            d.emplace(file);
        }
        EXPECT_EQ(d->stringForKey("username"), std::nullopt);
        d->setString("ifyindao", "1");  // kept in memory for this run only
        EXPECT_EQ(d->stringForKey("ifyindao"), "1");
        EXPECT_FALSE(d->synchronize());
    }
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"defaults.json"});
    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(UserDefaults(file).stringForKey("username"), "13800000000");
}

TEST_F(UserDefaultsTest, TwoDamagedFilesInOneSecondAreBothKept) {
    spill(file, "first");
    { UserDefaults d(file); }
    spill(file, "second");
    { UserDefaults d(file); }
    auto names = namesIn(dir.path);
    ASSERT_EQ(names.size(), 2u);
    // Two set-aside copies made in quick succession need distinct names; different contents show
    // that neither overwrote the other.
    EXPECT_NE(slurp(dir.path / names[0]), slurp(dir.path / names[1]));
}

TEST_F(UserDefaultsTest, InterruptedWriteLeavesThePreviousFileIntact) {
    UserDefaults d(file);
    d.setString("username", "13800000000");
    const std::string before = slurp(file);

    // The hook runs after the temporary file is complete and before the rename. Its exception
    // propagates out of setString, and no leftover temporary file may remain.
    d.setWriteOptionsForTesting({.beforeRename = [](const fs::path& temporary) {
        // The new contents are complete on disk at this point; the crash comes before the rename.
        EXPECT_NE(slurp(temporary).find("13900000000"), std::string::npos);
        throw std::runtime_error("power cut");
    }});
    EXPECT_THROW(d.setString("username", "13900000000"), std::runtime_error);

    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(UserDefaults(file).stringForKey("username"), "13800000000");
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"defaults.json"});

    // Once writing works again, synchronize() catches up with the change the file missed.
    d.setWriteOptionsForTesting({});
    // The value still held in memory is written once the hook is cleared.
    EXPECT_TRUE(d.synchronize());
    EXPECT_EQ(UserDefaults(file).stringForKey("username"), "13900000000");
}

TEST_F(UserDefaultsTest, LeftOverTemporaryFileOfACrashIsIgnored) {
    spill(file, "{\"username\": \"13800000000\"}");
    // A stale temporary file named like the writer's is neither read nor reported.
    spill(dir.path / ".defaults.json.tmp-Ab12Cd", "{\"username\": \"1390");
    UserDefaults d(file);
    EXPECT_EQ(d.stringForKey("username"), "13800000000");
    d.setString("ifyindao", "1");
    UserDefaults reloaded(file);
    EXPECT_EQ(reloaded.stringForKey("username"), "13800000000");
    EXPECT_EQ(reloaded.stringForKey("ifyindao"), "1");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(UserDefaultsTest, FailedWriteKeepsTheValueAndSynchronizeRetries) {
    fs::path folder = dir.path / "not-yet";
    // The parent folder does not exist yet, so every write fails until it is created, while the
    // value stays readable from memory.
    UserDefaults d(folder / "defaults.json");
    d.setString("ifyindao", "1");
    EXPECT_EQ(d.stringForKey("ifyindao"), "1");
    EXPECT_FALSE(d.synchronize());
    EXPECT_FALSE(logLines.empty());

    fs::create_directory(folder);
    EXPECT_TRUE(d.synchronize());
    EXPECT_EQ(UserDefaults(folder / "defaults.json").stringForKey("ifyindao"), "1");
}

TEST_F(UserDefaultsTest, StoredValuesReadAsTextAndAsFlags) {
    struct Case {
        const char* json;
        std::optional<std::string> text;
        bool flag;
    };
    // Strings read as themselves; "1", "YES" and "true" are flags, while "0", "" and other text
    // are not. JSON booleans read as "1" or "0", numbers read as their digits and are flags when
    // nonzero, and null or an object gives no text and false.
    const Case cases[] = {
        {"\"1\"", "1", true},
        {"\"0\"", "0", false},
        {"\"\"", "", false},
        {"\"YES\"", "YES", true},
        {"\"true\"", "true", true},
        {"\"abc\"", "abc", false},
        {"true", "1", true},
        {"false", "0", false},
        {"2", "2", true},
        {"0", "0", false},
        {"null", std::nullopt, false},
        {"{}", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        spill(file, std::string("{\"k\": ") + c.json + "}");
        UserDefaults d(file);
        EXPECT_EQ(d.stringForKey("k"), c.text);
        EXPECT_EQ(d.boolForKey("k"), c.flag);
    }
}
