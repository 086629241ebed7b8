/*
 * Tests RobotManager against a logged-in kit whose scripted transport supplies the robot registry.
 * It covers which messages count as robot menus, judged by the sender and the shape of the ext,
 * and the digest and text built from a menu. It also covers nickname lookups, which ignore case.
 * menuFrom builds a text message reading "menu" from a given sender, carrying the given ext.
 */
#include "chat/RobotManager.h"

#include "support/LoggedInKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RobotManagerTest : public zt::testing::LoggedInKit {
protected:
    void SetUp() override {
        LoggedInKit::SetUp();
        // robotSource is emptied after the kit's setup, so each test starts with no robots in
        // memory and RobotManager must fill them from the kit when asked.
        robots_.robotSource.clear();
    }
    static kits::ImMessage menuFrom(const std::string& from, nlohmann::json ext) {
        kits::ImMessage m;
        m.from = from;
        m.bodies.push_back(kits::ImClient::textBody("menu"));
        m.ext = std::move(ext);
        return m;
    }
    zt::RobotManager robots_;
};

TEST_F(RobotManagerTest, MenusAreReadOnlyFromRegisteredRobotsAndOnlyWhenWellFormed) {
    transport_->updateRobots({{"HelpBot", "小助手"}});
    // A well-formed menu: it carries the em_robot_message mark and a choice with a title and a
    // list. The list mixes two strings and the number 3, and the content shows the number as the
    // text "3".
    const nlohmann::json menu = {{"em_robot_message", 1},
                                 {"msgtype", {{"choice", {{"title", "请选择"}, {"list", {"查询", "人工", 3}}}}}}};
    struct Case {
        std::string name;
        kits::ImMessage message;
        bool isMenu;
        std::optional<std::string> digest;
        std::optional<std::string> content;
    };
    auto noMark = menu;
    noMark.erase("em_robot_message");
    auto noTitle = menu;
    noTitle["msgtype"]["choice"].erase("title");
    auto titleNotText = menu;
    titleNotText["msgtype"]["choice"]["title"] = 5;
    auto listNotList = menu;
    listNotList["msgtype"]["choice"]["list"] = "x";
    // Senders match the registered "HelpBot" whatever their case. An unregistered sender, a
    // missing mark, a msgtype that is not a dictionary, or a missing choice gives false and empty
    // strings. A marked choice with a missing or non-text title is still a menu but gives nullopt
    // for both. A list that is not an array leaves only the title.
    const std::vector<Case> cases = {
        {"registered", menuFrom("helpbot", menu), true, "请选择", "请选择\n查询\n人工\n3"},
        {"registered, other case", menuFrom("HELPBOT", menu), true, "请选择", "请选择\n查询\n人工\n3"},
        {"unregistered sender", menuFrom("stranger", menu), false, "", ""},
        {"no robot mark", menuFrom("helpbot", noMark), false, "", ""},
        {"msgtype not a dictionary", menuFrom("helpbot", {{"em_robot_message", 1}, {"msgtype", "choice"}}), false, "", ""},
        {"no choice", menuFrom("helpbot", {{"em_robot_message", 1}, {"msgtype", nlohmann::json::object()}}), false, "", ""},
        {"no title", menuFrom("helpbot", noTitle), true, std::nullopt, std::nullopt},
        {"title not text", menuFrom("helpbot", titleNotText), true, std::nullopt, std::nullopt},
        {"list not a list", menuFrom("helpbot", listNotList), true, "请选择", "请选择"},
        {"no extension", menuFrom("helpbot", nullptr), false, "", ""},
    };
    for (auto c : cases) {
        // menuFrom(..., nullptr) builds a json null, so this reset turns the "no extension" case
        // into a message with no ext at all.
        if (c.message.ext && c.message.ext->is_null()) c.message.ext.reset();
        EXPECT_EQ(robots_.isRobotMenuMessage(c.message), c.isMenu) << c.name;
        EXPECT_EQ(robots_.getRobotMenuMessageDigest(c.message), c.digest) << c.name;
        EXPECT_EQ(robots_.getRobotMenuMessageContent(c.message), c.content) << c.name;
    }
}

TEST_F(RobotManagerTest, NickNamesAreFoundWhateverTheCaseOnceTheRegistryIsFilled) {
    transport_->updateRobots({{"HelpBot", "小助手"}});
    // Before any robot query fills memory, a nickname lookup answers the username unchanged.
    EXPECT_EQ(robots_.getRobotNickWithUsername("HelpBot"), "HelpBot");  // not filled yet
    EXPECT_TRUE(robots_.isRobotWithUsername("helpbot"));               // fills from the kit
    for (const auto* name : {"helpbot", "HELPBOT", "HelpBot"}) EXPECT_EQ(robots_.getRobotNickWithUsername(name), "小助手");
    EXPECT_EQ(robots_.getRobotNickWithUsername("ann"), "ann");

    // An empty vector and nullopt both leave the one registered robot in place.
    robots_.addRobotsToMemory(std::vector<kits::ImRobot>{});
    robots_.addRobotsToMemory(std::nullopt);
    EXPECT_EQ(robots_.robotSource.size(), 1u);
    // A non-empty list replaces memory. Names that differ only in case collapse to one entry, and
    // the later nickname wins ("A" gives "two"). The nameless entry is not kept, and helpbot is
    // gone.
    robots_.addRobotsToMemory(std::vector<kits::ImRobot>{{"a", "one"}, {"", "nameless"}, {"A", "two"}});
    ASSERT_EQ(robots_.robotSource.size(), 1u);
    EXPECT_EQ(robots_.getRobotNickWithUsername("a"), "two");
    EXPECT_FALSE(robots_.isRobotWithUsername("helpbot"));
}

}  // namespace
