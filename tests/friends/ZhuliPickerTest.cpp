// The friend picker's rows and toggles without views: rows from replies, marking by friend,
// the ids an invitation names, and the invitation request itself.
#include "friends/invite/FriendPicker.h"
#include "net/FirmSettings.h"
#include "net/ToolOperation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zt::FriendModel;
using zt::FriendPicker;

// Marked "0", like an unmarked row, and carries only an id. Toggles match by this id, not by the
// whole record.
FriendModel friendWith(const std::string& id) {
    FriendModel m;
    m.friend_userid = id;
    m.helpType = "0";
    return m;
}

std::vector<FriendModel> friends(std::initializer_list<const char*> ids) {
    std::vector<FriendModel> rows;
    for (const char* id : ids) rows.push_back(friendWith(id));
    return rows;
}

// The picker with pages answered by the test.
class ZhuliPickerTest : public ::testing::Test {
protected:
    // The loader records which page was asked for and keeps the reply open, so nothing arrives
    // until the test calls answer. Returning an empty ticket is enough for the picker.
    ZhuliPickerTest()
        : picker([this](int page, FriendPicker::List::Reply reply) {
              asked.push_back(page);
              pending.emplace(std::move(reply));
              return zt::GatewayTicket();
          }) {}

    // The pending reply is cleared before delivering rows, so a load started during delivery can
    // store a new one.
    void answer(std::vector<FriendModel> rows) {
        ASSERT_TRUE(pending.has_value());
        auto reply = std::move(*pending);
        pending.reset();
        reply.rows(std::move(rows));
    }
    std::vector<std::string> idsShown() const {
        std::vector<std::string> ids;
        for (const auto& row : picker.datalist()) ids.push_back(row.friend_userid.value_or(""));
        return ids;
    }

    std::vector<int> asked;
    std::optional<FriendPicker::List::Reply> pending;
    FriendPicker picker;
};

TEST_F(ZhuliPickerTest, RowsOfAReplyStartUnmarkedUnlessTheReplySaysOtherwise) {
    zt::FriendListReply reply;
    reply.friendsList = nlohmann::json::parse(R"([
        {"friend_userid": "a", "friend_username": "", "friend_phone": "13600000001"},
        {"friend_userid": "b", "helpType": "1"},
        "not a friend"])");
    // A missing helpType defaults to "0", even for an entry that is not an object. A friend with
    // an empty username is shown by phone number.
    const auto rows = FriendPicker::rowsOf(reply);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].helpType, std::optional<std::string>("0"));
    EXPECT_EQ(rows[0].displayName(), "13600000001");
    EXPECT_EQ(rows[1].helpType, std::optional<std::string>("1"));
    EXPECT_EQ(rows[2].helpType, std::optional<std::string>("0"));
}

// The joined ids follow row order, not toggle order, and are separated by ";". Nobody marked gives
// the empty string.
TEST_F(ZhuliPickerTest, TheInvitationNamesTheMarkedFriendsInRowOrderEachOnce) {
    picker.reload();
    answer(friends({"a", "b", "c", "d"}));
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, bool>> toggles;
        std::string joined;
    };
    const Case cases[] = {
        {"nobody", {}, ""},
        {"one", {{"c", true}}, "c"},
        {"three, marked out of order", {{"c", true}, {"a", true}, {"b", true}}, "a;b;c"},
        {"marked then unmarked", {{"a", true}, {"d", true}, {"a", false}}, "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row is unmarked first, so each case starts from nothing.
        for (const auto& row : picker.datalist()) picker.setPicked(row, false);
        for (const auto& [id, on] : c.toggles) EXPECT_TRUE(picker.setPicked(friendWith(id), on));
        EXPECT_EQ(FriendPicker::joinIds(picker.pickedIds()), c.joined);
    }
}

TEST_F(ZhuliPickerTest, AToggleMarksItsFriendWhereverHisRowIsNow) {
    picker.reload();
    answer(friends({"a", "b", "c"}));
    const FriendModel shownB = picker.datalist()[1];  // as the row showed it, index 1

    // A pull-down brings the friends in another order: every toggle is off again.
    picker.setPicked(picker.datalist()[0], true);
    picker.reload();
    answer(friends({"c", "a", "b", "x"}));
    // A reload drops every mark, including the one on a friend who is still listed.
    EXPECT_TRUE(picker.pickedIds().empty());

    // The toggle of the row that showed b reports late: b is marked, not the friend at index 1.
    EXPECT_TRUE(picker.setPicked(shownB, true));
    EXPECT_EQ(picker.pickedIds(), std::vector<std::string>{"b"});
    // Index 1 now shows "a", which stays unmarked. Picks go by friend id, not by row position.
    EXPECT_FALSE(picker.isPicked(picker.datalist()[1]));

    // A friend no longer listed marks nobody; a record without an id neither.
    EXPECT_FALSE(picker.setPicked(friendWith("gone"), true));
    EXPECT_FALSE(picker.setPicked(FriendModel{}, true));
    EXPECT_EQ(picker.pickedIds(), std::vector<std::string>{"b"});
}

TEST_F(ZhuliPickerTest, LaterPagesKeepTheTogglesOfEarlierRowsAndAFriendListedTwiceIsSentOnce) {
    picker.reload();
    answer(friends({"a", "b"}));
    picker.setPicked(friendWith("b"), true);
    picker.loadMore();
    // The reload asked for page 1 and loadMore asked for page 2.
    ASSERT_EQ(asked, (std::vector<int>{1, 2}));
    answer(friends({"b", "c"}));  // the list moved between the pages
    EXPECT_EQ(idsShown(), (std::vector<std::string>{"a", "b", "b", "c"}));
    // "b" shows in two rows but is picked once, and the picks made on page 1 survive the append.
    EXPECT_EQ(picker.pickedIds(), std::vector<std::string>{"b"});
    picker.setPicked(friendWith("c"), true);
    EXPECT_EQ(FriendPicker::joinIds(picker.pickedIds()), "b;c");
}

TEST_F(ZhuliPickerTest, AnEmptyFirstPageEmptiesTheList) {
    picker.reload();
    answer(friends({"a"}));
    picker.setPicked(friendWith("a"), true);
    picker.reload();
    // An empty first page replaces the list and clears the picks along with it.
    answer({});
    EXPECT_TRUE(picker.datalist().empty());
    EXPECT_TRUE(picker.pickedIds().empty());
}

TEST(ZhuliInviteCallTest, SendsTheJoinedIdsAsOneEncodedValue) {
    const auto request = FriendPicker::inviteCall("10000001", "a;b;c", "20260003").request();
    // The service name is sent plain, while every field value goes through encodeField. No "sign"
    // field is added.
    EXPECT_EQ(request.at("d_service"), "morve.app.api.invitecredit");
    EXPECT_EQ(request.at("userid_invite"), zt::encodeField(std::string("10000001")));
    EXPECT_EQ(request.at("userid_accept"), zt::encodeField(std::string("a;b;c")));
    EXPECT_EQ(request.at("businessid"), zt::encodeField(zt::FirmSettings::current().businessId));
    EXPECT_EQ(request.at("project_id"), zt::encodeField(std::string("20260003")));
    EXPECT_EQ(request.count("sign"), 0u);

    const auto list = FriendPicker::listCall("10000001").request();
    EXPECT_EQ(list.at("d_service"), "morve.app.api.myfriendslist");
    EXPECT_EQ(list.at("userid"), zt::encodeField(std::string("10000001")));
}

}  // namespace
