// The three guarantee lists without views: each segment pages on its own, and confirmations move a
// guarantee once, from the requests to the top of the given list, whatever replies come around them.
#include "friends/help/HelpLists.h"
#include "net/Services.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zt::HelpLists;
using zt::HelpModel;

// Only id and username are set. guarantee("") gives an id that is present but empty, which later
// tests treat like no id.
HelpModel guarantee(const std::string& id, const std::string& name = "") {
    HelpModel m;
    m.id = id;
    m.username = name;
    return m;
}

// A missing id shows as "?", so a row without one still takes a place in the compared vector.
std::vector<std::string> ids(const std::vector<HelpModel>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.id.value_or("?"));
    return out;
}

// One captured request. Its reply handle lets the test answer it whenever it likes, in any order.
struct Asked {
    int segment;
    int page;
    HelpLists::List::Reply reply;
};

class HelpListsTest : public ::testing::Test {
protected:
    // The injected fetcher only records the request and returns an empty ticket, so nothing
    // reaches a gateway. The change callback records each change with its segment.
    HelpListsTest()
        : lists([this](int segment, int page, HelpLists::List::Reply reply) {
              asked.push_back({segment, page, std::move(reply)});
              return zt::GatewayTicket();
          }) {
        lists.setOnChange([this](int segment, const HelpLists::List::Change& change) {
            changes.push_back({segment, change});
        });
    }

    struct Seen {
        int segment;
        HelpLists::List::Change change;
    };
    std::vector<Asked> asked;
    std::vector<Seen> changes;
    // Declared last, it is built after, and destroyed before, the two vectors its callbacks write
    // to.
    HelpLists lists;
};

TEST_F(HelpListsTest, EachSegmentPagesOnItsOwnAndRepliesReachTheSegmentThatAsked) {
    lists.reload(0);
    lists.reload(1);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].segment, 0);
    EXPECT_EQ(asked[1].segment, 1);

    // Answered in the other order: each lands in its own segment and ends its own header.
    asked[1].reply.rows({guarantee("g1"), guarantee("g2")});
    // Answered in reverse order, so the first recorded change belongs to segment 1.
    asked[0].reply.rows({guarantee("r1")});
    EXPECT_EQ(ids(lists.rows(0)), (std::vector<std::string>{"r1"}));
    EXPECT_EQ(ids(lists.rows(1)), (std::vector<std::string>{"g1", "g2"}));
    EXPECT_TRUE(lists.rows(2).empty());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].segment, 1);
    EXPECT_TRUE(changes[0].change.endHeader);
    EXPECT_EQ(changes[1].segment, 0);
    EXPECT_FALSE(lists.loading(0));
    EXPECT_FALSE(lists.loading(1));

    // The next pull-up of segment 1 asks page 2; segment 0's page is its own.
    lists.loadMore(1);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].segment, 1);
    // Pages count per segment: after segment 1's page 1 reply, loadMore asks for page 2.
    EXPECT_EQ(asked[2].page, 2);
    asked[2].reply.rows({guarantee("g3")});
    EXPECT_EQ(ids(lists.rows(1)), (std::vector<std::string>{"g1", "g2", "g3"}));
    // page holds the last answered page: 2 for segment 1 after its second reply, while segment 0
    // stays at 1.
    EXPECT_EQ(lists.page(1), 2);
    EXPECT_EQ(lists.page(0), 1);
}

TEST_F(HelpListsTest, RefusalsKeepTheRowsAndCarryTheirMessage) {
    lists.reload(2);
    asked[0].reply.rows({guarantee("m1")});
    lists.reload(2);
    // The refused reload follows one that filled the segment, so keeping m1 is visible.
    asked[1].reply.refused("查询失败");
    EXPECT_EQ(ids(lists.rows(2)), (std::vector<std::string>{"m1"}));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[1].change.failed);
    EXPECT_EQ(changes[1].change.refusal, std::optional<std::string>("查询失败"));
    EXPECT_TRUE(changes[1].change.endHeader);
}

