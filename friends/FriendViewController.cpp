#include "friends/FriendViewController.h"

namespace zt {

FriendViewController::~FriendViewController() = default;

}  // namespace zt
