/*
 * Keeps a process-wide map from interface-file names to builder functions. load() runs the named
 * builder and passes its result on only when a root view came out of it.
 */
#include "platform/ui/InterfaceFiles.h"

#include "platform/foundation/Log.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

std::map<std::string, InterfaceFiles::Builder>& builders() {
    static std::map<std::string, InterfaceFiles::Builder> registry;
    return registry;
}

}  // namespace

void InterfaceFiles::registerBuilder(const std::string& name, Builder builder) {
    if (builder) {
        // Assignment replaces any builder already registered under the name.
        builders()[name] = std::move(builder);
    } else {
        // An empty builder unregisters the name instead.
        builders().erase(name);
    }
}

bool InterfaceFiles::has(const std::string& name) { return builders().count(name) != 0; }

std::optional<InterfaceFile> InterfaceFiles::load(const std::string& name) {
    auto it = builders().find(name);
    if (it == builders().end()) {
        fnd::log("ui: no interface file named \"{}\"", name);
        return std::nullopt;
    }
    // Copied, so a builder that re-registers its own name does not destroy the function it is
    // running from.
    auto builder = it->second;  // a builder may register others while it runs
    InterfaceFile file = builder();
    if (!file.view) {
        fnd::log("ui: the interface file \"{}\" made no view", name);
        return std::nullopt;
    }
    return file;
}

}  // namespace ui
