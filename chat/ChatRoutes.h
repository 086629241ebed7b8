#pragma once
// Fills the routes (app/Routes.h) of the screens this folder owns; called once at start.

namespace zt {
void registerChatRoutes();
}
