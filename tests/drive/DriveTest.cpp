// The headless driver runs the real program against a sandbox gateway from a script: the script
// under tests/drive logs in from the login screen and dumps the tab bar; the README's chat recipe,
// as written there, lets two drivers chat through the sandbox's relay. Each run has a home folder
// of the test's own.
#include "sandbox/Gateway.h"

#include <gtest/gtest.h>

#include "BuildPaths.h"
#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The process's own environment, copied into the driver's below, minus the variables that are
// replaced.
extern char** environ;

namespace {

// The same key and business id are given to the sandbox and written into the driver's settings, so
// the two agree.
constexpr const char* kKey = "drive-test-signing-key";
constexpr const char* kBusinessId = "bus_1000000000000000042";

struct DriveRun {
    // Stays -1 when the driver could not be started or did not exit normally.
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place in the string's buffer, so afterwards pattern names
        // the created folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "zitong-drive-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;

        sandbox::Options options;
        // The gateway and relay are configured with port 0, and the ports they listen on are read
        // back from port() after start() for the settings.
        options.gatewayPort = 0;
        options.invitePagePort = -1;
        options.relayPort = 0;
        options.signingKey = kKey;
        options.businessId = kBusinessId;
        gateway = std::make_unique<sandbox::Gateway>(options);
        ASSERT_TRUE(gateway->start());

        // Points the driver at the sandbox on the loopback address, with the live ports.
        nlohmann::json settings{{"gatewayHost", "127.0.0.1"},
                                {"gatewayPort", gateway->port()},
                                {"relayPort", gateway->relay()->port()},
                                {"signingKey", kKey},
                                {"businessId", kBusinessId}};
        std::ofstream(folder / "settings.json") << settings.dump();
    }

    void TearDown() override {
        // The gateway goes first. remove_all reports through the error code, so a folder that
        // cannot be removed does not throw.
        gateway.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Runs the driver with the script on its standard input and the settings above, in the home
    // folder given (the test's own by default), which is also where it runs.
    DriveRun drive(const std::filesystem::path& script, std::filesystem::path home = {}) {
        // Runs share the default home, so a later run finds what an earlier one left, which the
        // row test relies on; the chat test gives each user a home of its own.
        if (home.empty()) home = folder / "home";
        std::filesystem::create_directories(home);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // The driver runs inside its home, so files it writes by relative name, such as the chat
        // screenshots, land there.
        posix_spawn_file_actions_addchdir_np(&files, home.c_str());
        posix_spawn_file_actions_addopen(&files, 0, script.c_str(), O_RDONLY, 0);
        const std::string out = (folder / "out.txt").string();
        const std::string err = (folder / "err.txt").string();
        // Output files are truncated on every run and shared by all runs, so each is read back
        // before the next drive() call overwrites it.
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view entry(*e);
            // HOME and every XDG_ variable are dropped and HOME is set anew, so the driver's home
            // is the test's folder.
            if (entry.starts_with("HOME=") || entry.starts_with("XDG_")) continue;
            env.emplace_back(entry);
        }
        env.push_back("HOME=" + home.string());
        env.push_back("ZITONG_CONFIG=" + (folder / "settings.json").string());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = buildpaths::driveProgram();
        char* argv[] = {program.data(), nullptr};

        DriveRun run;
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&files);
        // If spawning failed, the run comes back with status -1 and empty output.
        if (spawned != 0) return run;
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal also gives -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readFile(out);
        run.err = readFile(err);
        return run;
    }

    std::filesystem::path folder;
    std::unique_ptr<sandbox::Gateway> gateway;
};

TEST_F(DriveTest, TheLoginScriptLogsInAndDumpsTheTabBar) {
    const DriveRun run = drive(std::string(buildpaths::sourceDir()) + "/tests/drive/login.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> texts;
    std::istringstream lines(run.out);
    // Every output line must be a JSON object with a class and a four-element frame; parsing with
    // exceptions off yields a discarded value that fails is_object().
    for (std::string line; std::getline(lines, line);) {
        const auto view = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(view.is_object()) << line;
        ASSERT_TRUE(view.contains("class") && view["frame"].size() == 4) << line;
        if (view.contains("text")) texts.push_back(view["text"]);
    }
    for (const char* tab : {"紫桐", "我的众筹", "亲友助力", "我的"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), tab), texts.end()) << tab;
    }
    // No view shows the login button's text, so the login screen is gone.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "登录"), texts.end());

    // It logged in through the gateway, and nothing it printed holds the password.
    bool loggedIn = false;
    // Success means the gateway recorded a login call whose outcome was SUCCESS.
    for (const auto& r : gateway->received()) loggedIn |= r.what == "morve.app.api.login" && r.outcome == "SUCCESS";
    EXPECT_TRUE(loggedIn);
    // The password typed by the login script must appear in neither output.
    EXPECT_EQ(run.out.find("zitong2026"), std::string::npos);
    EXPECT_EQ(run.err.find("zitong2026"), std::string::npos);
}

