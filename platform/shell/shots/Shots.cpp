/*
 * Keeps one process-wide list of screenshot builders, which registration calls append to, and
 * hands out a copy sorted by name. add wraps a builder that answers nothing, so that every
 * registered shot answers a holder and callers of all() can treat them alike.
 */
#include "platform/shell/shots/Shots.h"

#include <algorithm>

namespace shell::shots {
namespace {

std::vector<Shot>& registry() {
    // A function-local static, so registrations made from other files' namespace-scope
    // initialisers find the list already constructed, whatever order static initialisation runs
    // in.
    static std::vector<Shot> shots;
    return shots;
}

}  // namespace

bool add(std::string name, std::function<void(Headless&)> build, ui::DeviceProfile profile) {
    return addHolding(
        std::move(name),
        [build = std::move(build)](Headless& h) {
            build(h);
            return std::shared_ptr<void>();
        },
        profile);
}

bool addHolding(std::string name, std::function<std::shared_ptr<void>(Headless&)> build, ui::DeviceProfile profile) {
    registry().push_back({std::move(name), std::move(build), profile});
    return true;
}

std::vector<Shot> all() {
    auto shots = registry();
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.name < b.name; });
    return shots;
}

}  // namespace shell::shots
