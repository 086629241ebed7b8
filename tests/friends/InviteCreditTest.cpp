// The sandbox's "morve.app.api.invitecredit" over the real wire: who may be invited on which
// project, all or nothing, and one asked guarantee per friend however often the invitation comes.
#include "friends/invite/FriendPicker.h"
#include "program/fixture/ScreenFixture.h"
#include "tests/friends/support/InviteHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zt::FriendPicker;
using namespace invite_test;

class InviteCreditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Status "3" is the one the gateway accepts invitations for; the case with status "4" is
        // refused as not in progress.
        open = projectInStatus(f, "3");
        // The two test users are made friends, so only the stranger case fails the friendship
        // check.
        befriend(f, kVerifiedId, kUnverifiedId);
    }
    nlohmann::json invite(const std::string& inviter, const std::string& ids, const std::string& projectId) {
        // The invitation built by FriendPicker is sent over the sandbox, and the raw reply is
        // returned.
        return call(f, FriendPicker::inviteCall(inviter, ids, projectId));
    }
    static std::string messageOf(const nlohmann::json& reply) {
        // Success becomes "SUCCESS"; any other status gives message_desc, or empty if it is
        // missing.
        return reply.value("status", "") == "SUCCESS" ? "SUCCESS" : reply.value("message_desc", "");
    }

    fixture::ScreenFixture f;
    zt::CrowdDetailInfoModel open;
};

TEST_F(InviteCreditTest, RefusesWhatNoFriendCouldHelpOnAndWritesNothing) {
    const std::string id = open.projectId.value_or("");
    const std::string other = projectInStatus(f, "4").projectId.value_or("");
    struct Case {
        const char* what;
        std::string inviter;
        std::string ids;
        std::string project;
        const char* message;
    };
    // Ids are separated by ";", so a trailing ";" yields an empty id.
    const Case cases[] = {
        {"unknown inviter", "99999999", kUnverifiedId, id, "用户不存在"},
        {"unknown project", kVerifiedId, kUnverifiedId, "no-such-project", "项目不存在"},
        {"project not in progress", kVerifiedId, kUnverifiedId, other, "项目不在认筹期"},
        {"nobody", kVerifiedId, "", id, "请选择好友"},
        {"an empty id", kVerifiedId, std::string(kUnverifiedId) + ";", id, "好友参数不正确"},
        {"himself", kVerifiedId, kVerifiedId, id, "不能邀请自己"},
        // A friend and a stranger: neither is asked.
        {"a stranger", kVerifiedId, std::string(kUnverifiedId) + ";30000021", id, "对方不是您的好友"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(messageOf(invite(c.inviter, c.ids, c.project)), c.message);
    }
    // After every refusal the unverified user still has his single earlier request, so not even
    // the mixed friend-and-stranger call wrote a partial result.
    EXPECT_EQ(askedOf(f, kUnverifiedId).size(), 1u) << "only his sample request";
}

TEST_F(InviteCreditTest, AsksEachFriendOnceWhileHisGuaranteeIsPending) {
    const std::string id = open.projectId.value_or("");
    // The same friend appears twice in one call, and the whole call is sent twice.
    const std::string ids = std::string(kUnverifiedId) + ";30000004;30000004";
    ASSERT_EQ(messageOf(invite(kVerifiedId, ids, id)), "SUCCESS");
    ASSERT_EQ(messageOf(invite(kVerifiedId, ids, id)), "SUCCESS");
    const auto asked = askedOf(f, "30000004");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value("userid_invite", ""), kVerifiedId);
    EXPECT_EQ(asked[0].value("project_id", ""), id);
    EXPECT_EQ(asked[0].value("status", ""), "0");
    EXPECT_EQ(asked[0].value("creditAmt", ""), "500.00") << "one share's credit";
    // Two requests: his earlier one plus the single one this invitation added.
    EXPECT_EQ(askedOf(f, kUnverifiedId).size(), 2u);
}

}  // namespace
