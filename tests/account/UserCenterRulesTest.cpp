// The user centre's rules without a window: the rows and the header from the user's record, what a
// profile reply copies, the head-photo key, and the field editor's checks.
#include "account/usercenter/AlterField.h"
#include "account/usercenter/HeadPhotoUpload.h"
#include "account/usercenter/UpLoadHeaderImageModel.h"
#include "account/usercenter/UserProfile.h"
#include "platform/foundation/Dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using zt::AlterField;
using zt::LoginModel;
using zt::UserProfile;

// The two users differ only in userStatus ("1" or "0"). Both have an empty id card and no card
// number.
LoginModel user(bool verified) {
    LoginModel u;
    u.userStatus = verified ? "1" : "0";
    u.username = "张伟";
    u.idcard = "";
    u.phone = "13800000001";
    u.card_no = std::nullopt;
    return u;
}

TEST(UserCenterRules, RowsFollowTheRecordAndTheVerification) {
    const LoginModel verified = user(true), unverified = user(false);
    const struct {
        int row;
        const char* text;
        bool arrowVerified, arrowUnverified;
        UserProfile::Action actionVerified, actionUnverified;
    } cases[] = {
        {UserProfile::nameRow, "姓名：张伟", false, true, UserProfile::Action::none, UserProfile::Action::realName},
        {UserProfile::idNumberRow, "身份证号：", false, true, UserProfile::Action::none, UserProfile::Action::realName},
        {UserProfile::phoneRow, "手机号码：13800000001", false, false, UserProfile::Action::none, UserProfile::Action::none},
        {UserProfile::emailRow, "邮箱：", true, true, UserProfile::Action::editEmail, UserProfile::Action::editEmail},
        {UserProfile::cardRow, "提现银行卡：", false, true, UserProfile::Action::none, UserProfile::Action::realName},
    };
    // Each row is checked for its text, and for its arrow and tap action under both users.
    for (const auto& c : cases) {
        EXPECT_EQ(UserProfile::rowText(c.row, verified), c.text) << c.row;
        EXPECT_EQ(UserProfile::hasDisclosure(c.row, verified), c.arrowVerified) << c.row;
        EXPECT_EQ(UserProfile::hasDisclosure(c.row, unverified), c.arrowUnverified) << c.row;
        EXPECT_EQ(UserProfile::action(c.row, verified), c.actionVerified) << c.row;
        EXPECT_EQ(UserProfile::action(c.row, unverified), c.actionUnverified) << c.row;
    }
    LoginModel filled = verified;
    // With a number filled in, the label changes from "身份证号：" to "身份证号码：".
    filled.idcard = "110105199003071239";
    EXPECT_EQ(UserProfile::rowText(UserProfile::idNumberRow, filled), "身份证号码：110105199003071239");
    // Only "1" is verified.
    LoginModel odd = verified;
    odd.userStatus = std::nullopt;
    // A missing status is treated as unverified, so the name row still opens verification.
    EXPECT_EQ(UserProfile::action(UserProfile::nameRow, odd), UserProfile::Action::realName);

    EXPECT_EQ(UserProfile::headerName(verified), "张伟");
    EXPECT_EQ(UserProfile::headerPhone(verified), std::optional<std::string>("13800000001"));
    // Without verification, the header shows the phone in place of the name and gives no separate
    // phone text.
    EXPECT_EQ(UserProfile::headerName(unverified), "13800000001");
    EXPECT_EQ(UserProfile::headerPhone(unverified), std::nullopt) << "the phone line keeps its text";
}

