/*
 * Stateless rules of a withdrawal: text for the bank row and the hint, the reading of a typed
 * amount, and the checks that turn typed text and the user record into a cashpay request or a
 * refusal text. leadingAmount is the one reading of typed text, used by live on each keystroke and
 * by prepare on the press, so both see the same amount.
 */
#include "account/wallet/WithdrawalCheck.h"

#include <limits>

namespace zt {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// UTF-8 continuation bytes have 10 as their top two bits: 0xA5 & 0xC0 is 0x80.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

const std::string& textOf(const Text& text) {
    // This is static, so the reference returned for an absent Text stays valid after the call.
    static const std::string empty;
    return text ? *text : empty;
}

}  // namespace

std::string WithdrawalCheck::lastFour(std::string_view cardNo) {
    // Counted in characters, so a cut never splits one.
    std::size_t start = cardNo.size();
    // The walk goes back from the end and counts a character at each lead byte. For "1234567" it
    // stops with start at 3 and returns "4567"; a shorter text is returned whole.
    for (int characters = 0; start > 0 && characters < 4;) {
        --start;
        if (!isContinuation(cardNo[start])) ++characters;
    }
    return std::string(cardNo.substr(start));
}

std::string WithdrawalCheck::bankRow(const LoginModel& user) {
    const std::string& bank = textOf(user.bankname);
    // Without a bank name the row reads "无银行卡", even when a card number is present.
    if (bank.empty()) return noCardText;
    return bank + "(" + lastFour(textOf(user.card_no)) + ")";
}

Money WithdrawalCheck::withdrawable(const std::optional<MyAccountModel>& account) {
    if (!account || !account->withdrow_amt) return Money::zero();
    // A text that does not parse counts as zero.
    return Money::parseGateway(*account->withdrow_amt).value_or(Money::zero());
}

std::string WithdrawalCheck::deliveredHint(const std::optional<MyAccountModel>& account) {
    const std::string delivered = account ? textOf(account->withdrow_amt) : std::string();
    return std::string(hintPrefix) + (delivered.empty() ? "0" : delivered);
}

Money WithdrawalCheck::leadingAmount(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size() && isDigit(typed[i])) ++i;
    // Text with no leading digit, such as ".5" or "", reads as zero.
    if (i == 0) return Money::zero();
    std::string text(typed.substr(0, i));
    if (i < typed.size() && typed[i] == '.') {
        std::size_t j = i + 1;
        while (j < typed.size() && j - i <= 2 && isDigit(typed[j])) ++j;
        // A bare point adds nothing, so "100." keeps "100".
        if (j > i + 1) text += typed.substr(i, j - i);
    }
    // Digits beyond what cents can hold are no amount at all: they read as more than any balance.
    return Money::parseTyped(text).value_or(Money::fromCents(std::numeric_limits<std::int64_t>::max()));
}

WithdrawalCheck::Live WithdrawalCheck::live(std::string_view typed, const std::optional<MyAccountModel>& account) {
    const Money available = withdrawable(account);
    const Money entered = leadingAmount(typed);
    if (entered > available) return {true, overText};
    const auto rest = available.minus(entered);
    // If minus yields no value, the remainder shown is zero.
    return {false, std::string(hintPrefix) + rest.value_or(Money::zero()).format()};
}

std::variant<WithdrawalCheck::Request, std::string> WithdrawalCheck::prepare(
    std::string_view money, const LoginModel& user, const std::optional<MyAccountModel>& account) {
    if (money.empty()) return std::string(emptyText);
    // The live check's reading, so that an amount whose remainder was shown is never refused here.
    const Money amount = leadingAmount(money);
    // "0", "0.00" and "abc" all read as zero and get the not-enough text.
    if (amount <= Money::zero()) return std::string(notEnoughText);
    if (amount > withdrawable(account)) return std::string(overText);
    Request request{std::string(money), textOf(user.card_no), textOf(user.username), textOf(user.bankcode),
                    textOf(user.user_id)};
    // Any one empty field stops the request.
    if (request.cardNo.empty() || request.acctName.empty() || request.bankcode.empty() || request.userId.empty()) {
        return std::string(missingCardText);
    }
    return request;
}

}  // namespace zt
