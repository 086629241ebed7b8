// The friends screen's two lists without views: actions act on their record by identity, whatever
// reloads come around them, and a record takes one action at a time.
#include "friends/list/FriendLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zt::FriendLists;
using zt::FriendModel;
using Kind = FriendLists::Kind;

FriendModel person(const std::string& userId, const std::string& requestId = "", const std::string& status = "") {
    FriendModel m;
    m.friend_userid = userId;
    m.friend_phone = "1360000" + userId;
    if (!requestId.empty()) m.requestid = requestId;
    if (!status.empty()) m.status = status;
    return m;
}

std::vector<std::string> users(const std::vector<FriendModel>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.friend_userid.value_or("?"));
    return out;
}

struct Asked {
    Kind kind;
    int page;
    FriendLists::List::Reply reply;
};

class MyFriendListsTest : public ::testing::Test {
protected:
    MyFriendListsTest()
        : lists([this](Kind kind, int page, FriendLists::List::Reply reply) {
              asked.push_back({kind, page, std::move(reply)});
              return zt::GatewayTicket();
          }) {}

    // Loads page 1 of a list with the given rows.
    void load(Kind kind, std::vector<FriendModel> rows) {
        lists.reload(kind);
        asked.back().reply.rows(std::move(rows));
    }

    std::vector<Asked> asked;
    FriendLists lists;
};

TEST_F(MyFriendListsTest, AgreeingPutsTheSenderOnTopOnceAndTakesTheRequestOut) {
    load(Kind::friends, {person("a"), person("b"), person("s")});
    load(Kind::requests, {person("s", "7", "0"), person("t", "8", "0")});
    const FriendModel request = lists.askFriendList()[0];
    ASSERT_TRUE(lists.canAct(Kind::requests, request));
    lists.actionSent(Kind::requests, request);
    EXPECT_FALSE(lists.canAct(Kind::requests, request)) << "one press per request until the reply";
    // A reload that went out before the answer, and that still lists the request, comes back later.
    lists.reload(Kind::requests);
    lists.requestAgreed(request);
    asked.back().reply.rows({person("s", "7", "0"), person("t", "8", "0")});

    EXPECT_EQ(users(lists.friendList()), (std::vector<std::string>{"s", "a", "b"})) << "never twice";
    EXPECT_EQ(users(lists.askFriendList()), (std::vector<std::string>{"t"}));
    EXPECT_TRUE(lists.canAct(Kind::requests, request));

    // A reload asked after the change shows the gateway's lists as they are.
    load(Kind::requests, {person("t", "8", "0")});
    load(Kind::friends, {person("a"), person("b")});
    EXPECT_EQ(users(lists.friendList()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(MyFriendListsTest, ActionsFindTheirRecordByIdentityAfterTheRowsMoved) {
    load(Kind::friends, {person("a"), person("b"), person("c")});
    load(Kind::requests, {person("x", "1", "0"), person("y", "2", "0"), person("z", "3", "0")});
    const FriendModel b = lists.friendList()[1];
    const FriendModel y = lists.askFriendList()[1];
    const FriendModel z = lists.askFriendList()[2];
    // The lists reload in between: the rows now sit elsewhere.
    load(Kind::friends, {person("n"), person("a"), person("c"), person("b")});
    load(Kind::requests, {person("z", "3", "0"), person("y", "2", "0")});

    lists.friendDeleted(b);
    lists.requestRefused(y);
    lists.requestDeleted(z);
    EXPECT_EQ(users(lists.friendList()), (std::vector<std::string>{"n", "a", "c"}));
    ASSERT_EQ(users(lists.askFriendList()), (std::vector<std::string>{"y"}));
    EXPECT_EQ(lists.askFriendList()[0].status, FriendLists::ignoredStatus);

    // An ignored request stays ignored over a reload that was asked before the refusal.
    lists.reload(Kind::requests);
    lists.requestRefused(person("q", "9", "0"));
    asked.back().reply.rows({person("y", "2", "0"), person("q", "9", "0")});
    EXPECT_EQ(lists.askFriendList()[1].status, FriendLists::ignoredStatus);

    // Actions on records no list holds change nothing.
    lists.friendDeleted(person("gone"));
    EXPECT_EQ(lists.friendList().size(), 3u);
}

TEST_F(MyFriendListsTest, FailuresKeepTheRowsAndEachListPagesOnItsOwn) {
    load(Kind::friends, {person("a")});
    lists.reload(Kind::friends);
    asked.back().reply.refused("系统繁忙");
    EXPECT_EQ(users(lists.friendList()), (std::vector<std::string>{"a"}));
    lists.loadMore(Kind::friends);
    lists.loadMore(Kind::requests);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2].kind, Kind::friends);
    EXPECT_EQ(asked[2].page, 1) << "the refused pull-down started the pages again";
    EXPECT_EQ(asked[3].kind, Kind::requests);
    EXPECT_EQ(asked[3].page, 1);
    asked[3].reply.rows({person("r", "5", "5")});
    EXPECT_EQ(users(lists.friendList()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(users(lists.askFriendList()), (std::vector<std::string>{"r"}));

    lists.reset();
    EXPECT_TRUE(lists.friendList().empty());
    EXPECT_TRUE(lists.askFriendList().empty());
}

// Each list's page number moves on with every page the gateway answers, with rows or none, so a
// pull-up past the last page asks for the page after it; a pull-down starts the numbering again as
// it goes out, so after one that fails the next pull-up asks for page 1, which replaces the rows.
TEST_F(MyFriendListsTest, EveryAnsweredPageMovesTheNumberOnAndAPullDownStartsItAgain) {
    for (Kind kind : {Kind::friends, Kind::requests}) {
        SCOPED_TRACE(kind == Kind::friends ? "friends" : "requests");
        asked.clear();
        load(kind, {person("a", "1", "0")});
        EXPECT_EQ(lists.pageIndex(kind), 2);
        lists.loadMore(kind);
        asked.back().reply.rows({});
        EXPECT_EQ(lists.pageIndex(kind), 3) << "an empty page moves the number on too";
        lists.loadMore(kind);
        asked.back().reply.rows({});
        lists.loadMore(kind);
        asked.back().reply.rows({person("b", "2", "0")});
        std::vector<int> pages;
        for (const auto& a : asked) pages.push_back(a.page);
        EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(users(lists.rows(kind)), (std::vector<std::string>{"a", "b"}));

        lists.reload(kind);
        EXPECT_EQ(lists.pageIndex(kind), 1);
        asked.back().reply.failed();
        EXPECT_EQ(users(lists.rows(kind)), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(lists.pageIndex(kind), 1);
        lists.loadMore(kind);
        EXPECT_EQ(asked.back().page, 1);
        asked.back().reply.rows({person("c", "3", "0")});
        EXPECT_EQ(users(lists.rows(kind)), (std::vector<std::string>{"c"}));
        EXPECT_EQ(lists.pageIndex(kind), 2);
    }
}

}  // namespace
