// Which folder may include which: the platform layer never knows the system's code and its own
// layers point one way (foundation < gfx < ui; kits below ui), the gateway protocol needs no
// drawing, the sandbox needs no screens, and a screen reaches another folder's screens only
// through the routes of the core, never by including them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Rule {
    std::string folder;                // files under this folder (the longest matching rule wins)
    std::vector<std::string> mayUse;   // folders whose headers they may include
};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kPlatform = {"platform/foundation/", "platform/gfx/", "platform/ui/",
                                            "platform/kits/", "platform/kitviews/"};
// What every folder of the system may use: the platform, the protocol, the shared pieces, the core.
const std::vector<std::string> kScreenBase = with(kPlatform, {"net/", "common/", "app/"});

const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = {
        {"platform/foundation/", {"platform/foundation/"}},
        {"platform/gfx/", {"platform/foundation/", "platform/gfx/"}},
        {"platform/ui/", {"platform/foundation/", "platform/gfx/", "platform/ui/"}},
        {"platform/kits/", {"platform/foundation/", "platform/gfx/", "platform/kits/"}},
        {"platform/kitviews/", {"platform/foundation/", "platform/gfx/", "platform/ui/", "platform/kits/", "platform/kitviews/"}},
        {"platform/shell/", with(kPlatform, {"platform/shell/"})},
        {"net/", {"platform/foundation/", "platform/kits/", "net/"}},
        // Text measuring and the system version: the helpers of the net folder that need drawing.
        {"net/ToolOperationUi", with(kPlatform, {"net/"})},
        {"common/", with(kPlatform, {"net/", "common/"})},
        {"app/", with(kPlatform, {"net/", "common/", "app/"})},
        // The registration of every route, the program and the shots name every folder's screens.
        {"app/screens/", {}},
        {"app/program/", {}},
        {"signin/", with(kScreenBase, {"signin/"})},
        // The login request and the stored credentials sit below the screens.
        {"signin/core/", {"platform/foundation/", "platform/kits/", "net/", "app/", "signin/core/"}},
        {"projects/", with(kScreenBase, {"projects/"})},
        {"support/", with(kScreenBase, {"support/"})},
        {"account/", with(kScreenBase, {"account/", "signin/core/"})},
        {"friends/", with(kScreenBase, {"friends/"})},
        {"chat/", with(kScreenBase, {"chat/"})},
        {"community/", with(kScreenBase, {"community/"})},
        {"sandbox/", {"platform/foundation/", "net/", "sandbox/"}},
    };
    return table;
}

// Folders whose files may include anything of the tree.
bool unrestricted(const std::string& path) {
    static const std::regex anything("^(app/screens|app/program|[a-z]+/shots|platform/shell/shots)/");
    return std::regex_search(path, anything);
}

const Rule* ruleFor(const std::string& path) {
    const Rule* best = nullptr;
    for (const auto& rule : rules()) {
        if (path.rfind(rule.folder, 0) == 0 && (!best || rule.folder.size() > best->folder.size())) best = &rule;
    }
    return best;
}

// Only includes of the tree's own folders count; system and library headers are not ours to judge.
bool isOwnHeader(const std::string& header) {
    static const std::vector<std::string> roots = {"platform/", "net/", "common/", "app/", "signin/", "projects/",
                                                   "support/", "account/", "friends/", "chat/", "community/",
                                                   "sandbox/", "fixture/", "tests/"};
    return std::any_of(roots.begin(), roots.end(), [&](const std::string& r) { return header.rfind(r, 0) == 0; });
}

struct Violation {
    std::string file;
    int line;
    std::string header;
};

std::vector<Violation> violationsIn(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string path = fs::relative(entry.path(), root).generic_string();
        if (path.rfind("build", 0) == 0 || path.rfind("tests/", 0) == 0 || path.rfind("bench/", 0) == 0 ||
            path.rfind("fixture/", 0) == 0 || path.rfind("assets/", 0) == 0 || unrestricted(path)) {
            continue;
        }
        const Rule* rule = ruleFor(path);
        if (!rule || rule->mayUse.empty()) continue;
        std::ifstream in(entry.path());
        std::string text;
        int lineNumber = 0;
        while (std::getline(in, text)) {
            ++lineNumber;
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            const std::string header = m[1];
            if (!isOwnHeader(header)) continue;
            const bool allowed = std::any_of(rule->mayUse.begin(), rule->mayUse.end(),
                                             [&](const std::string& f) { return header.rfind(f, 0) == 0; });
            if (!allowed) found.push_back({path, lineNumber, header});
        }
    }
    std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return found;
}

TEST(LayersTest, NoFolderIncludesAHeaderOfALayerItMayNotUse) {
    const auto found = violationsIn(ZITONG_SOURCE_DIR);
    std::string report;
    for (const auto& v : found) report += "  " + v.file + ":" + std::to_string(v.line) + " includes " + v.header + "\n";
    EXPECT_TRUE(found.empty()) << "includes across the layers:\n" << report;
}

TEST(LayersTest, ABadIncludeIsFound) {
    const fs::path root = fs::temp_directory_path() / ("zitong-layers-" + std::to_string(::getpid()));
    fs::create_directories(root / "platform/foundation");
    fs::create_directories(root / "projects");
    fs::create_directories(root / "app/screens");
    std::ofstream(root / "platform/foundation/Bad.cpp") << "#include \"platform/ui/View.h\"\n#include <vector>\n";
    std::ofstream(root / "projects/Peek.cpp") << "#include \"app/Routes.h\"\n\n#include \"account/MyViewController.h\"\n";
    std::ofstream(root / "app/screens/All.cpp") << "#include \"account/MyViewController.h\"\n";
    const auto found = violationsIn(root);
    fs::remove_all(root);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, "platform/foundation/Bad.cpp");
    EXPECT_EQ(found[0].header, "platform/ui/View.h");
    EXPECT_EQ(found[1].file, "projects/Peek.cpp");
    EXPECT_EQ(found[1].line, 3);
}

}  // namespace
