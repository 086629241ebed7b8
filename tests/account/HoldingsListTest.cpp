// The holdings list belongs to one user: paging for that user, and nothing of an earlier user
// (rows, page, a late reply) once another one, or nobody, is logged in.
#include "account/holdings/HoldingsList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zt::HoldingsList;
using zt::MyChipsModel;

// One fetch the list made: the user whose fetch it was, the page it asked for, and the reply
// handle the test later calls to deliver rows.
struct Asked {
    std::string user;
    int page;
    HoldingsList::List::Reply reply;
};

class HoldingsListTest : public ::testing::Test {
protected:
    // The list calls this factory for each user it is given, and the fetch it installs captures
    // that user by value. Every request therefore records whose list asked, even after the user
    // changes. The fetch only records the request and returns an empty ticket, so nothing goes out
    // until the test replies by hand.
    HoldingsListTest()
        : list([this](HoldingsList::List& l, const std::string& user) {
              l.setFetch([this, user](int page, HoldingsList::List::Reply reply) {
                  asked.push_back({user, page, reply});
                  return zt::GatewayTicket();
              });
          }) {
        // Every change is recorded, so a test can see whether a late reply caused one.
        list.setOnChange([this](const HoldingsList::Change& change) { changes.push_back(change); });
    }

    // Makes count models named prefix plus index, for example rows(3, "b") gives b0, b1, b2.
    static std::vector<MyChipsModel> rows(int count, const std::string& prefix) {
        std::vector<MyChipsModel> out(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)].name = prefix + std::to_string(i);
        return out;
    }

    std::vector<Asked> asked;
    std::vector<HoldingsList::Change> changes;
    HoldingsList list;
};

TEST_F(HoldingsListTest, PagesForTheUserUntilAnEmptyPage) {
    EXPECT_EQ(HoldingsList::pageSize, 30);
    EXPECT_TRUE(list.setUser("10000001"));
    list.reload();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].user, "10000001");
    EXPECT_EQ(asked[0].page, 1);
    asked[0].reply.rows(rows(30, "a"));
    EXPECT_EQ(list.rows().size(), 30u);
    // A full page of 30 moves the next page to 2.
    EXPECT_EQ(list.pageIndex(), 2);

    list.loadMore();
    list.loadMore();  // one request at a time: no second page 2 while the first is out
    // Only one request for page 2 was made, although loadMore was called twice.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].page, 2);
    asked[1].reply.rows(rows(3, "b"));
    EXPECT_EQ(list.rows().size(), 33u);
    // Page 2's rows are appended after the first 30, so b0 lands at index 30.
    EXPECT_EQ(list.rows()[30].name, std::optional<std::string>("b0"));

    list.loadMore();
    asked.back().reply.rows({});
    EXPECT_EQ(list.rows().size(), 33u);
    EXPECT_EQ(list.pageIndex(), 3) << "an empty page does not advance the page";
    // The empty reply marks the end of the list, so the page index stays at 3.
    EXPECT_TRUE(list.noMoreData());
}

// A reply handle for page 2 is kept before the user changes, so it can be delivered after the
// change.
TEST_F(HoldingsListTest, AnotherUserDropsTheRowsAndTheLateReplyOfTheEarlierOne) {
    list.setUser("10000001");
    list.reload();
    asked[0].reply.rows(rows(30, "a"));
    list.loadMore();
    const auto late = asked[1].reply;

    // Both a new user and logging out (nullopt) count as a change. setUser returns true and resets
    // the rows, the page to 1 and loading to false.
    for (const std::optional<std::string>& next : {std::optional<std::string>("10000002"), std::optional<std::string>()}) {
        EXPECT_TRUE(list.setUser(next));
        EXPECT_TRUE(list.rows().empty());
        EXPECT_EQ(list.pageIndex(), 1);
        EXPECT_FALSE(list.loading());
    }
    const auto seen = changes.size();
    // The earlier user's reply is ignored: no rows arrive and no change is reported.
    late.rows(rows(3, "late"));
    EXPECT_TRUE(list.rows().empty()) << "the earlier user's page never reaches the next user";
    EXPECT_EQ(changes.size(), seen);

    // Logged out: nothing is asked for.
    const auto requests = asked.size();
    list.reload();
    list.loadMore();
    // With nobody logged in, neither reload nor loadMore makes a request.
    EXPECT_EQ(asked.size(), requests);

    list.setUser("10000002");
    list.reload();
    EXPECT_EQ(asked.back().user, "10000002");
    asked.back().reply.rows({});
    EXPECT_TRUE(list.rows().empty());
    ASSERT_FALSE(changes.empty());
    // An empty first page is reported as replaced, so a shown list empties instead of keeping old
    // rows.
    EXPECT_EQ(changes.back().rows, HoldingsList::List::Rows::replaced) << "an empty page 1 is an empty list";
}

TEST_F(HoldingsListTest, TheSameUserAgainKeepsTheRows) {
    list.setUser("10000001");
    list.reload();
    asked[0].reply.rows(rows(2, "a"));
    // The same id again returns false and keeps the loaded rows.
    EXPECT_FALSE(list.setUser("10000001"));
    EXPECT_EQ(list.rows().size(), 2u);
}

}  // namespace
