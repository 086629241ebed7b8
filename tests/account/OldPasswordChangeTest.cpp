// The older password form: its keystroke warnings and submit checks as a table, and the screen
// typed into by the keyboard (warnings over the scroll view, nothing sent, the keyboard lift).
#include "account/oldpassword/OldPasswordCheck.h"
#include "account/oldpassword/changePwdViewController.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using zt::OldPasswordCheck;

// edit accepts a keystroke for each of the three known tags and rejects an unknown one (7). For
// newTag it warns tooShort below six characters, counted in UTF-16 units, so three emoji make six;
// an empty text warns too. repeatTag warns repeatDiffers while the text differs from fresh, and
// oldTag never warns.
TEST(OldPasswordRules, KeystrokesAreAlwaysAcceptedAndWarnedAbout) {
    const struct {
        int tag;
        const char* next;
        const char* fresh;
        bool accepted;
        std::optional<std::string> warning;
    } cases[] = {
        {OldPasswordCheck::oldTag, "a", "", true, std::nullopt},
        {OldPasswordCheck::newTag, "a", "", true, OldPasswordCheck::tooShort},
        {OldPasswordCheck::newTag, "abcde", "", true, OldPasswordCheck::tooShort},
        {OldPasswordCheck::newTag, "abcdef", "", true, std::nullopt},
        {OldPasswordCheck::newTag, "密码密码密码", "", true, std::nullopt},  // six characters, not bytes
        {OldPasswordCheck::newTag, "😀😀😀", "", true, std::nullopt},        // six UTF-16 units
        {OldPasswordCheck::newTag, "", "", true, OldPasswordCheck::tooShort},
        {OldPasswordCheck::repeatTag, "abc", "abcdef", true, OldPasswordCheck::repeatDiffers},
        {OldPasswordCheck::repeatTag, "abcdef", "abcdef", true, std::nullopt},
        {7, "x", "", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto e = OldPasswordCheck::edit(c.tag, c.next, c.fresh);
        EXPECT_EQ(e.accepted, c.accepted) << c.tag << " " << c.next;
        EXPECT_EQ(e.warning, c.warning) << c.tag << " " << c.next;
    }
}

// The repeat is checked first: a repeat that differs gives mismatch even when the new password
// also equals the old. Three empty fields are all equal, so they give sameAsOld; nullopt means
// both checks pass.
TEST(OldPasswordRules, SubmitChecksTheRepeatFirstAndIsSilentWhenBothChecksPass) {
    const struct {
        const char* old;
        const char* fresh;
        const char* repeat;
        std::optional<std::string> toast;
    } cases[] = {
        {"same12", "same12", "other1", OldPasswordCheck::mismatch},  // differs, though also equal to the old
        {"old123", "new123", "", OldPasswordCheck::mismatch},
        {"same12", "same12", "same12", OldPasswordCheck::sameAsOld},
        {"old123", "new123", "new123", std::nullopt},
        {"", "", "", OldPasswordCheck::sameAsOld},
    };
    for (const auto& c : cases) EXPECT_EQ(OldPasswordCheck::submit(c.old, c.fresh, c.repeat), c.toast) << c.fresh;
}

// SetUp builds the screen through its route and pushes it; a failed cast stops the test before it
// starts.
class OldPasswordScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::dynamic_pointer_cast<zt::changePwdViewController>(zt::routes::changePwdViewController.make());
        ASSERT_TRUE(screen);
        f.push(screen);
    }
    // Boxes pile up in the scroll view, so the counts are cumulative from the start of the test.
    int toasts(const std::string& detail) {
        int n = 0;
        for (const auto& box : ui::ProgressHud::boxesInView(*screen->scrollView())) {
            n += box->detailsLabelText() == detail;
        }
        return n;
    }
    // Requests that could change a password (the tab bar's own screens load meanwhile).
    std::size_t requests() {
        std::size_t n = 0;
        for (const auto& r : f.gateway().received()) {
            n += r.what == zt::services::modifypassword || r.what == zt::services::forgectpassword;
        }
        return n;
    }

    fixture::ScreenFixture f;
    std::shared_ptr<zt::changePwdViewController> screen;
};

// Typing "abcdef" one key at a time leaves lengths 1 to 5 short, which gives five tooShort boxes.
// The repeat's prefixes "a" to "abcde" all differ from "abcdef", which gives five repeatDiffers
// boxes. When the old password equals the new one, submit shows sameAsOld once; with a different
// old one it shows nothing and sends nothing, and nothing had been sent before either.
TEST_F(OldPasswordScreenTest, TypingWarnsUntilTheTextIsRightAndSubmitSendsNothing) {
    const auto& form = screen->pwdView();
    EXPECT_EQ(screen->title(), "修改密码");
    EXPECT_TRUE(form->afterPwd->isSecureTextEntry());
    const std::size_t before = requests();

    ASSERT_TRUE(f.h().tap(*form->afterPwd));
    ASSERT_TRUE(f.h().type("abcdef"));
    EXPECT_EQ(toasts(OldPasswordCheck::tooShort), 5) << "one per keystroke below six characters";
    EXPECT_EQ(form->afterPwd->clearButtonMode(), ui::TextFieldViewMode::always);

    ASSERT_TRUE(f.h().tap(*form->afterAgeanPwd));
    ASSERT_TRUE(f.h().type("abcdef"));
    EXPECT_EQ(toasts(OldPasswordCheck::repeatDiffers), 5) << "until the last character matches";
    EXPECT_TRUE(f.logged("正确"));

    form->beforePwd->setText("abcdef");
    ASSERT_TRUE(f.h().tap(*form->uploadBtn));
    EXPECT_EQ(toasts(OldPasswordCheck::sameAsOld), 1);
    form->beforePwd->setText("old-one");
    const std::size_t boxes = ui::ProgressHud::boxesInView(*screen->scrollView()).size();
    ASSERT_TRUE(f.h().tap(*form->uploadBtn));
    EXPECT_EQ(ui::ProgressHud::boxesInView(*screen->scrollView()).size(), boxes) << "valid input shows nothing";
    EXPECT_EQ(ui::ProgressHud::boxesInView(*screen->view()).size(), 0u);
    f.h().advance(0.5);
    EXPECT_EQ(requests(), before);
    EXPECT_EQ(before, 0u);
}

// The lift is half the keyboard's height with the half point dropped: 216 lifts 108, and 253 lifts
// 126 rather than 126.5. Scrolling is on while the keyboard is up and off once editing ends.
TEST_F(OldPasswordScreenTest, TheKeyboardLiftsTheFormByHalfItsHeight) {
    const struct {
        double keyboard;
        double lift;
    } cases[] = {{216, 108}, {253, 126}};
    for (const auto& c : cases) {
        ui::Keyboard::setHeight(c.keyboard);
        ASSERT_TRUE(f.h().tap(*screen->pwdView()->beforePwd));
        EXPECT_DOUBLE_EQ(screen->scrollView()->center().y, screen->restingCentre().y - c.lift) << c.keyboard;
        EXPECT_TRUE(screen->scrollView()->isScrollEnabled());
        screen->view()->endEditing(true);
        f.h().advance(0.5);
        EXPECT_DOUBLE_EQ(screen->scrollView()->center().y, screen->restingCentre().y);
        EXPECT_FALSE(screen->scrollView()->isScrollEnabled());
    }
    // Puts the keyboard height back so that later tests see the default.
    ui::Keyboard::reset();
}

}  // namespace
