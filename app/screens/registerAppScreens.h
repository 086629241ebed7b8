#pragma once
// Fills every route (app/Routes.h): the guide here, the rest through each folder's registration. The program
// calls it once before the launch; tests and the screenshot program call it too.

namespace zt {

void registerAppScreens();

}  // namespace zt
