#pragma once
// The rules of a withdrawal, apart from the views: what the bank row and the hint say, the check
// of the amount on every keystroke, and the checks before "morve.app.cashpay" is sent.
//
// - Amounts are exact cents (Money). The withdrawable amount is the account record's withdrow_amt
//   as the gateway sends it; without a record, or with a text that is no amount, it is 0.
// - The live check reads the amount typed so far: its leading digits and at most two decimals
//   ("100." reads 100, "" and "abc" read 0). Above the withdrawable amount it is over; otherwise the
//   hint shows what would remain, "%.2f".
// - Before sending, the amount kept from the press is read by the same rule as the live check: it
//   must be above 0 and within the withdrawable amount; the user record must hold a card, a bank
//   code, a name and a user id. The amount goes out exactly as typed ("0100", "100.", "100.5").

#include "net/LoginModel.h"
#include "net/Money.h"
#include "net/MyAccountModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zt {

class WithdrawalCheck {
public:
    static constexpr const char* noCardText = "无银行卡";
    static constexpr const char* hintPrefix = "可提现金额：¥";
    static constexpr const char* overText = "输入金额超过可提现金额！";
    static constexpr const char* emptyText = "请输入提现金额！";
    static constexpr const char* notEnoughText = "可提现金额不足！";
    static constexpr const char* missingCardText = "到账银行卡信息不完整，无法提现！";

    // "<bank name>(<last four of the card>)" when the record names a bank, else "无银行卡".
    static std::string bankRow(const LoginModel& user);
    // The last four characters of the card number, or all of it when it is shorter.
    static std::string lastFour(std::string_view cardNo);

    static Money withdrawable(const std::optional<MyAccountModel>& account);
    // The hint before any edit: the withdrawable amount exactly as the gateway sent it ("¥0" without one).
    static std::string deliveredHint(const std::optional<MyAccountModel>& account);

    struct Live {
        bool over = false;
        std::string hint;
    };
    static Live live(std::string_view typed, const std::optional<MyAccountModel>& account);
    // The amount a half-typed text stands for (see above).
    static Money leadingAmount(std::string_view typed);

    // What "morve.app.cashpay" carries besides the business id.
    struct Request {
        std::string orderAmt;
        std::string cardNo;
        std::string acctName;
        std::string bankcode;
        std::string userId;
    };
    // The request, or the text of the toast that stops it.
    static std::variant<Request, std::string> prepare(std::string_view money, const LoginModel& user,
                                                       const std::optional<MyAccountModel>& account);
};

}  // namespace zt
