// Which folder may include which: the platform layer never knows the system's code and its own
// layers point one way (foundation < gfx < ui; kits below ui), the gateway protocol needs no
// drawing, the sandbox needs no screens, a screen reaches another folder's screens only through
// the routes of the core, never by including them, and only the program (its wiring, galleries and
// screen fixture), the tests and the benchmarks know every screen.
#include <gtest/gtest.h>

#include "BuildPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Rule {
    std::string folder;                // files under this folder (the longest matching rule wins)
    std::vector<std::string> mayUse;   // folders whose headers they may include
    bool anything = false;             // the wiring and the tools: they may include anything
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
        {"guide/", with(kScreenBase, {"guide/"})},
        {"signin/", with(kScreenBase, {"signin/"})},
        {"projects/", with(kScreenBase, {"projects/"})},
        {"support/", with(kScreenBase, {"support/"})},
        {"account/", with(kScreenBase, {"account/"})},
        {"friends/", with(kScreenBase, {"friends/"})},
        {"chat/", with(kScreenBase, {"chat/"})},
        {"community/", with(kScreenBase, {"community/"})},
        // The sandbox checks what the payment kit signs with the kit's own rule.
        {"sandbox/", {"platform/foundation/", "platform/kits/PaymentKit.h", "net/", "sandbox/"}},
        // The registration of every route, the program, its tools, the galleries of shots and the
        // screen fixture name every folder's screens; the tests, the benchmarks and the picture
        // makers build on all of it.
        {"program/", {}, true},
        {"tests/", {}, true},
        {"bench/", {}, true},
        {"assets/tools/", {}, true},
        // The file the precompiled headers are compiled with includes nothing of ours.
        {"cmake/", {}},
    };
    return table;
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
    static const std::vector<std::string> roots = {"platform/", "net/", "common/", "app/", "guide/", "signin/",
                                                   "projects/", "support/", "account/", "friends/", "chat/",
                                                   "community/", "sandbox/", "program/", "tests/",
                                                   "bench/"};
    return std::any_of(roots.begin(), roots.end(), [&](const std::string& r) { return header.rfind(r, 0) == 0; });
}

struct Violation {
    std::string file;
    int line;
    std::string header;
};

