#pragma once
// The registry of the kit's robot accounts (automatic accounts that answer with menus), and the
// reader of robot menu messages. Names are compared in lower case. A menu is read only from a robot
// account (one the registry or the kit's robots list holds): a menu in a message of any other sender
// is plain text. Reading a menu never fills the registry. Main thread.

#include "platform/kits/im/ImMessage.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class RobotManager {
public:
    static RobotManager& sharedInstance();

    // Fills the registry from the kit's robots list first when it is empty.
    bool isRobotWithUsername(const std::string& username);
    // The robot's nick name, or the name itself; does not fill the registry.
    std::string getRobotNickWithUsername(const std::string& username) const;
    // A present, non-empty list replaces the registry; an entry without an account name is skipped.
    void addRobotsToMemory(const std::optional<std::vector<kits::ImRobot>>& robots);

    bool isRobotMenuMessage(const kits::ImMessage& message);
    // The menu's title; nothing for a menu without one; "" for a message that is no menu.
    std::optional<std::string> getRobotMenuMessageDigest(const kits::ImMessage& message);
    // The title and each entry on a line of its own; nothing for a menu without a title; "" for a
    // message that is no menu.
    std::optional<std::string> getRobotMenuMessageContent(const kits::ImMessage& message);
    // The menu's entries in their text form, in order; empty for a message that is no menu.
    std::vector<std::string> getRobotMenuMessageEntries(const kits::ImMessage& message);

    // Lower-case account name -> robot.
    std::map<std::string, kits::ImRobot> robotSource;

private:
    // The account is the registry's or the kit's robot; the registry is left as it is.
    bool isKnownRobot(const std::string& username) const;
};

}  // namespace zt
