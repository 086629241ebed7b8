#pragma once
// The screenshot gallery: each shot builds one screen in a headless window, which is then written
// to <out-dir>/<name>.png. Adding a shot is one function and one registration line beside it:
//
//     void buildLogin(shell::Headless& h) { ... h.setRootView(...); h.tap(...); }
//     [[maybe_unused]] const bool registered = shell::shots::add("login", buildLogin);

#include "platform/shell/Headless.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell::shots {

struct Shot {
    std::string name;
    // What it answers is kept until the picture has been written (the set-up around the screen).
    std::function<std::shared_ptr<void>(Headless&)> build;
    ui::DeviceProfile profile = ui::DeviceProfile::phone375x667;
};

// Registers a shot (usually from a namespace-scope initialiser); answers true.
bool add(std::string name, std::function<void(Headless&)> build,
         ui::DeviceProfile profile = ui::DeviceProfile::phone375x667);
// A shot whose build answers what must live until the picture has been written.
bool addHolding(std::string name, std::function<std::shared_ptr<void>(Headless&)> build,
                ui::DeviceProfile profile = ui::DeviceProfile::phone375x667);
// In the order of their names.
std::vector<Shot> all();

}  // namespace shell::shots
