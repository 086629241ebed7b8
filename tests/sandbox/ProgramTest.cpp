// The program zitong-sandbox: starts on the settings it is given, answers, takes test switches
// through its control path, and stops on SIGTERM.

#include "tests/sandbox/support/SandboxClient.h"

#include <gtest/gtest.h>

#include "BuildPaths.h"
#include <httplib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs the program with its output on a pipe; the test reads the output line by line.
class Program {
public:
    Program(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }

    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    bool started() const { return pid_ > 0; }

    // The next line of output, or nothing when none comes within the time limit.
    std::optional<std::string> readLine(int timeoutMs) {
        while (true) {
            auto newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
            char chunk[512];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Sends the signal and waits for the exit; the exit status, or -1 when it did not exit normally.
    int stopWith(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

class ProgramTest : public testing::TestWithParam<int> {};

TEST_P(ProgramTest, StartsAnswersAndStopsCleanlyOnTheSignal) {
    sandbox_test::SandboxClient::useTestSettings();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("zitong-sandbox-test-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
    std::filesystem::create_directories(folder);
    const auto settings = folder / "settings.json";
    std::ofstream(settings) << R"({"signingKey": ")" << sandbox_test::kSigningKey << R"(", "businessId": ")"
                            << sandbox_test::kBusinessId << R"("})";

    Program program(buildpaths::sandboxProgram(),
                    {"--port", "0", "--invite-port", "0", "--relay-port", "0", "--data", (folder / "data.sqlite").string()},
                    {"ZITONG_CONFIG=" + settings.string(), "HOME=" + folder.string(), "PATH=/usr/bin:/bin"});
    ASSERT_TRUE(program.started());
    auto ready = program.readLine(30000);
    ASSERT_TRUE(ready) << "the program said nothing";
    const std::string prefix = "zitong-sandbox: ready on ";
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
    auto set = httplib::Client("127.0.0.1", port)
                   .Put("/_sandbox/switches/morve.app.api.getmainlogo",
                        R"({"action": "refuse", "message": "维护中", "times": 1})", "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(client.call("morve.app.api.getmainlogo", {}).desc(), "维护中");
    EXPECT_EQ(client.call("morve.app.api.getmainlogo", {}).status(), "SUCCESS");

    EXPECT_EQ(program.stopWith(GetParam()), 0);
    EXPECT_EQ(program.readLine(5000), "zitong-sandbox: stopped");
    EXPECT_TRUE(std::filesystem::exists(folder / "data.sqlite"));
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