TEST_F(HelpListsTest, AConfirmedGuaranteeMovesOnceToTheTopOfTheGivenList) {
    lists.reload(0);
    asked[0].reply.rows({guarantee("r1", "李娜"), guarantee("r2", "王芳")});
    lists.reload(1);
    asked[1].reply.rows({guarantee("g1")});

    // A copy is taken because the row is about to leave the list it sits in.
    const HelpModel tapped = lists.rows(0)[0];
    ASSERT_TRUE(lists.canConfirm(tapped));
    lists.confirmationSent(tapped);
    EXPECT_FALSE(lists.canConfirm(tapped)) << "no second tap while the first is under way";
    // Confirming takes the row out of the requests and puts it at the top of the given list with
    // its username.
    lists.confirmed(tapped);
    EXPECT_EQ(ids(lists.rows(0)), (std::vector<std::string>{"r2"}));
    EXPECT_EQ(ids(lists.rows(1)), (std::vector<std::string>{"r1", "g1"}));
    EXPECT_EQ(lists.rows(1)[0].username, std::optional<std::string>("李娜"));

    // A second reply for the same guarantee adds nothing; it cannot be tapped again either.
    lists.confirmed(tapped);
    EXPECT_EQ(ids(lists.rows(1)), (std::vector<std::string>{"r1", "g1"}));
    EXPECT_FALSE(lists.canConfirm(tapped));

    // A reload sent before the confirmation still lists it: it does not come back. The given list
    // reloaded from the gateway lists it once.
    lists.reload(0);
    asked[2].reply.rows({guarantee("r1"), guarantee("r2")});
    // r1 is filtered from a reply that still lists it, so a reload sent before the confirmation
    // cannot bring it back.
    EXPECT_EQ(ids(lists.rows(0)), (std::vector<std::string>{"r2"}));
    lists.reload(1);
    asked[3].reply.rows({guarantee("g1"), guarantee("r1")});
    // The given list takes the reply's order as it is, so r1 now comes second.
    EXPECT_EQ(ids(lists.rows(1)), (std::vector<std::string>{"g1", "r1"})) << "the reload's order, nothing pinned";
}

// A missing id and an empty id both count as no identity: neither can be confirmed, and sending or
// confirming either one matches no row.
TEST_F(HelpListsTest, AGuaranteeWithoutAnIdCannotBeConfirmedAndHoldsUpNoOther) {
    lists.reload(0);
    HelpModel noId;
    noId.username = "无编号";
    HelpModel emptyId = guarantee("");
    asked[0].reply.rows({noId, emptyId, guarantee("r1")});
    EXPECT_FALSE(lists.canConfirm(lists.rows(0)[0]));
    EXPECT_FALSE(lists.canConfirm(lists.rows(0)[1]));
    lists.confirmationSent(lists.rows(0)[0]);
    lists.confirmed(lists.rows(0)[1]);
    EXPECT_EQ(lists.rows(0).size(), 3u) << "nothing was confirmed";
    EXPECT_TRUE(lists.rows(1).empty());
    // r1 stays confirmable, so the empty-id calls were not taken as a claim on some other row.
    EXPECT_TRUE(lists.canConfirm(lists.rows(0)[2]));
}

TEST_F(HelpListsTest, ConfirmationsFindTheirOwnGuaranteeWhateverTheRowsDidMeanwhile) {
    lists.reload(0);
    asked[0].reply.rows({guarantee("r1"), guarantee("r2"), guarantee("r3")});
    const HelpModel first = lists.rows(0)[0], third = lists.rows(0)[2];
    lists.confirmationSent(first);
    lists.confirmationSent(third);

    // The list was reloaded in between and no longer holds the first guarantee.
    lists.reload(0);
    // The reload drops r1 from the requests while its confirmation is still pending.
    asked[1].reply.rows({guarantee("r2"), guarantee("r3")});
    lists.confirmed(third);
    EXPECT_EQ(ids(lists.rows(0)), (std::vector<std::string>{"r2"}));
    lists.confirmed(first);
    EXPECT_EQ(ids(lists.rows(0)), (std::vector<std::string>{"r2"}));
    // Each confirmation goes to the top of the given list: third gives [r3], then first gives [r1,
    // r3]. The confirmation for first still lands even though its row is gone from the requests.
    EXPECT_EQ(ids(lists.rows(1)), (std::vector<std::string>{"r1", "r3"}));

    // A refused confirmation lets the guarantee be tapped again.
    const HelpModel second = lists.rows(0)[0];
    lists.confirmationSent(second);
    // confirmationEnded frees the guarantee without moving it, which is what a refused
    // confirmation leaves.
    lists.confirmationEnded(second);
    EXPECT_TRUE(lists.canConfirm(second));
}

