/*
 * Registers the guide screen's route here, then calls each feature folder's registration in turn.
 */
#include "app/screens/registerAppScreens.h"

#include "account/AccountRoutes.h"
#include "app/Routes.h"
#include "app/screens/yindaoViewController.h"
#include "community/CommunityRoutes.h"
#include "friends/FriendsRoutes.h"
#include "projects/ProjectsRoutes.h"
#include "signin/SigninRoutes.h"
#include "support/SupportRoutes.h"

#include <memory>

namespace zt {

void registerAppScreens() {
    // The factory builds a new guide controller each time the route is made.
    routes::yindaoViewController.set([] { return std::make_shared<yindaoViewController>(); });
    registerSigninRoutes();
    registerProjectsRoutes();
    registerSupportRoutes();
    registerAccountRoutes();
    registerFriendsRoutes();
    registerCommunityRoutes();
}

}  // namespace zt