TEST_F(DriveTest, DeleteKeyAndATapWithinARow) {
    // The login script, with a slip of the finger taken back by the delete key, then a row of the
    // "我的" tab tapped by its text within that row.
    std::ifstream login(std::string(buildpaths::sourceDir()) + "/tests/drive/login.jsonl");
    // Rewrites login.jsonl: the dump line is dropped, and the phone-number entry becomes
    // 13800000002, one delete, then 1, which leaves 13800000001 again.
    std::string script, line;
    while (std::getline(login, line)) {
        if (line == R"({"dump": true})") continue;
        if (line == R"({"type": "13800000001"})")
            line = "{\"type\": \"13800000002\"}\n{\"delete\": 1}\n{\"type\": \"1\"}";
        script += line + "\n";
    }
    script += "{\"tap\": \"我的\"}\n{\"advance\": 1}\n";
    // The tap looks for 我的账户 only within the row showing the row text; waiting for 提现 confirms the
    // tap took effect.
    script += "{\"tap\": \"我的账户\", \"row\": \"我的账户\"}\n{\"wait\": \"提现\", \"timeout\": 10}\n";
    std::ofstream(folder / "script.jsonl") << script;
    const DriveRun run = drive(folder / "script.jsonl");
    EXPECT_EQ(run.status, 0) << run.err;

    // A text that the row does not show is not looked for in other rows (a later start: logged in).
    std::ofstream(folder / "row.jsonl") << "{\"wait\": \"我的众筹\", \"timeout\": 20}\n{\"tap\": \"我的\"}\n"
                                           "{\"advance\": 1}\n{\"tap\": \"我的账户\", \"row\": \"修改密码\"}\n";
    const DriveRun outside = drive(folder / "row.jsonl");
    EXPECT_EQ(outside.status, 1);
    EXPECT_NE(outside.err.find("line 4: the row showing \"修改密码\" shows no \"我的账户\""), std::string::npos)
        << outside.err;
}

TEST_F(DriveTest, OlderScreensThatNoScreenOpensArePresentedByTheirRoutes) {
    // Each present step opens a screen by its route name, and the wait after it checks for a text
    // that screen shows.
    std::ofstream(folder / "older.jsonl") << "{\"present\": \"MyAccountViewController\"}\n"
                                             "{\"wait\": \"收益计算器\", \"timeout\": 10}\n"
                                             "{\"present\": \"AboutViewController\"}\n"
                                             "{\"wait\": \"客服电话\", \"timeout\": 10}\n"
                                             "{\"present\": \"beganCroController\"}\n"
                                             "{\"wait\": \"北京国贸·紫桐服务式公寓\", \"timeout\": 10}\n"
                                             "{\"present\": \"UserCenterController\"}\n"
                                             "{\"wait\": \"修改资料 >\", \"timeout\": 10}\n"
                                             "{\"present\": \"ChangeViewController\"}\n"
                                             "{\"wait\": \"修改用户信息\", \"timeout\": 10}\n";
    const DriveRun run = drive(folder / "older.jsonl");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(DriveTest, TheChatLoginStepLogsTheKitInToTheRelay) {
    struct Case {
        const char* script;
        int status;
        const char* says;
    };
    // An empty expected message always matches, so the right password is checked by status alone;
    // the other two must fail with status 1 and say why.
    const Case cases[] = {
        {"{\"chatLogin\": [\"13800000001\", \"zitong2026\"]}\n", 0, ""},
        {"{\"chatLogin\": [\"13800000001\", \"wrong\"]}\n", 1, "line 1: the messaging relay at http://127.0.0.1:"},
        {"{\"chatLogin\": \"13800000001\"}\n", 1, "line 1: \"chatLogin\" wants [username, password]"},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "script.jsonl") << c.script;
        const DriveRun run = drive(folder / "script.jsonl");
        EXPECT_EQ(run.status, c.status) << c.script << " said: " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.script << " said: " << run.err;
    }
}

// The script blocks (lines indented by four spaces) of the README's section on the chat, in order.
std::vector<std::string> readmeChatScripts() {
    std::istringstream readme(readFile(std::string(buildpaths::sourceDir()) + "/README.md"));
    std::vector<std::string> scripts;
    bool inSection = false;
    bool inBlock = false;
    for (std::string line; std::getline(readme, line);) {
        // The section opens at the first line starting with this sentence and stays open.
        inSection = inSection || line.starts_with("To try the chat headless");
        if (!inSection) continue;
        // Lines indented by four spaces and starting with a brace are script lines; consecutive
        // ones form one script, and any other line ends it.
        if (line.starts_with("    {")) {
            if (!inBlock) scripts.emplace_back();
            scripts.back() += line.substr(4) + "\n";
            inBlock = true;
        } else {
            inBlock = false;
        }
        // A line starting with `HOME= ends the search.
        if (line.starts_with("`HOME=")) break;
    }
    return scripts;
}

