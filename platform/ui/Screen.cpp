/*
 * Maps the process's one shared screen, created on first use of main(), from its device profile to
 * a size in points and a pixel scale. It also turns a profile name such as "375x667" back into a
 * profile.
 */
#include "platform/ui/Screen.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

gfx::Size Screen::size() const {
    switch (profile_) {
        case DeviceProfile::phone320x480:
            return {320, 480};
        case DeviceProfile::phone320x568:
            return {320, 568};
        case DeviceProfile::phone375x667:
            return {375, 667};
        case DeviceProfile::phone414x736:
            return {414, 736};
    }
    // Reached only for a value outside the four enumerators, which the switch otherwise all return
    // for; it falls back to the default 375x667 size.
    return {375, 667};
}

double Screen::scale() const { return profile_ == DeviceProfile::phone414x736 ? 3.0 : 2.0; }

std::optional<DeviceProfile> Screen::profileNamed(std::string_view name) {
    if (name == "320x480") return DeviceProfile::phone320x480;
    if (name == "320x568") return DeviceProfile::phone320x568;
    if (name == "375x667") return DeviceProfile::phone375x667;
    if (name == "414x736") return DeviceProfile::phone414x736;
    return std::nullopt;
}

}  // namespace ui
