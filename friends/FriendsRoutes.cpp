/*
 * Registers a factory for each friends screen. Every call to a factory builds a new screen. The
 * share route also hands the chosen project to its screen before returning it.
 */
#include "friends/FriendsRoutes.h"

#include "app/Routes.h"
#include "friends/FriendViewController.h"
#include "friends/invite/ShareViewController.h"
#include "friends/list/MyFriendViewController.h"

#include <memory>

namespace zt {

void registerFriendsRoutes() {
    routes::FriendViewController.set([] { return std::make_shared<FriendViewController>(); });
    routes::MyFriendViewController.set([] { return std::make_shared<MyFriendViewController>(); });
    routes::ShareViewController.set([](const CrowdDetailInfoModel& project) {
        auto screen = std::make_shared<ShareViewController>();
        screen->setCrowdInfomodel(project);
        return screen;
    });
}

}  // namespace zt
