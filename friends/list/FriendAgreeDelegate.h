#pragma once
// How a row of the friend requests reports its buttons: agree ("同意") and refuse ("拒绝" or
// "忽略"), with the request the row shows.

#include "net/FriendModel.h"

namespace zt {

class FriendAgreeDelegate {
public:
    virtual ~FriendAgreeDelegate() = default;
    virtual void agreeFriend(const FriendModel&) {}
    virtual void disagreeFriend(const FriendModel&) {}
};

}  // namespace zt
