/*
 * Looks up robot accounts in a map keyed by lower-cased name, filled from the kit's robot list. It
 * also reads menus out of a message's JSON extension. The extension must hold the key
 * "em_robot_message" and an object "msgtype" with a "choice" menu, and the sender must be a known
 * robot.
 */
#include "chat/RobotManager.h"

#include "platform/foundation/Text.h"
#include "platform/kits/im/ImClient.h"

#include <algorithm>

namespace zt {

namespace {

const nlohmann::json* menuOf(const kits::ImMessage& message) {
    if (!message.ext || !message.ext->is_object()) return nullptr;
    const auto& ext = *message.ext;
    // Only the key's presence counts; its value is not read.
    if (!ext.contains("em_robot_message")) return nullptr;
    const auto type = ext.find("msgtype");
    if (type == ext.end() || !type->is_object()) return nullptr;
    const auto choice = type->find("choice");
    if (choice == type->end()) return nullptr;
    // The pointer points into the message's extension and is good only as long as the message is.
    return &*choice;
}

std::optional<std::string> titleOf(const nlohmann::json& menu) {
    if (!menu.is_object()) return std::nullopt;
    const auto title = menu.find("title");
    if (title == menu.end() || !title->is_string()) return std::nullopt;
    return title->get<std::string>();
}

std::string textForm(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Non-string entries become compact JSON, with invalid UTF-8 replaced instead of throwing: 3
    // becomes "3", and {"id":1} stays {"id":1}.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::string> entriesOf(const nlohmann::json& menu) {
    std::vector<std::string> entries;
    if (!menu.is_object()) return entries;
    const auto list = menu.find("list");
    if (list != menu.end() && list->is_array())
        for (const auto& entry : *list) entries.push_back(textForm(entry));
    return entries;
}

}  // namespace

RobotManager& RobotManager::sharedInstance() {
    static RobotManager instance;
    return instance;
}

bool RobotManager::isRobotWithUsername(const std::string& username) {
    // An empty kit list leaves the registry empty, so the kit is asked again on the next call.
    if (robotSource.empty()) addRobotsToMemory(kits::ImClient::shared()->robotList());
    return robotSource.contains(fnd::Text::toLower(username));
}

std::string RobotManager::getRobotNickWithUsername(const std::string& username) const {
    const auto it = robotSource.find(fnd::Text::toLower(username));
    // An unknown name comes back as given, in its own case.
    return it == robotSource.end() ? username : it->second.nickname;
}

void RobotManager::addRobotsToMemory(const std::optional<std::vector<kits::ImRobot>>& robots) {
    if (!robots || robots->empty()) return;
    // Cleared only after the check above, so an absent or empty list keeps the old registry; names
    // that are equal but for case keep the last robot.
    robotSource.clear();
    for (const auto& robot : *robots)
        if (!robot.username.empty()) robotSource[fnd::Text::toLower(robot.username)] = robot;
}

bool RobotManager::isRobotMenuMessage(const kits::ImMessage& message) {
    return menuOf(message) != nullptr && isKnownRobot(message.from);
}

bool RobotManager::isKnownRobot(const std::string& username) const {
    const auto lower = fnd::Text::toLower(username);
    if (robotSource.contains(lower)) return true;
    // Read from the kit as it stands, leaving the registry as it is: rows are built with this, and
    // the names they show come from the registry only once something filled it.
    const auto robots = kits::ImClient::shared()->robotList();
    return std::any_of(robots.begin(), robots.end(),
                       [&](const kits::ImRobot& robot) { return fnd::Text::toLower(robot.username) == lower; });
}

std::optional<std::string> RobotManager::getRobotMenuMessageDigest(const kits::ImMessage& message) {
    // Returning "" for a non-menu and nothing for an untitled menu lets callers tell the two
    // apart; past this check the menu pointer is not null.
    if (!isRobotMenuMessage(message)) return std::string();
    return titleOf(*menuOf(message));
}

std::optional<std::string> RobotManager::getRobotMenuMessageContent(const kits::ImMessage& message) {
    if (!isRobotMenuMessage(message)) return std::string();
    const auto& menu = *menuOf(message);
    auto content = titleOf(menu);
    if (!content) return std::nullopt;
    // Title "Pick" with entries A and B gives "Pick\nA\nB".
    for (const auto& entry : entriesOf(menu)) *content += "\n" + entry;
    return content;
}

std::vector<std::string> RobotManager::getRobotMenuMessageEntries(const kits::ImMessage& message) {
    if (!isRobotMenuMessage(message)) return {};
    return entriesOf(*menuOf(message));
}

}  // namespace zt