std::vector<std::string> dumpedTexts(const std::string& out) {
    std::vector<std::string> texts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Unlike the login test, lines that are not JSON objects or carry no text are skipped.
        const auto view = nlohmann::json::parse(line, nullptr, false);
        if (view.is_object() && view.contains("text")) texts.push_back(view["text"]);
    }
    return texts;
}

TEST_F(DriveTest, TheReadmesChatRecipeLetsTwoDriversChatAndReadsTheMessageInADump) {
    const auto scripts = readmeChatScripts();
    // The recipe must have exactly two blocks, one per user.
    ASSERT_EQ(scripts.size(), 2u);
    struct Side {
        const char* user;
        std::string script;
    };
    // Each script as written, ending with a dump of where it ends.
    const std::string dump = "{\"dump\": true}\n";
    // A dump step is appended only when the block does not already end with one.
    const auto dumped = [&](const std::string& script) { return script.ends_with(dump) ? script : script + dump; };
    // Ann runs first and then Bob, each in a home of its own under the folder; texts is left
    // holding Bob's dump for the time checks below.
    const Side sides[] = {{"ann", dumped(scripts[0])}, {"bob", dumped(scripts[1])}};
    std::vector<std::string> texts;
    for (const auto& side : sides) {
        std::ofstream(folder / (std::string(side.user) + ".jsonl")) << side.script;
        const DriveRun run = drive(folder / (std::string(side.user) + ".jsonl"), folder / side.user);
        ASSERT_EQ(run.status, 0) << side.user << " said: " << run.err;
        texts = dumpedTexts(run.out);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "你好，明天见"), texts.end()) << side.user;
    }
    // The screenshots the scripts take land in each user's home, the folder that driver ran in.
    EXPECT_TRUE(std::filesystem::exists(folder / "ann" / "ann.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "bob" / "bob-chat.png"));

    // Bob's chat dates the message by the same clock as the relay did: a time of today or
    // yesterday, not a full date months away.
    const std::regex timeRow(R"(^(\S+ )*\d{1,2}:\d{2}$)");
    const std::regex fullDate(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}$)");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return std::regex_match(t, timeRow); }));
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return std::regex_match(t, fullDate); }));
}

TEST_F(DriveTest, AStepThatCannotBeDoneEndsTheRunAndSaysWhich) {
    struct Case {
        const char* script;
        const char* says;
    };
    // Each case must end the run with status 1 and a message naming the failing script line. The
    // ranges checked are 1 to 1000 for delete, and 0 to 3600 seconds for advance, timeout and drag
    // seconds; any point must lie inside the 375 x 667 window.
    const Case cases[] = {
        {"{\"advance\": 1}\n{\"tap\": \"没有这个按钮\"}\n", "line 2: nothing visible shows \"没有这个按钮\""},
        {"{\"wait\": \"没有这段文字\", \"timeout\": 0.2}\n", "line 1: \"没有这段文字\" did not appear"},
        {"{\"tap\": \n", "line 1: not a JSON object"},
        {"{\"jump\": true}\n", "line 1: unknown step"},
        {"{\"type\": \"123\"}\n", "line 1: no text field has the focus"},
        {"{\"delete\": 1}\n", "line 1: no text field has the focus"},
        {"{\"delete\": 0}\n", "line 1: \"delete\" wants a count from 1 to 1000"},
        {"{\"tap\": \"登录\", \"row\": \"没有这一行\"}\n", "line 1: no visible row shows \"没有这一行\""},
        // Times beyond an hour would run for minutes (a one-second timer firing a billion times).
        {"{\"advance\": 1e9}\n", "line 1: \"advance\" wants seconds from 0 to 3600"},
        {"{\"advance\": -1}\n", "line 1: \"advance\" wants seconds from 0 to 3600"},
        {"{\"advance\": 1}\n{\"wait\": \"紫桐\", \"timeout\": 86400}\n",
         "line 2: \"timeout\" wants seconds from 0 to 3600"},
        {"{\"drag\": [[10, 10], [20, 20]], \"seconds\": 7200}\n", "line 1: \"seconds\" wants seconds from 0 to 3600"},
        // A point outside the window reaches no view: refused rather than passed over.
        {"{\"tap\": [375.5, 10]}\n", "line 1: the point [375.5, 10] is outside the window (375 x 667)"},
        {"{\"drag\": [[10, 10], [10, -5]]}\n", "line 1: the point [10, -5] is outside the window (375 x 667)"},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "script.jsonl") << c.script;
        const DriveRun run = drive(folder / "script.jsonl");
        EXPECT_EQ(run.status, 1) << c.script;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.script << " said: " << run.err;
    }
}

}  // namespace
