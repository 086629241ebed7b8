// The friends module of the sandbox over loopback: the sample friendships and requests, what a
// friend request must satisfy, and a request's way through agreeing, ignoring and deleting.

#include "sandbox/Gateway.h"
#include "tests/sandbox/support/SandboxClient.h"

#include "net/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using sandbox_test::Reply;
using sandbox_test::SandboxClient;

namespace {

namespace svc = zt::services;

// In the sample data kVerified has the helper friends, and kUnverified is neither its friend nor a
// party to a request with it, as the first test checks.
constexpr const char* kVerified = "10000001";
constexpr const char* kUnverified = "10000002";

class FriendsServicesTest : public testing::Test {
protected:
    void SetUp() override {
        // The test settings are installed before the gateway is built from testOptions, so client
        // and gateway agree on signing and business values.
        SandboxClient::useTestSettings();
        gateway_ = std::make_unique<sandbox::Gateway>(SandboxClient::testOptions());
        ASSERT_TRUE(gateway_->start());
        client_ = std::make_unique<SandboxClient>(gateway_->endpoint());
    }

    Reply call(std::string_view service, zt::Dictionary fields) {
        return client_->call(std::string(service), std::move(fields));
    }

    // The default page size of 15 matches the sample data's full first page.
    nlohmann::json friends(const char* user, int page = 1, int size = 15) {
        return call(svc::myfriendslist,
                    {{"userid", user}, {"pageStart", std::to_string(page)}, {"pageSize", std::to_string(size)}})
            .body["friendsList"];
    }
    // Only one page of up to 100 is fetched, so a friend beyond the first 100 would be missing
    // from the ids.
    std::vector<std::string> friendIds(const char* user) {
        std::vector<std::string> ids;
        for (const auto& f : friends(user, 1, 100)) ids.push_back(f["friend_userid"]);
        return ids;
    }
    // These are the requests received by user, fetched as a single page of up to 100.
    nlohmann::json requests(const char* user) {
        return call(svc::queryfriendreqlist, {{"userid", user}, {"pageStart", "1"}, {"pageSize", "100"}})
            .body["requestList"];
    }
    Reply ask(const char* from, const char* to) {
        return call(svc::friendrequest, {{"userid", from}, {"friend_userid", to}});
    }
    // The id of the request from `from` in the received requests of `to`; empty when none.
    std::string requestFrom(const char* from, const char* to) {
        for (const auto& r : requests(to)) {
            // The first row whose sender matches wins. Rows are matched on friend_userid, which
            // here holds the sender's id.
            if (r["friend_userid"] == from) return r["requestid"];
        }
        return {};
    }

    std::unique_ptr<sandbox::Gateway> gateway_;
    std::unique_ptr<SandboxClient> client_;
};

TEST_F(FriendsServicesTest, SampleDataHasTwoPagesOfFriendsRequestsBothWaysAndStrangers) {
    const auto first = friends(kVerified, 1);
    const auto second = friends(kVerified, 2);
    // A full first page of 15 plus a non-empty second page means there are more than 15 friends,
    // so paging is exercised.
    EXPECT_EQ(first.size(), 15u);
    EXPECT_GE(second.size(), 1u);
    const auto ids = friendIds(kVerified);
    for (const char* helper : {"30000001", "30000002", "30000003"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), helper), ids.end()) << helper;
    }
    EXPECT_EQ(std::find(ids.begin(), ids.end(), kUnverified), ids.end());
    // The sample data must contain a friend with an empty nickname and picture but a phone, so
    // that such a row can be shown.
    const auto bare = std::find_if(first.begin(), first.end(), [](const auto& f) {
        return f["friend_username"] == "" && f["friend_picurl"] == "" && f["friend_phone"] != "";
    });
    EXPECT_NE(bare, first.end()) << "a friend without nickname or picture";

    std::vector<std::string> statuses;
    for (const auto& r : requests(kVerified)) statuses.push_back(r["status"]);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "0"), 2);
    // Status 5 is what a request shows after refusefriendreq, as the ignored-request test checks.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "5"), 1);
    // No request exists between the two users in either direction, so the later tests can create
    // one from a clean start.
    EXPECT_TRUE(requestFrom(kVerified, kUnverified).empty());
    EXPECT_TRUE(requestFrom(kUnverified, kVerified).empty());
}

TEST_F(FriendsServicesTest, FriendRequestIsRefusedToOneselfStrangersAndFriends) {
    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* refusal;
    } cases[] = {
        {"oneself", kVerified, kVerified, "不能添加自己为好友！"},
        {"unknown user", kVerified, "99999999", "对方用户不存在"},
        {"unknown sender", "99999999", kVerified, "用户不存在"},
        {"already a friend", kVerified, "30000001", "对方已经是您的好友"},
    };
    // Each refused case must give FAIL and its exact refusal text, and the order of the checks
    // matters when several would apply.
    for (const auto& c : cases) {
        const Reply reply = ask(c.from, c.to);
        EXPECT_EQ(reply.status(), "FAIL") << c.what;
        EXPECT_EQ(reply.desc(), c.refusal) << c.what;
    }
    const auto before = requests(kVerified).size();
    EXPECT_EQ(ask(kUnverified, kVerified).status(), "SUCCESS");
    EXPECT_EQ(ask(kUnverified, kVerified).status(), "SUCCESS");
    // Asking twice returns SUCCESS both times but the list grows by exactly one row, so a pending
    // request is not duplicated.
    EXPECT_EQ(requests(kVerified).size(), before + 1) << "a second pending request adds no row";
}