// The tree's source files, as paths relative to the root; build folders and hidden ones are not the tree.
std::vector<std::string> sourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name.rfind('.', 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        const auto ext = it->path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Scan {
    std::vector<Violation> violations;
    // Each rule's allowances that some include of a file under it uses.
    std::set<std::pair<const Rule*, std::string>> used;
};

Scan scan(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    Scan result;
    std::vector<Violation>& found = result.violations;
    for (const std::string& path : sourceFiles(root)) {
        const Rule* rule = ruleFor(path);
        if (!rule) {
            // A new folder needs a rule before its files build on anything.
            found.push_back({path, 0, "(no rule covers this folder)"});
            continue;
        }
        if (rule->anything) continue;
        std::ifstream in(root / path);
        std::string text;
        int lineNumber = 0;
        while (std::getline(in, text)) {
            ++lineNumber;
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            const std::string header = m[1];
            if (!isOwnHeader(header)) continue;
            const auto allowance = std::find_if(rule->mayUse.begin(), rule->mayUse.end(),
                                                [&](const std::string& f) { return header.rfind(f, 0) == 0; });
            if (allowance == rule->mayUse.end()) {
                found.push_back({path, lineNumber, header});
            } else {
                result.used.insert({rule, *allowance});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return result;
}

std::vector<Violation> violationsIn(const fs::path& root) { return scan(root).violations; }

// What a rule allows beyond the shared sets (the platform, the protocol, the shared pieces, the
// core) that no include under it uses: a leftover that would let a folder reach sideways unseen.
std::vector<std::string> unusedAllowancesIn(const fs::path& root) {
    const Scan found = scan(root);
    std::vector<std::string> unused;
    for (const auto& rule : rules()) {
        for (const auto& allowance : rule.mayUse) {
            if (std::find(kScreenBase.begin(), kScreenBase.end(), allowance) != kScreenBase.end()) continue;
            if (!found.used.count({&rule, allowance})) unused.push_back(rule.folder + " may use " + allowance);
        }
    }
    return unused;
}

TEST(LayersTest, NoFolderIncludesAHeaderOfALayerItMayNotUse) {
    const auto found = violationsIn(buildpaths::sourceDir());
    std::string report;
    for (const auto& v : found) {
        report += v.line == 0 ? "  " + v.file + ": no rule covers its folder\n"
                              : "  " + v.file + ":" + std::to_string(v.line) + " includes " + v.header + "\n";
    }
    EXPECT_TRUE(found.empty()) << "includes across the layers:\n" << report;
}

TEST(LayersTest, EveryRuleCoversAFileOfTheTree) {
    const auto files = sourceFiles(buildpaths::sourceDir());
    for (const auto& rule : rules()) {
        const bool covers = std::any_of(files.begin(), files.end(), [&](const std::string& f) {
            return ruleFor(f) == &rule;
        });
        EXPECT_TRUE(covers) << "the rule for " << rule.folder << " covers no file; remove it";
    }
}

TEST(LayersTest, EveryAllowanceBeyondTheSharedSetsIsUsed) {
    std::string report;
    for (const auto& line : unusedAllowancesIn(buildpaths::sourceDir())) report += "  " + line + "\n";
    EXPECT_TRUE(report.empty()) << "allowances no include uses; remove them:\n" << report;
}

// A scratch tree of files and their text, removed at the end of the test.
class ScratchTree {
public:
    explicit ScratchTree(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [path, text] : files) {
            fs::create_directories((root_ / path).parent_path());
            std::ofstream(root_ / path) << text;
        }
    }
    ~ScratchTree() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

private:
    fs::path root_ = fs::temp_directory_path() / ("zitong-layers-" + std::to_string(::getpid()));
};

TEST(LayersTest, ABadIncludeIsFound) {
    const ScratchTree tree({
        {"platform/foundation/Bad.cpp", "#include \"platform/ui/View.h\"\n#include <vector>\n"},
        {"projects/Peek.cpp", "#include \"app/Routes.h\"\n\n#include \"account/MyViewController.h\"\n"},
        // The wiring, its galleries of shots and a build folder may name anything.
        {"program/All.cpp", "#include \"account/MyViewController.h\"\n"},
        {"program/shots/projects/Shots.cpp", "#include \"account/MyViewController.h\"\n"},
        {"build-x/y/Generated.cpp", "#include \"account/MyViewController.h\"\n"},
    });
    const auto found = violationsIn(tree.root());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, "platform/foundation/Bad.cpp");
    EXPECT_EQ(found[0].header, "platform/ui/View.h");
    EXPECT_EQ(found[1].file, "projects/Peek.cpp");
    EXPECT_EQ(found[1].line, 3);
}

TEST(LayersTest, AKitsSubFolderIsHeldToTheKitsRule) {
    const ScratchTree tree({
        {"platform/kits/media/Movie.cpp", "#include \"platform/kits/AudioOutput.h\"\n#include \"platform/ui/View.h\"\n"},
        {"platform/kits/media/Poster.cpp", "#include \"platform/gfx/Picture.h\"\n"},
    });
    const auto found = violationsIn(tree.root());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].header, "platform/ui/View.h");
}

TEST(LayersTest, AFileInAFolderWithoutARuleIsFound) {
    const ScratchTree tree({{"newfolder/Thing.cpp", "#include <vector>\n"}, {"projects/Fine.cpp", "#include <vector>\n"}});
    const auto found = violationsIn(tree.root());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "newfolder/Thing.cpp");
    EXPECT_EQ(found[0].line, 0);
}

TEST(LayersTest, AGalleryOutsideTheProgramIsHeldToItsFolder) {
    const ScratchTree tree({
        {"projects/shots/Shots.cpp", "#include \"account/MyViewController.h\"\n"},
        {"platform/shell/shots/Shot.cpp", "#include \"platform/kitviews/MapView.h\"\n#include \"app/Routes.h\"\n"},
    });
    const auto found = violationsIn(tree.root());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, "platform/shell/shots/Shot.cpp");
    EXPECT_EQ(found[0].header, "app/Routes.h");
    EXPECT_EQ(found[1].file, "projects/shots/Shots.cpp");
}

}  // namespace
