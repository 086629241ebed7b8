#pragma once
// How a search result row asks for a friend request: with the record the row shows.

#include "net/FriendModel.h"

namespace zt {

class addFriendDelegate {
public:
    virtual ~addFriendDelegate() = default;
    virtual void addFriendWithMode(const FriendModel&) {}
};

}  // namespace zt