TEST_F(FriendsServicesTest, AgreeingMakesBothFriendsOnceAndDeletingRemovesBothDirections) {
    ASSERT_EQ(ask(kUnverified, kVerified).status(), "SUCCESS");
    const std::string id = requestFrom(kUnverified, kVerified);
    ASSERT_FALSE(id.empty());
    // A confirm naming a sender other than the request's own is answered as if the request did not
    // exist.
    EXPECT_EQ(call(svc::confirmaddfriend, {{"requestid", id}, {"userid", kVerified}, {"req_userid", "30000001"}})
                  .desc(),
              "好友请求不存在")
        << "the sender must be the request's";

    const zt::Dictionary agree{{"requestid", id}, {"userid", kVerified}, {"req_userid", kUnverified}};
    EXPECT_EQ(call(svc::confirmaddfriend, agree).status(), "SUCCESS");
    // The new friend comes first on page 1 of the one who agreed.
    EXPECT_EQ(friends(kVerified).at(0)["friend_userid"], kUnverified);
    const auto ofB = friendIds(kUnverified);
    EXPECT_EQ(std::count(ofB.begin(), ofB.end(), kVerified), 1);
    EXPECT_TRUE(requestFrom(kUnverified, kVerified).empty());
    // The second agree fails because agreeing removed the request, and the count that follows
    // shows no second friendship row was made.
    EXPECT_EQ(call(svc::confirmaddfriend, agree).status(), "FAIL") << "agreeing twice";
    const auto ofA = friendIds(kVerified);
    EXPECT_EQ(std::count(ofA.begin(), ofA.end(), kUnverified), 1);

    // Deleting from kUnverified's side alone must clear the friendship from both users' lists.
    EXPECT_EQ(call(svc::delmyfriend, {{"userid", kUnverified}, {"friend_userid", kVerified}}).status(), "SUCCESS");
    for (const char* user : {kVerified, kUnverified}) {
        const auto ids = friendIds(user);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), user == kVerified ? kUnverified : kVerified), 0) << user;
    }
    // Once the friendship is gone, deleting again is refused with the not-a-friend text.
    const Reply again = call(svc::delmyfriend, {{"userid", kUnverified}, {"friend_userid", kVerified}});
    EXPECT_EQ(again.desc(), "该用户不是您的好友");
}

TEST_F(FriendsServicesTest, IgnoredRequestStaysListedUntilDeleted) {
    ASSERT_EQ(ask(kUnverified, kVerified).status(), "SUCCESS");
    const std::string id = requestFrom(kUnverified, kVerified);
    // Refusing keeps the row in the receiver's list with status 5 instead of removing it.
    EXPECT_EQ(call(svc::refusefriendreq, {{"requestid", id}}).status(), "SUCCESS");
    const auto list = requests(kVerified);
    const auto row = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r["requestid"] == id; });
    ASSERT_NE(row, list.end());
    EXPECT_EQ((*row)["status"], "5");

    EXPECT_EQ(call(svc::delfriendrequest, {{"requestid", id}}).status(), "SUCCESS");
    EXPECT_TRUE(requestFrom(kUnverified, kVerified).empty());
    for (auto service : {svc::refusefriendreq, svc::delfriendrequest, svc::confirmaddfriend}) {
        // The deleted id, an empty id, a non-numeric id and a negative id must all get the same
        // not-found text from refusing, deleting and confirming alike.
        for (const char* gone : {id.c_str(), "", "abc", "-1"}) {
            EXPECT_EQ(call(service, {{"requestid", gone}, {"userid", kVerified}, {"req_userid", kUnverified}}).desc(),
                      "好友请求不存在")
                << service << " " << gone;
        }
    }
}

TEST_F(FriendsServicesTest, SearchMatchesNicknameOrPhoneAndTakesWildcardsLiterally) {
    auto found = [&](const std::string& key) {
        std::vector<std::string> ids;
        // Each search must succeed, even one that finds nothing, so an empty list means no match
        // and not an error.
        const Reply reply = call(svc::fuzzyqueryuser, {{"keyinfo", key}, {"pageStart", "1"}, {"pageSize", "100"}});
        EXPECT_EQ(reply.status(), "SUCCESS") << key;
        for (const auto& u : reply.body["userList"]) ids.push_back(u["friend_userid"]);
        return ids;
    };
    EXPECT_EQ(found("13800000002"), std::vector<std::string>{kUnverified});
    // A partial phone matches both users, and the expected order puts kVerified before
    // kUnverified.
    EXPECT_EQ(found("0000000"), (std::vector<std::string>{kVerified, kUnverified}));
    EXPECT_EQ(found("桐友0001"), std::vector<std::string>{kVerified});
    EXPECT_EQ(found("芳芳"), std::vector<std::string>{"30000002"});
    // Characters that would act as pattern wildcards, a backslash and a quote-laden string must
    // match nothing, so the key is compared as plain text.
    for (const char* wildcard : {"%", "_", "1380000000_", "\\", "' OR 1=1 --"}) {
        EXPECT_TRUE(found(wildcard).empty()) << wildcard;
    }
    // An empty keyinfo is refused outright, here also without paging fields.
    EXPECT_EQ(call(svc::fuzzyqueryuser, {{"keyinfo", ""}}).status(), "FAIL");
}

}  // namespace
