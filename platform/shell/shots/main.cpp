// zitong-shots <out-dir> [name...]: writes <out-dir>/<name>.png for every shot (or the named ones).
#include "platform/foundation/Log.h"
#include "platform/shell/shots/Shots.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

int main(int argc, char** argv) {
    // An option such as --help is not a folder to fill with pictures.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: zitong-shots <out-dir> [shot-name...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Every argument after the folder is a shot name, and a repeated name counts once. notFound
    // starts as a copy of these names and loses each one that matches a registered shot, so
    // whatever remains is reported after the loop.
    const std::set<std::string> wanted(argv + 2, argv + argc);
    std::set<std::string> notFound = wanted;

    int written = 0;
    int failed = 0;
    for (const auto& shot : shell::shots::all()) {
        // An empty wanted set means every shot is written.
        if (!wanted.empty() && !wanted.contains(shot.name)) continue;
        notFound.erase(shot.name);
        const std::string path = (out / (shot.name + ".png")).string();
        bool ok = false;
        {
            shell::Headless headless(shot.profile);
            headless.installManualClock();
            // held keeps whatever the build answered alive until writePNG has run.
            auto held = shot.build(headless);
            headless.runUntilIdle();
            ok = headless.writePNG(path);
        }
        if (ok) {
            std::printf("%s\n", path.c_str());
            ++written;
        } else {
            fnd::log("zitong-shots: cannot write {}", path);
            ++failed;
        }
    }
    for (const auto& name : notFound) {
        fnd::log("zitong-shots: no shot named \"{}\"", name);
        ++failed;
    }
    // Exits 0 only when nothing failed and at least one picture was written. Naming only unknown
    // shots gives written 0 and failed above 0, so the exit code is 1.
    return failed == 0 && written > 0 ? 0 : 1;
}
