#pragma once
// What the modules around friends (friends' help, invitations) ask of the friends module's data.

#include "sandbox/Database.h"

#include <string>

namespace sandbox {

bool userExists(Database& db, const std::string& userId);
// Whether `friendId` is in the friends list of `userId` (a friendship holds both ways).
bool areFriends(Database& db, const std::string& userId, const std::string& friendId);

}  // namespace sandbox
