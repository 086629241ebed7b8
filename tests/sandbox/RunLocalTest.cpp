// tools/run-local, with stand-ins for the program and the sandbox: the local settings it writes
// and the log it keeps hold their secrets for their owner only.

#include <gtest/gtest.h>

#include "BuildPaths.h"
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Fixture that builds a private folder holding stub executables under build/ and a fake home, then
// runs the real tools/run-local script against them.
class RunLocalTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder is named by process id and test name so separate tests and parallel runs
        // never share one. It is cleared first in case an earlier run left files.
        folder_ = fs::temp_directory_path() / ("zitong-run-local-" + std::to_string(getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        // A sandbox that says it is ready and waits to be stopped, and a program that ends at once.
        stub(folder_ / "build/sandbox/zitong-sandbox", "echo 'zitong-sandbox: ready on stand-in'\nexec sleep 60\n");
        // The program stub exits at once. The sandbox stub prints its ready line and then sleeps
        // until it is stopped.
        stub(folder_ / "build/program/zitong", "exit 0\n");
        fs::create_directories(home());
    }

    void TearDown() override { fs::remove_all(folder_); }

    // Writes a shell script with its shebang line. owner_all replaces the mode with read, write
    // and execute for the owner only, so the stub can be run.
    static void stub(const fs::path& path, const std::string& script) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n" << script;
        fs::permissions(path, fs::perms::owner_all);
    }

    fs::path home() const { return folder_ / "home"; }
    fs::path settings() const { return home() / ".config/zitong/settings.json"; }
    fs::path log() const { return home() / ".cache/zitong/sandbox.log"; }

    // Runs the script; its output.
    std::string run() {
        const fs::path out = folder_ / "out.txt";
        // env -i empties the environment except HOME and PATH, so the script finds only the fake
        // home. Both stdout and stderr land in out.txt, and a nonzero exit status fails the test.
        const std::string command = "env -i HOME=" + home().string() + " PATH=/usr/bin:/bin bash " +
                                    std::string(buildpaths::sourceDir()) + "/tools/run-local " + (folder_ / "build").string() + " >" +
                                    out.string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::stringstream text;
        text << std::ifstream(out).rdbuf();
        return text.str();
    }

    static fs::perms permissions(const fs::path& path) {
        // Masking with perms::all drops set-id and sticky bits, so only the nine permission bits
        // are compared.
        return fs::status(path).permissions() & fs::perms::all;
    }

    fs::path folder_;
};

TEST_F(RunLocalTest, FirstRunWritesALongRandomKeyAndKeepsItsLogPrivate) {
    // A log left readable by an earlier run.
    fs::create_directories(log().parent_path());
    std::ofstream(log()) << "old\n";
    // The log already exists with group and others read bits. This shows run-local narrows an
    // existing log, not only newly created ones.
    fs::permissions(log(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);

    run();
    ASSERT_TRUE(fs::exists(settings()));
    EXPECT_EQ(permissions(settings()), fs::perms::owner_read | fs::perms::owner_write);
    const auto written = nlohmann::json::parse(std::ifstream(settings()));
    // The key must be exactly 64 lowercase hex digits, which is 256 bits.
    EXPECT_TRUE(std::regex_match(written.value("signingKey", ""), std::regex("[0-9a-f]{64}")));
    EXPECT_FALSE(written.value("storageSecretKey", "").empty());

    EXPECT_EQ(permissions(log()), fs::perms::owner_read | fs::perms::owner_write);
    std::stringstream text;
    text << std::ifstream(log()).rdbuf();
    // The stub sandbox's ready line must reach the log, so the log is both private and actually
    // written.
    EXPECT_NE(text.str().find("zitong-sandbox: ready"), std::string::npos);
}

// A six-digit signing key in existing settings is kept byte for byte and only warned about.
TEST_F(RunLocalTest, ASixDigitKeyIsLeftAloneWithAHint) {
    fs::create_directories(settings().parent_path());
    const std::string old = R"({"signingKey": "271828", "gatewayPort": 7771})";
    std::ofstream(settings()) << old;
    const std::string output = run();
    EXPECT_NE(output.find("six-digit signing key"), std::string::npos) << output;
    std::stringstream text;
    text << std::ifstream(settings()).rdbuf();
    EXPECT_EQ(text.str(), old);

    // Overwriting with a 64-character key shows the hint depends on the key itself, not on
    // settings merely existing.
    std::ofstream(settings()) << R"({"signingKey": ")" << std::string(64, 'a') << R"("})";
    EXPECT_EQ(run().find("six-digit"), std::string::npos);
}

}  // namespace
