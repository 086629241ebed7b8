#pragma once
// Fills every route (app/Routes.h) through each folder's registration. The program calls it once
// before the launch; the driver, the screen fixture and the screenshot program call it too.

namespace zt {

void registerAppScreens();

}  // namespace zt
