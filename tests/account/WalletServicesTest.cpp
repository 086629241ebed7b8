// The sandbox's withdrawal as the gateway would judge it: only a verified user, to the card, bank
// and name on file, an amount of at most two decimals above 0 and within the balance, deducted in
// cents so that the next account reply shows the rest.
#include "program/fixture/ScreenFixture.h"
#include "net/FirmSettings.h"
#include "net/GatewayCall.h"
#include "net/MyAccountModel.h"
#include "net/Services.h"
#include "net/URLDeal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Each test logs in the verified user in SetUp and then builds gateway requests by hand, without
// the screens.
class WalletServicesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(f.logIn(fixture::verifiedUser())); }

    // The refusal's text, or "SUCCESS".
    std::string withdraw(std::map<std::string, std::string> changes) {
        // Starts from a valid request for 100.00 to the logged-in user's card, name, bank code and
        // id; each entry in changes overwrites one field.
        std::map<std::string, std::string> fields = {{"orderAmt", "100.00"},
                                                     {"cardNo", f.app->loginUser->card_no.value_or("")},
                                                     {"acctName", f.app->loginUser->username.value_or("")},
                                                     {"bankcode", f.app->loginUser->bankcode.value_or("")},
                                                     {"userId", f.app->loginUser->user_id.value_or("")}};
        for (auto& [k, v] : changes) fields[k] = v;
        auto call = zt::GatewayCall(zt::services::cashpay);
        for (auto& [k, v] : fields) call.value(k, v);
        // Added after the changes are applied, so no case can alter it.
        call.value("businessId", zt::FirmSettings::current().businessId);
        std::string outcome;
        // Each of the three callbacks sets outcome, to "SUCCESS", the refusal's text or
        // "transport", so the wait below ends on whichever comes.
        zt::GatewayTicket ticket = call.send(zt::rawReply,
                                             [&](const nlohmann::json&) { outcome = "SUCCESS"; },
                                             [&](const nlohmann::json&, const std::string& m) { outcome = m; },
                                             [&](const zt::GatewayError&) { outcome = "transport"; });
        EXPECT_TRUE(f.waitUntil([&] { return !outcome.empty(); }));
        return outcome;
    }

    std::string withdrawable() {
        std::string amount;
        // Reads the balance through the same parser as the summary screen; "-" stands for a
        // missing field so the wait still ends.
        zt::GatewayTicket ticket = zt::GatewayCall(zt::services::myaccount)
                                       .value("userid", f.app->loginUser->user_id)
                                       .value("businessid", zt::FirmSettings::current().businessId)
                                       .send(&zt::URLDeal::getMyAccountInfo,
                                             [&](const zt::MyAccountModel& m) { amount = m.withdrow_amt.value_or("-"); });
        EXPECT_TRUE(f.waitUntil([&] { return !amount.empty(); }));
        return amount;
    }

    fixture::ScreenFixture f;
};

TEST_F(WalletServicesTest, OnlyAValidAmountToTheCardOnFileIsPaidOut) {
    const struct {
        std::map<std::string, std::string> changes;
        const char* outcome;
    } cases[] = {
        {{{"orderAmt", "1.234"}}, "提现金额不正确"},
        {{{"orderAmt", "0"}}, "提现金额不正确"},
        {{{"orderAmt", "-1"}}, "提现金额不正确"},
        {{{"orderAmt", "1e2"}}, "提现金额不正确"},
        {{{"orderAmt", "1200.01"}}, "可提现金额不足"},
        {{{"cardNo", "6222021002030405000"}}, "到账银行卡与实名信息不符"},
        {{{"acctName", "李雷"}}, "到账银行卡与实名信息不符"},
        {{{"userId", "99999999"}}, "用户不存在"},
        {{{"orderAmt", "1199.99"}}, "SUCCESS"},
        {{{"orderAmt", "0.02"}}, "可提现金额不足"},
        {{{"orderAmt", "0.01"}}, "SUCCESS"},
    };
    // The cases run in order and share one balance: refusals deduct nothing, 1199.99 of 1200.00
    // leaves 0.01, so 0.02 is then refused and 0.01 goes through, leaving 0.00 for the next check.
    // The message names the first changed value to tell the cases apart.
    for (const auto& c : cases) EXPECT_EQ(withdraw(c.changes), c.outcome) << c.changes.begin()->second;
    EXPECT_EQ(withdrawable(), "0.00");
}

TEST_F(WalletServicesTest, AnUnverifiedUserCannotWithdraw) {
    f.logOut();
    ASSERT_TRUE(f.logIn(fixture::unverifiedUser()));
    // Even with card, name and bank code given, the refusal is for the missing verification, and
    // the balance stays at 300.00.
    EXPECT_EQ(withdraw({{"cardNo", "6222021002030405067"}, {"acctName", "韩梅梅"}, {"bankcode", "0102"}}), "请先实名认证");
    EXPECT_EQ(withdrawable(), "300.00");
}

}  // namespace
