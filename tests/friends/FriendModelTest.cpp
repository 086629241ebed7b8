// The friend record filled by key: declared keys only, the name falling back to the phone, and the
// client's own state fields as text.
#include "net/FriendModel.h"

#include <gtest/gtest.h>

namespace {

using zt::FriendModel;

// The element mixes a numeric requestid with text values and carries a key no field declares; the
// test expects the number back as the text "12" and the state fields status and helpType kept as
// text.
TEST(FriendModelTest, FillsDeclaredKeysAndIgnoresTheRest) {
    const nlohmann::json element = {{"requestid", 12},       {"friend_username", "李娜"}, {"friend_userid", "30000001"},
                                    {"friend_picurl", "http://x/p.png"}, {"friend_phone", "13600000301"},
                                    {"status", "0"},          {"extra", "ignored"},      {"helpType", "1"}};
    FriendModel m;
    zt::fillByKey(m, element);
    EXPECT_EQ(m.requestid, std::optional<std::string>("12"));
    EXPECT_EQ(m.friend_userid, std::optional<std::string>("30000001"));
    EXPECT_EQ(m.status, std::optional<std::string>("0"));
    EXPECT_EQ(m.helpType, std::optional<std::string>("1"));
    // Neither type nor indexPath appears in the element, so both must stay unset optionals instead
    // of taking a default.
    EXPECT_FALSE(m.type);
    EXPECT_FALSE(m.indexPath);
}

TEST(FriendModelTest, TheNameFallsBackToThePhone) {
    struct Case {
        nlohmann::json element;
        std::string shown;
    };
    // A non-empty name wins over the phone. An empty or missing name falls back to the phone. A
    // null name with no phone at all gives empty text.
    const Case cases[] = {
        {{{"friend_username", "李娜"}, {"friend_phone", "13600000301"}}, "李娜"},
        {{{"friend_username", ""}, {"friend_phone", "13600000301"}}, "13600000301"},
        {{{"friend_phone", "13600000301"}}, "13600000301"},
        {{{"friend_username", nullptr}}, ""},
    };
    for (const Case& c : cases) {
        FriendModel m;
        zt::fillByKey(m, c.element);
        // The dumped element names the failing case, since the loop has no SCOPED_TRACE.
        EXPECT_EQ(m.displayName(), c.shown) << c.element.dump();
    }
}

}  // namespace
