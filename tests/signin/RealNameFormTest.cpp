// The real-name form's checks and the values its request carries, and the bank chooser's
// arithmetic.
#include "signin/realname/BankChooser.h"
#include "signin/realname/RealNameForm.h"

#include <gtest/gtest.h>

namespace {

using zt::BankChooser;
using zt::RealNameForm;

constexpr const char* kId = "110105199003071239";  // a valid number with its check digit
constexpr const char* kCard = "6222021002030405067";  // passes the Luhn check

// A form that passes every check: name, identity number, card, an empty e-mail, bank name, bank
// code and user id, in the order Input takes them; the "complete" case shows that an empty e-mail
// is accepted.
RealNameForm::Input complete() {
    return {"张伟", kId, kCard, "", std::string("icbc"), std::string("0102"), std::string("10000002")};
}

TEST(RealNameFormTest, ChecksInOrderWithTheirMessages) {
    struct Case {
        const char* what;
        void (*change)(RealNameForm::Input&);
        std::optional<std::string> expected;
    };
    // The cases follow the order of the checks, and each changes one field of complete() except
    // the last.
    const Case cases[] = {
        {"complete", [](RealNameForm::Input&) {}, std::nullopt},
        {"no name", [](RealNameForm::Input& in) { in.name.clear(); }, "用户名不能为空!"},
        {"a name of blanks", [](RealNameForm::Input& in) { in.name = "   "; }, "用户名不能为空!"},
        {"no identity number", [](RealNameForm::Input& in) { in.idNumber.clear(); }, "身份证号不能为空!"},
        {"a wrong check digit", [](RealNameForm::Input& in) { in.idNumber = "110105199003071234"; },
         "请输入有效身份证号!"},
        {"no bank", [](RealNameForm::Input& in) { in.bankName.reset(); }, "请选择银行!"},
        {"a bank without a code", [](RealNameForm::Input& in) { in.bankCode = ""; }, "请选择银行!"},
        {"no card", [](RealNameForm::Input& in) { in.cardNo.clear(); }, "提现银行卡号不能为空!"},
        {"a card failing Luhn", [](RealNameForm::Input& in) { in.cardNo = "6222021002030405068"; },
         "请输入有效银行卡号!"},
        {"a bad e-mail", [](RealNameForm::Input& in) { in.email = "someone@"; }, "邮箱格式不正确!"},
        {"no user id", [](RealNameForm::Input& in) { in.userId.reset(); }, "请先登录!"},
        // The first failing check wins: an empty name before a bad e-mail.
        {"two faults",
         [](RealNameForm::Input& in) {
             in.name.clear();
             in.email = "x";
         },
         "用户名不能为空!"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh complete form, so only its own change can fail.
        RealNameForm::Input input = complete();
        c.change(input);
        // problem() gives the first failing check's message, or nullopt when every check passes.
        EXPECT_EQ(RealNameForm::problem(input), c.expected) << c.what;
    }
}

TEST(RealNameFormTest, ValuesAreSentAsChecked) {
    RealNameForm::Input input = complete();
    input.name = "  张伟 ";
    // Expected back trimmed, with the lowercase x in the last place raised to X.
    input.idNumber = " 11010519900307123x";
    // The spaces inside the card number are dropped, which gives kCard.
    input.cardNo = "6222 0210 0203 0405 067";
    input.email = " zw@example.com ";
    const RealNameForm::Values v = RealNameForm::values(input);
    EXPECT_EQ(v.username, "张伟");
    EXPECT_EQ(v.id_number, "11010519900307123X");
    EXPECT_EQ(v.card_no, kCard);
    EXPECT_EQ(v.email, "zw@example.com");
    EXPECT_EQ(v.bankcode, "0102");
    EXPECT_EQ(v.bankname, "icbc");
    EXPECT_EQ(v.user_id, "10000002");
}

TEST(RealNameFormTest, TheCardNumberSentLacksEveryBlankItsCheckSkips) {
    // An ideographic space (U+3000), a tab with a no-break space (U+00A0), and spaces at the ends:
    // each input must pass the card check and be absent from the sent number.
    for (const char* typed : {"6222\u30000210\u30000203\u30000405\u3000067", "6222\t0210 0203\u00a00405 067",
                              " 6222021002030405067 "}) {
        RealNameForm::Input input = complete();
        input.cardNo = typed;
        EXPECT_FALSE(RealNameForm::problem(input)) << typed;
        EXPECT_EQ(RealNameForm::values(input).card_no, kCard) << typed;
    }
}

TEST(BankChooserTest, TwoColumnsRowByRowInAScrollViewThatFitsThemAll) {
    // buttonFrame(index, sx, sy): index / 2 picks the row, 40 high, and index % 2 the column, 160
    // apart, for a 110 by 30 button. Index 3 is row 1, column 1, so it sits at (160, 40).
    EXPECT_EQ(BankChooser::buttonFrame(0, 1, 1), (gfx::Rect{0, 0, 110, 30}));
    EXPECT_EQ(BankChooser::buttonFrame(3, 1, 1), (gfx::Rect{160, 40, 110, 30}));
    // Index 4 starts row 2 in column 0; y and height take the vertical scale, and width takes the
    // horizontal one.
    EXPECT_EQ(BankChooser::buttonFrame(4, 1.171875, 1.174), (gfx::Rect{0, 80 * 1.174, 110 * 1.171875, 30 * 1.174}));
    EXPECT_EQ(BankChooser::contentHeight(0, 1), 0);
    // 17 banks round up to 9 rows, so 9 × 40 = 360; with a scale of 2, 18 banks give 9 × 80 = 720.
    EXPECT_EQ(BankChooser::contentHeight(17, 1), 9 * 40);
    EXPECT_EQ(BankChooser::contentHeight(18, 2), 9 * 80);
}

TEST(BankChooserTest, MenuHeightFollowsTheScreen) {
    // Screen heights 480, 568, 667 and 736 give menu heights of 150, 180, 200 and 250.
    EXPECT_EQ(BankChooser::menuHeight(480), 150);
    EXPECT_EQ(BankChooser::menuHeight(568), 180);
    EXPECT_EQ(BankChooser::menuHeight(667), 200);
    EXPECT_EQ(BankChooser::menuHeight(736), 250);
}

TEST(BankChooserTest, OnlyPlainNamesNamePictures) {
    // Names made of ASCII letters, digits and underscores, up to 32 characters, name a picture and
    // are lowercased; an empty name, path characters, non-ASCII letters, a space or a 33rd
    // character give none.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"ICBC", "icbc"},
        {"bank_02", "bank_02"},
        {"", std::nullopt},
        {"../secret", std::nullopt},
        {"中国银行", std::nullopt},
        {"a b", std::nullopt},
        {"abcdefghijklmnopqrstuvwxyz012345", "abcdefghijklmnopqrstuvwxyz012345"},
        {"abcdefghijklmnopqrstuvwxyz0123456", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(BankChooser::pictureName(name), expected) << name;
}

}  // namespace
