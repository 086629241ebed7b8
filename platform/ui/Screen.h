#pragma once
// The device the program pretends to run on: a size in points and a pixel scale, chosen by a
// device profile, and the heights of the system bars.

#include "platform/gfx/Geometry.h"

#include <optional>
#include <string_view>

namespace ui {

enum class DeviceProfile {
    phone320x480,  // scale 2
    phone320x568,  // scale 2
    phone375x667,  // scale 2, the default
    phone414x736,  // scale 3
};

class Screen {
public:
    static constexpr double statusBarHeight = 20;
    static constexpr double navigationBarHeight = 44;
    static constexpr double tabBarHeight = 49;

    // The one screen of the process (main thread only).
    static Screen& main();

    DeviceProfile profile() const { return profile_; }
    // Windows made afterwards take the new size; existing ones keep theirs.
    void setProfile(DeviceProfile profile) { profile_ = profile; }

    gfx::Size size() const;
    gfx::Rect bounds() const { return {{0, 0}, size()}; }
    double scale() const;
    // The screen's size in device pixels.
    gfx::Size pixelSize() const { return {size().width * scale(), size().height * scale()}; }

    // "375x667" and the like; nothing for an unknown name.
    static std::optional<DeviceProfile> profileNamed(std::string_view name);

private:
    DeviceProfile profile_ = DeviceProfile::phone375x667;
};

}  // namespace ui
