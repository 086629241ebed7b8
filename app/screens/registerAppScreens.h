#pragma once
// Registers the makers of the screens that the core creates (see app/AppScreens.h). The program
// calls it once before the launch; tests and the screenshot program call it too.

namespace zt {

void registerAppScreens();

}  // namespace zt
