/*
 * Keeps the screen makers in a function-local static map, which is created on first use whatever
 * the static initialisation order. setMaker writes the map, make reads it, and clear empties it.
 */
#include "app/AppScreens.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

#include <map>

namespace zt {
namespace {

// Main thread only, like every screen.
std::map<AppScreen, AppScreens::Maker>& makers() {
    static std::map<AppScreen, AppScreens::Maker> registry;
    return registry;
}

}  // namespace

void AppScreens::setMaker(AppScreen screen, Maker maker) {
    if (maker) {
        makers()[screen] = std::move(maker);
    } else {
        makers().erase(screen);
    }
}

bool AppScreens::hasMaker(AppScreen screen) { return makers().contains(screen); }

std::shared_ptr<ui::ViewController> AppScreens::make(AppScreen screen) {
    auto it = makers().find(screen);
    if (it == makers().end()) {
        fnd::log("AppScreens: no maker registered for screen {}", static_cast<int>(screen));
        return nullptr;
    }
    // The maker's result is returned as is, null included; only a missing maker is logged.
    return it->second();
}

void AppScreens::clear() { makers().clear(); }

}  // namespace zt