TEST_F(HelpListsTest, ResetForgetsRowsConfirmationsAndDropsLateReplies) {
    lists.reload(0);
    asked[0].reply.rows({guarantee("r1")});
    lists.confirmationSent(lists.rows(0)[0]);
    lists.confirmed(guarantee("r1"));
    lists.reload(2);

    lists.reset();
    // asked[1] is the segment 2 reload sent before reset; its reply must fill nothing.
    asked[1].reply.rows({guarantee("m1")});  // asked for the user before
    for (int s = 0; s < HelpLists::segmentCount; ++s) EXPECT_TRUE(lists.rows(s).empty()) << s;
    // reset also clears the confirmed set, so r1 can be confirmed again.
    EXPECT_TRUE(lists.canConfirm(guarantee("r1")));
}

TEST(HelpListsRequests, EachServiceHasItsOwnFieldNamesAndListKey) {
    struct Case {
        int segment;
        std::string_view service;
        std::vector<std::string> fields;
        const char* listKey;
    };
    const Case cases[] = {
        {0, zt::services::guaranteereqlist, {"business_id", "d_service", "user_id"}, "guaranteeReqList"},
        {1, zt::services::myguaranteelist, {"businessid", "d_service", "userid_accept"}, "result"},
        {2, zt::services::guaranteemelist, {"business_id", "d_service", "user_id"}, "result"},
    };
    for (const Case& c : cases) {
        const auto call = HelpLists::callFor(c.segment, "10000001");
        EXPECT_EQ(call.service(), c.service);
        std::vector<std::string> names;
        // The field names are compared in request order, so both their order and their spelling
        // must match.
        for (const auto& [name, value] : call.request()) names.push_back(name);
        EXPECT_EQ(names, c.fields) << c.service;
        EXPECT_TRUE(call.signatureSource().empty()) << "unsigned";

        // The rows come from the segment's key only; a null list is no rows.
        const nlohmann::json item = {{"id", 7}, {"username", "李娜"}, {"creditAmt", 500}, {"other", "x"}};
        // The rows are read only under the segment's own key; the extra "other" field is ignored.
        nlohmann::json reply = {{"status", "success"}, {c.listKey, {item}}};
        const auto rows = HelpLists::rowsOf(c.segment, zt::HelpListReply::fromReply(reply));
        ASSERT_EQ(rows.size(), 1u) << c.listKey;
        // A numeric id in the JSON becomes the string "7".
        EXPECT_EQ(rows[0].id, std::optional<std::string>("7"));
        EXPECT_EQ(rows[0].amountText(), "500 ¥");
        // A null list under the key gives no rows rather than an error.
        reply[c.listKey] = nullptr;
        EXPECT_TRUE(HelpLists::rowsOf(c.segment, zt::HelpListReply::fromReply(reply)).empty());
    }
}

TEST(HelpModelTest, TheNameFallsBackToThePhone) {
    struct Case {
        std::optional<std::string> username, phone;
        std::string shown;
    };
    const Case cases[] = {
        {"李娜", "13600000301", "李娜"},
        {"", "13600000301", "13600000301"},
        {std::nullopt, "13600000301", "13600000301"},
        {std::nullopt, std::nullopt, ""},
    };
    // displayName uses the username if it is non-empty, then the phone, and "" when both are
    // missing.
    for (const Case& c : cases) {
        HelpModel m;
        m.username = c.username;
        m.phone = c.phone;
        EXPECT_EQ(m.displayName(), c.shown);
    }
}

}  // namespace
