#include "friends/FriendsRoutes.h"

#include "app/Routes.h"
#include "friends/FriendViewController.h"

#include <memory>

namespace zt {

void registerFriendsRoutes() {
    routes::FriendViewController.set([] { return std::make_shared<FriendViewController>(); });
}

}  // namespace zt
