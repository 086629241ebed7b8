// The rules of a withdrawal without a window: the bank row, the hints, the live check in exact
// cents, and what stops a request before it is sent.
#include "account/wallet/WithdrawalCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

namespace {

using zt::WithdrawalCheck;

// Builds an account record whose only set field is the withdrawable amount. Passing nullopt gives
// a record that exists but has no amount, which the hint and live checks treat as zero.
zt::MyAccountModel account(std::optional<std::string> withdrawable) {
    zt::MyAccountModel m;
    m.withdrow_amt = std::move(withdrawable);
    return m;
}

// A user with every field that prepare copies into a Request.
// NoRequestWithoutACardABankANameOrAUser clears these fields one at a time to show that each one
// is required.
zt::LoginModel verified() {
    zt::LoginModel u;
    u.user_id = "10000001";
    u.username = "张伟";
    u.card_no = "6222021002030405067";
    u.bankcode = "0102";
    u.bankname = "icbc";
    u.userStatus = "1";
    return u;
}

// The last four are counted in characters, not bytes: the fourth case's card is multibyte text and
// the row keeps its last four characters whole. A three-digit card shows all three, and no card
// shows empty brackets. An empty or missing bank name replaces the whole row with the no-card
// text, whatever the card.
TEST(WithdrawalCheckTest, TheBankRowNamesTheBankAndTheLastFourDigitsOfHoweverLongACard) {
    const struct {
        std::optional<std::string> bank, card;
        std::string row;
    } cases[] = {
        {"icbc", "6222021002030405067", "icbc(5067)"},
        {"icbc", "123", "icbc(123)"},
        {"icbc", std::nullopt, "icbc()"},
        {"工行", "卡号一二三四五", "工行(二三四五)"},  // cut between characters
        {"", "6222021002030405067", "无银行卡"},
        {std::nullopt, "6222", "无银行卡"},
    };
    for (const auto& c : cases) {
        zt::LoginModel u;
        u.bankname = c.bank;
        u.card_no = c.card;
        // Streaming the card, or "(none)", into the failure message tells which case failed.
        EXPECT_EQ(WithdrawalCheck::bankRow(u), c.row) << c.card.value_or("(none)");
    }
}

// The amount is copied as received, not reformatted to two decimals: "1200" stays "1200". A record
// without the amount and no record at all both show 0.
TEST(WithdrawalCheckTest, TheFirstHintShowsTheAmountAsDeliveredOrZeroWithoutARecord) {
    EXPECT_EQ(WithdrawalCheck::deliveredHint(account("1200")), "可提现金额：¥1200");
    EXPECT_EQ(WithdrawalCheck::deliveredHint(account(std::nullopt)), "可提现金额：¥0");
    EXPECT_EQ(WithdrawalCheck::deliveredHint(std::nullopt), "可提现金额：¥0");
}

// The balance and the typed amount are both turned into whole cents before comparing. That is why
// 30 - 10 gives exactly 0.20. Extra decimals are cut, not rounded: 99.999 becomes 9999 cents, and
// 120000 - 9999 = 110001, shown as 1100.01. Empty or unparsable input counts as zero and leaves
// the full balance. A 20-digit amount is judged over rather than wrapping. Without a record the
// balance is zero, so 5 is over and 0 is not.
TEST(WithdrawalCheckTest, TheLiveCheckComparesAndSubtractsInExactCents) {
    const struct {
        std::optional<zt::MyAccountModel> account;
        const char* typed;
        bool over;
        const char* hint;
    } cases[] = {
        {account("1200.00"), "100", false, "可提现金额：¥1100.00"},
        {account("1200.00"), "1200", false, "可提现金额：¥0.00"},  // equal is allowed
        {account("1200.00"), "1200.01", true, "输入金额超过可提现金额！"},
        {account("0.30"), "0.1", false, "可提现金额：¥0.20"},  // 0.3 - 0.1, no float residue
        {account("1200.00"), "", false, "可提现金额：¥1200.00"},
        {account("1200.00"), "100.", false, "可提现金额：¥1100.00"},
        {account("1200.00"), "99.999", false, "可提现金额：¥1100.01"},
        {account("1200.00"), "abc", false, "可提现金额：¥1200.00"},
        {account("1200.00"), "99999999999999999999", true, "输入金额超过可提现金额！"},
        {std::nullopt, "5", true, "输入金额超过可提现金额！"},  // no record yet: nothing to withdraw
        {std::nullopt, "0", false, "可提现金额：¥0.00"},
    };
    for (const auto& c : cases) {
        // live returns the over flag and the hint text together. When not over, the hint is the
        // balance minus the amount, with two decimals.
        const auto live = WithdrawalCheck::live(c.typed, c.account);
        EXPECT_EQ(live.over, c.over) << c.typed;
        EXPECT_EQ(live.hint, c.hint) << c.typed;
    }
}

// An empty amount has its own refusal text. Zero, negative and unparsable amounts share the
// insufficient-balance text. An amount above the balance gets the over text. An accepted amount
// goes into orderAmt exactly as typed, with any leading zero, trailing dot or third decimal kept.
TEST(WithdrawalCheckTest, ARequestGoesOutOnlyWithAValidAmountAndTheCardOnRecord) {
    const auto balance = account("1200.00");
    const struct {
        const char* money;
        const char* refusal;  // nullptr: sent
        const char* sent;
    } cases[] = {
        {"", "请输入提现金额！", nullptr},
        {"0", "可提现金额不足！", nullptr},
        {"0.00", "可提现金额不足！", nullptr},
        {"abc", "可提现金额不足！", nullptr},
        {"-5", "可提现金额不足！", nullptr},
        {"1200.01", "输入金额超过可提现金额！", nullptr},
        // As typed, never reformatted.
        {"100", nullptr, "100"},
        {"0100", nullptr, "0100"},
        {"100.5", nullptr, "100.5"},
        {"100.", nullptr, "100."},
        {"1.234", nullptr, "1.234"},
        {"1200", nullptr, "1200"},
    };
    for (const auto& c : cases) {
        // The result is a variant: a string holds the refusal shown to the user, and a Request
        // holds what would be sent.
        const auto result = WithdrawalCheck::prepare(c.money, verified(), balance);
        if (c.refusal) {
            ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.money;
            EXPECT_EQ(std::get<std::string>(result), c.refusal) << c.money;
        } else {
            ASSERT_TRUE(std::holds_alternative<WithdrawalCheck::Request>(result)) << c.money;
            const auto& request = std::get<WithdrawalCheck::Request>(result);
            // Comparing with the typed text, not a formatted number, shows that the request
            // carries the input unchanged.
            EXPECT_EQ(request.orderAmt, c.sent);
            EXPECT_EQ(request.cardNo, "6222021002030405067");
            EXPECT_EQ(request.acctName, "张伟");
            EXPECT_EQ(request.bankcode, "0102");
            EXPECT_EQ(request.userId, "10000001");
        }
    }
}

// The hint and the send button must never disagree. Whenever live says over, prepare must refuse
// with the same overText. Whenever live says not over, prepare must give a Request. For example,
// 1200.001 is cut to 120000 cents, equal to the balance, so both accept it.
TEST(WithdrawalCheckTest, TheHintAndThePressJudgeAnAmountAlike) {
    const auto balance = account("1200.00");
    for (const char* typed : {"100.", "100", "0.5", "99.999", "1200", "1200.", "1200.001", "1200.01", "5e3", "12abc"}) {
        const auto live = WithdrawalCheck::live(typed, balance);
        const auto result = WithdrawalCheck::prepare(typed, verified(), balance);
        if (live.over) {
            ASSERT_TRUE(std::holds_alternative<std::string>(result)) << typed;
            EXPECT_EQ(std::get<std::string>(result), WithdrawalCheck::overText) << typed;
        } else {
            EXPECT_TRUE(std::holds_alternative<WithdrawalCheck::Request>(result))
                << typed << " showed " << live.hint << " and was then refused";
        }
    }
}

TEST(WithdrawalCheckTest, NoRequestWithoutACardABankANameOrAUser) {
    // Pointers to member let one loop cover four fields. Each field is tried both unset and empty,
    // and either way prepare refuses with missingCardText, even though the amount 100 is valid.
    for (auto field : {&zt::LoginModel::card_no, &zt::LoginModel::bankcode, &zt::LoginModel::username,
                       &zt::LoginModel::user_id}) {
        for (const std::optional<std::string>& missing : {std::optional<std::string>(), std::optional<std::string>("")}) {
            auto user = verified();
            // Assigns through the pointer to member, so only this one field differs from the full
            // user.
            user.*field = missing;
            const auto result = WithdrawalCheck::prepare("100", user, account("1200.00"));
            ASSERT_TRUE(std::holds_alternative<std::string>(result));
            EXPECT_EQ(std::get<std::string>(result), WithdrawalCheck::missingCardText);
        }
    }
}

}  // namespace
