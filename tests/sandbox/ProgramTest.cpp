// The program zitong-sandbox: starts on the settings it is given, answers, takes test switches
// through its control path, and stops on SIGTERM.

#include "tests/sandbox/support/SandboxClient.h"
#include "tests/sandbox/support/SandboxProgram.h"

#include <gtest/gtest.h>

#include "BuildPaths.h"
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace {

using sandbox_test::Program;

class ProgramTest : public testing::TestWithParam<int> {};

TEST_P(ProgramTest, StartsAnswersAndStopsCleanlyOnTheSignal) {
    sandbox_test::SandboxClient::useTestSettings();
    // The folder name carries the process id and the signal, so the two instances, and test runs
    // side by side, never share settings or data.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("zitong-sandbox-test-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
    std::filesystem::create_directories(folder);
    const auto settings = folder / "settings.json";
    std::ofstream(settings) << R"({"signingKey": ")" << sandbox_test::kSigningKey << R"(", "businessId": ")"
                            << sandbox_test::kBusinessId << R"("})";

    // Port 0 on each of the three ports lets the program choose free ones, so the endpoint has to
    // be read from its first line; the environment holds only the settings path, a HOME inside the
    // test folder and a short PATH.
    Program program(buildpaths::sandboxProgram(),
                    {"--port", "0", "--invite-port", "0", "--relay-port", "0", "--data", (folder / "data.sqlite").string()},
                    {"ZITONG_CONFIG=" + settings.string(), "HOME=" + folder.string(), "PATH=/usr/bin:/bin"});
    ASSERT_TRUE(program.started());
    auto ready = program.readLine(30000);
    ASSERT_TRUE(ready) << "the program said nothing";
    const std::string prefix = "zitong-sandbox: ready on ";
    // rfind with position 0 only matches at the start, so this checks that the line begins with
    // the prefix.
    ASSERT_EQ(ready->rfind(prefix, 0), 0u) << *ready;
    const std::string endpoint = ready->substr(prefix.size(), ready->find(' ', prefix.size()) - prefix.size());

    sandbox_test::SandboxClient client(endpoint);
    auto reply = client.call("morve.app.api.login",
                             {{"phone", "13800000001"},
                              {"password", "zitong2026"},
                              {"businessid", sandbox_test::kBusinessId},
                              {"type", "1"}},
                             sandbox_test::Signing::Signed);
    EXPECT_EQ(reply.status(), "SUCCESS") << reply.desc();

    // A switch set from outside, as a whole-program test sets it.
    const int port = std::stoi(endpoint.substr(endpoint.rfind(':') + 1));
    // The port is whatever follows the last colon of the endpoint; with "times" set to 1 the
    // switch refuses only the next call, so the first call returns the switch's message and the
    // second one succeeds.
    auto set = httplib::Client("127.0.0.1", port)
                   .Put("/_sandbox/switches/morve.app.api.getmainlogo",
                        R"({"action": "refuse", "message": "维护中", "times": 1})", "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(client.call("morve.app.api.getmainlogo", {}).desc(), "维护中");
    EXPECT_EQ(client.call("morve.app.api.getmainlogo", {}).status(), "SUCCESS");

    // Stops the program with this instance's signal and expects 0 back, then its last line.
    EXPECT_EQ(program.stopWith(GetParam()), 0);
    EXPECT_EQ(program.readLine(5000), "zitong-sandbox: stopped");
    EXPECT_TRUE(std::filesystem::exists(folder / "data.sqlite"));
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             // Names each instance by its signal instead of its index.
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
