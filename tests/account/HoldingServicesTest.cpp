// The sandbox's holdings service as the tab asks it: the sample users' holdings page by page, and
// refusals for a user it does not know and for paging it cannot serve.
#include "account/holdings/MyChipsModel.h"
#include "program/fixture/ScreenFixture.h"
#include "net/FirmSettings.h"
#include "net/CrowdListModel.h"
#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/URLDeal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Each outcome callback sets answered, so the wait in ask ends on a success, a refusal or a
// transport error alike. The raw result array is kept next to the parsed rows. Tests can then
// check how each field was sent, for example whether buyNum came as a number.
struct Answer {
    bool answered = false;
    std::string status;
    std::string refusal;
    std::vector<zt::MyChipsModel> rows;
    nlohmann::json result;
};

class HoldingServicesTest : public ::testing::Test {
protected:
    // Builds one q7mychips call with the current firm's business id and the paging values as
    // strings. It returns only after a callback has fired or the wait has failed.
    Answer ask(const std::optional<std::string>& user, const std::string& pageStart, const std::string& pageSize) {
        Answer answer;
        auto call = zt::GatewayCall(zt::services::q7mychips).value("businessid", zt::FirmSettings::current().businessId);
        // std::nullopt leaves user_id out of the request, while "" sends it with an empty value.
        // The refusal table uses both.
        if (user) call.value("user_id", *user);
        // send gets four callbacks. The first turns the raw reply into a CrowdListModel. That
        // model then goes to the success callback or, with the message, to the refusal callback.
        // The last callback takes a gateway error.
        zt::GatewayTicket ticket = call.value("pageStart", pageStart)
                                       .value("pageSize", pageSize)
                                       .send(
                                           [&answer](const nlohmann::json& reply) {
                                               // The raw result is copied before parsing, so the
                                               // test sees it as the sandbox sent it.
                                               answer.result = reply.value("result", nlohmann::json());
                                               return zt::URLDeal::shareURLDeal().getCrowdListWithJsonInfo(reply);
                                           },
                                           [&answer](const zt::CrowdListModel& reply) {
                                               answer.answered = true;
                                               answer.status = reply.status.value_or("");
                                               // recordsFromList makes one MyChipsModel per element
                                               // of the list's result.
                                               answer.rows = zt::recordsFromList<zt::MyChipsModel>(reply.result);
                                           },
                                           [&answer](const zt::CrowdListModel&, const std::string& message) {
                                               answer.answered = true;
                                               answer.refusal = message;
                                           },
                                           [&answer](const zt::GatewayError&) { answer.answered = true; });
        EXPECT_TRUE(f.waitUntil([&] { return answer.answered; }));
        return answer;
    }

    // Logs the fixture user in and returns the id the app received. Later requests therefore use
    // the sandbox's own ids.
    std::string userId(const fixture::User& user) {
        EXPECT_TRUE(f.logIn(user));
        return f.app->loginUser->user_id.value_or("");
    }

    fixture::ScreenFixture f;
};

TEST_F(HoldingServicesTest, TheVerifiedUserHoldsThirtyThreeTheOtherNone) {
    const std::string verified = userId(fixture::verifiedUser());
    const std::string other = userId(fixture::unverifiedUser());
    const struct {
        std::string user;
        const char* page;
        std::size_t rows;
    } cases[] = {{verified, "1", 30}, {verified, "2", 3}, {verified, "3", 0}, {other, "1", 0}};
    for (const auto& c : cases) {
        const Answer a = ask(c.user, c.page, "30");
        EXPECT_EQ(a.status, "SUCCESS") << c.user << " page " << c.page;
        EXPECT_EQ(a.rows.size(), c.rows) << c.user << " page " << c.page;
    }

    // One holding per project; a payment that failed holds nothing.
    const Answer all = ask(verified, "1", "100");
    // A page size of 100 is accepted while 101 is refused, so all 33 holdings fit on one page.
    ASSERT_EQ(all.rows.size(), 33u);
    int numeric = 0, withoutPicture = 0;
    // This walks the raw JSON, not the models, to see which keys and types were actually sent.
    for (const auto& holding : all.result) {
        numeric += holding["buyNum"].is_number() ? 1 : 0;
        withoutPicture += holding.contains("picUrl") ? 0 : 1;
        for (const char* key : {"name", "buyNum", "price", "date", "rate", "status", "personalChipId"}) {
            EXPECT_TRUE(holding.contains(key)) << key;
        }
    }
    // Exactly one holding sends buyNum as a JSON number and exactly one has no picUrl. These are
    // the shapes the card's rules must cope with.
    EXPECT_EQ(numeric, 1);
    EXPECT_EQ(withoutPicture, 1);
    // 19 characters holds a full date and time. The card later cuts it to the first 10.
    EXPECT_EQ(all.rows.front().date.value_or("").size(), 19u) << "date and time of the purchase";
}

// An absent, empty or unknown user_id gets the unknown-user message. For a known user, a pageStart
// of 0, a pageSize over 100 or a pageStart that is not a number gets the paging message.
TEST_F(HoldingServicesTest, UnknownUsersAndBadPagingAreRefused) {
    const struct {
        std::optional<std::string> user;
        const char* pageStart;
        const char* pageSize;
        const char* refusal;
    } cases[] = {
        {std::nullopt, "1", "30", "用户不存在"},
        {"", "1", "30", "用户不存在"},
        {"99999999", "1", "30", "用户不存在"},
        {"10000001", "0", "30", "分页参数不正确"},
        {"10000001", "1", "101", "分页参数不正确"},
        {"10000001", "一", "30", "分页参数不正确"},
    };
    for (const auto& c : cases) {
        const Answer a = ask(c.user, c.pageStart, c.pageSize);
        // value_or labels the case that sends no user_id.
        EXPECT_EQ(a.refusal, c.refusal) << c.user.value_or("(none)") << " " << c.pageStart << " " << c.pageSize;
    }
}

}  // namespace
