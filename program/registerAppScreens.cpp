/*
 * Calls each folder's route registration in a fixed order, from the guide and sign-in screens to
 * chat, so every route is filled by the time screens are made.
 */
#include "program/registerAppScreens.h"

#include "account/AccountRoutes.h"
#include "chat/ChatRoutes.h"
#include "community/CommunityRoutes.h"
#include "friends/FriendsRoutes.h"
#include "guide/GuideRoutes.h"
#include "projects/ProjectsRoutes.h"
#include "signin/SigninRoutes.h"
#include "support/SupportRoutes.h"

namespace zt {

void registerAppScreens() {
    registerGuideRoutes();
    registerSigninRoutes();
    registerProjectsRoutes();
    registerSupportRoutes();
    registerAccountRoutes();
    registerFriendsRoutes();
    registerCommunityRoutes();
    registerChatRoutes();
}

}  // namespace zt