TEST(UserCenterRules, ReplyCopiesWhatItHoldsForTheUserAsked) {
    LoginModel record = user(true);
    record.picurl = "http://old/picture.png";
    record.email = "old@example.com";
    record.user_id = "10000001";

    zt::UserCenterModel reply;
    reply.user_id = "10000001";
    reply.email = "new@example.com";
    reply.card_no = "";
    reply.address = "不复制";
    // Copies the reply only when its user_id equals the id that was asked for, and returns true
    // when it does.
    ASSERT_TRUE(UserProfile::applyReply(reply, "10000001", record));
    EXPECT_EQ(record.email, std::optional<std::string>("new@example.com"));
    EXPECT_EQ(record.card_no, std::optional<std::string>("")) << "an empty value is a value";
    EXPECT_EQ(record.picurl, std::optional<std::string>("http://old/picture.png")) << "absent: kept";
    EXPECT_EQ(record.userStatus, std::optional<std::string>("1")) << "absent: still verified";
    // The reply's address is not among what gets copied, so the record stays without one.
    EXPECT_EQ(record.address, std::nullopt);

    zt::UserCenterModel other;
    other.user_id = "10000002";
    other.email = "theirs@example.com";
    // A reply for user "10000002" while "10000001" was asked is refused, and the record keeps the
    // e-mail copied before.
    EXPECT_FALSE(UserProfile::applyReply(other, "10000001", record));
    EXPECT_EQ(record.email, std::optional<std::string>("new@example.com"));
}

TEST(UserCenterRules, HeadPhotoKeyIsPrefixTimeAndUserId) {
    const double t = fnd::Dates::fromComponents({2016, 3, 1, 14, 5, 9});
    // Prefix "dev/headphoto/", then the time as "2016-03-01" and "14-05-09" with nothing between
    // them, then the user id "37".
    EXPECT_EQ(zt::HeadPhotoUpload::objectKey(t, "37"), "dev/headphoto/2016-03-0114-05-0937");
    // One second: one key.
    EXPECT_EQ(zt::HeadPhotoUpload::objectKey(t + 0.4, "37"), zt::HeadPhotoUpload::objectKey(t, "37"));
}

TEST(UserCenterRules, UploadReplyRecordTakesItsThreeKeysOnly) {
    zt::UpLoadHeaderImageModel record;
    zt::fillByKey(record, nlohmann::json::parse(
                              R"({"status":"SUCCESS","message":7,"message_desc":"上传成功","headphoto":"x","user_id":"37"})"));
    EXPECT_EQ(record.status, std::optional<std::string>("SUCCESS"));
    EXPECT_EQ(record.message, std::optional<std::string>("7"));
    EXPECT_EQ(record.message_desc, std::optional<std::string>("上传成功"));
    EXPECT_EQ(zt::UpLoadHeaderImageModel::fields().size(), 3u) << "nothing else of the reply is kept";

    zt::UpLoadHeaderImageModel refused;
    // A null value leaves the field absent, just as a missing key does.
    zt::fillByKey(refused, nlohmann::json::parse(R"({"status":"FAIL","message_desc":null})"));
    EXPECT_EQ(refused.status, std::optional<std::string>("FAIL"));
    EXPECT_FALSE(refused.message);
    EXPECT_FALSE(refused.message_desc);
}

// Blank text made only of spaces and tabs counts as empty. The two identity numbers differ only in
// their last character, so that character decides whether the number passes.
TEST(UserCenterRules, FieldEditorChecksAndTrims) {
    const struct {
        const char* title;
        const char* text;
        std::optional<std::string> problem;
    } cases[] = {
        {"邮箱", "", AlterField::emptyMessage},
        {"邮箱", "   ", AlterField::emptyMessage},
        {"姓名", " \t ", AlterField::emptyMessage},
        {"邮箱", "not-an-address", AlterField::emailMessage},
        {"邮箱", "  li.lei@example.com ", std::nullopt},
        {"身份证号", "110105199003071230", AlterField::identityMessage},
        {"身份证号", "110105199003071239", std::nullopt},
        {"姓名", "李雷", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlterField::problem(c.title, c.text), c.problem) << c.title << " [" << c.text << "]";
    }
    // Spaces and tabs are trimmed from both ends.
    EXPECT_EQ(AlterField::value("  li.lei@example.com \t"), "li.lei@example.com");
    // Maps the editor's title to the request field, and gives none for a title it does not know.
    EXPECT_EQ(AlterField::fieldName("邮箱"), std::optional<std::string>("email"));
    EXPECT_EQ(AlterField::fieldName("姓名"), std::optional<std::string>("username"));
    EXPECT_EQ(AlterField::fieldName("身份证号"), std::optional<std::string>("id_number"));
    EXPECT_EQ(AlterField::fieldName("地址"), std::nullopt);
}

}  // namespace
