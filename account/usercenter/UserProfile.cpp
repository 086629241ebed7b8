/*
 * Implements the user centre's row rules from one table, kRows, indexed by the Row enum, together
 * with a verification test on the record's userStatus. Row text, icon, disclosure and tap action
 * each come from the row number and the record alone; out-of-range rows give an empty text and an
 * empty icon. applyReply merges a profile reply into a record one field at a time.
 */
#include "account/usercenter/UserProfile.h"

namespace zt {
namespace {

const std::string& textOf(const Text& text) {
    // The static empty string keeps the returned reference valid for absent values.
    static const std::string none;
    return text ? *text : none;
}

// The label and the record's field of each row.
struct RowRule {
    const char* icon;
    const char* filled;  // followed by the value
    const char* empty;
    Text LoginModel::*field;
};

// Entries must stay in Row enum order, because rows index this table directly.
constexpr RowRule kRows[UserProfile::rowCount] = {
    {"userName", "姓名：", "姓名：", &LoginModel::username},
    {"Id card", "身份证号码：", "身份证号：", &LoginModel::idcard},
    {"phone", "手机号码：", "手机号码：", &LoginModel::phone},
    {"email", "邮箱：", "邮箱：", &LoginModel::email},
    {"iconfont-tixian", "提现银行卡：", "提现银行卡：", &LoginModel::card_no},
};

bool validRow(int row) { return row >= 0 && row < UserProfile::rowCount; }

// Rows that real-name verification fills.
bool verificationRow(int row) {
    return row == UserProfile::nameRow || row == UserProfile::idNumberRow || row == UserProfile::cardRow;
}

}  // namespace

// Only the exact value "1" counts as verified; an absent or other value is unverified.
bool UserProfile::isVerified(const LoginModel& user) { return user.userStatus == std::optional<std::string>("1"); }

const char* UserProfile::iconName(int row) { return validRow(row) ? kRows[row].icon : ""; }

std::string UserProfile::rowText(int row, const LoginModel& user) {
    if (!validRow(row)) return {};
    const RowRule& rule = kRows[row];
    const std::string& value = textOf(user.*rule.field);
    // A phone value of "123" gives "手机号码：123"; an empty or absent value gives the bare label,
    // which for the ID row is "身份证号：" rather than the filled label.
    return value.empty() ? std::string(rule.empty) : rule.filled + value;
}

bool UserProfile::hasDisclosure(int row, const LoginModel& user) {
    // The e-mail row always shows a disclosure, whether or not the user is verified.
    if (row == emailRow) return true;
    return verificationRow(row) && !isVerified(user);
}

UserProfile::Action UserProfile::action(int row, const LoginModel& user) {
    if (row == emailRow) return Action::editEmail;
    if (verificationRow(row) && !isVerified(user)) return Action::realName;
    return Action::none;
}

std::string UserProfile::headerName(const LoginModel& user) {
    // An unverified user's name line shows the phone number instead.
    return isVerified(user) ? textOf(user.username) : textOf(user.phone);
}

std::optional<std::string> UserProfile::headerPhone(const LoginModel& user) {
    if (!isVerified(user)) return std::nullopt;
    return textOf(user.phone);
}

bool UserProfile::applyReply(const UserCenterModel& reply, std::string_view askedUserId, LoginModel& user) {
    // A reply without user_id is accepted; only a present id that differs from the one asked for
    // is rejected.
    if (reply.user_id && *reply.user_id != askedUserId) return false;
    auto copy = [](const Text& from, Text& to) {
        // An absent field leaves the record's existing value untouched.
        if (from) to = from;
    };
    copy(reply.user_pic_url, user.picurl);
    copy(reply.user_name, user.username);
    copy(reply.nickname, user.nickname);
    copy(reply.user_status, user.userStatus);
    copy(reply.user_level, user.user_level);
    copy(reply.id_number, user.idcard);
    copy(reply.phone_no, user.phone);
    copy(reply.email, user.email);
    copy(reply.bankcode, user.bankcode);
    copy(reply.bankname, user.bankname);
    copy(reply.card_no, user.card_no);
    return true;
}

}  // namespace zt
