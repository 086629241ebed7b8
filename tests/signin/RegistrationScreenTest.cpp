// The registration screen against the sandbox: the code button's countdown on the clock and the
// code request's outcomes, the fields' keystroke rules, the submit checks' messages, one request
// per press, the two form layouts, and the agreement page.
#include "tests/signin/support/IdentityHarness.h"
#include "net/FirmSettings.h"

#include "platform/kits/HttpClient.h"
#include "platform/kits/WebPageFetcher.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "sandbox/TestSwitch.h"
#include "signin/ForgetPwdViewController.h"
#include "signin/registration/RegisteredViewController.h"
#include "signin/registration/UserReadController.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using identity_test::IdentityHarness;
using identity_test::Toast;
using zt::RegisteredViewController;

// Each test starts from a registration screen presented inside a navigation container.
class RegistrationScreenTest : public IdentityHarness {
protected:
    void SetUp() override {
        IdentityHarness::SetUp();
        screen = presentInNavigation(std::make_shared<RegisteredViewController>());
    }
    zt::registeredView& form() { return *screen->registeredForm(); }
    // The code button's normal-state title, or empty when it has none.
    std::string codeTitle() { return screen->countdownButton()->titleForState(ui::ControlState::normal).value_or(""); }
    // The code goes into pwdText, and the same password into both password fields so they match;
    // agree sets the agreement box.
    void fill(const std::string& phone, const std::string& code, const std::string& password, bool agree) {
        form().nameText->setText(phone);
        form().pwdText->setText(code);
        form().inPutPwd->setText(password);
        form().putAgean->setText(password);
        form().hadReadBtn->setChecked(agree);
    }

    std::shared_ptr<RegisteredViewController> screen;
};

TEST_F(RegistrationScreenTest, CodeButtonCountsDownOnTheClockAndTakesNoTapsMeanwhile) {
    const std::string phone = "13900000011";
    // type() enters the number keystroke by keystroke, so the field's keystroke rules apply.
    type(*form().nameText, phone);
    ASSERT_TRUE(f->h().tap(*screen->countdownButton()));
    // The count starts at 59 on the tap itself, before the code request has answered.
    EXPECT_EQ(codeTitle(), "59秒重新获取");
    ASSERT_FALSE(waitForSmsCode(phone).empty());
    // The harness clock drives the countdown: one second on takes the title to 58.
    f->h().advance(1);
    EXPECT_EQ(codeTitle(), "58秒重新获取");

    // A tap during the count asks for nothing.
    f->h().tap(*screen->countdownButton());
    // The condition never holds, so this only lets 0.3 seconds pass for a stray second request to
    // arrive.
    f->waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(received(zt::services::getverifymessage), 1u);

    // 57 more seconds bring the count to 1, and the 60th second gives the button its first title
    // back.
    f->h().advance(57);
    EXPECT_EQ(codeTitle(), "1秒重新获取");
    f->h().advance(1);
    EXPECT_EQ(codeTitle(), "获取验证码");

    // A code that was sent shows nothing, and the code is nowhere but in the sandbox's message.
    EXPECT_TRUE(toastsIn(*screen->view()).empty());
    const std::string code = *smsCodeFor(phone);
    // Every log line except the sandbox's own message to the phone must lack the code.
    for (const auto& line : f->logLines()) {
        if (line.find("sandbox sms to") != std::string::npos) continue;
        EXPECT_EQ(line.find(code), std::string::npos) << line;
    }
}

TEST_F(RegistrationScreenTest, WithTheKeyboardUpTheFirstRowCanStillBeReached) {
    const std::string phone = "13900000012";
    // The keyboard stays up for the rest of the test, until endEditing below.
    ASSERT_TRUE(f->h().tap(*form().nameText));  // the keyboard comes up, and stays
    ASSERT_TRUE(f->h().type(phone));
    f->h().advance(1);
    auto& scroll = *screen->scrollview();
    const auto bar = screen->navigationController()->navigationBar();
    // Both edges are in window coordinates; the bar's bottom comes from its bounds converted with
    // no target view.
    const double barBottom = bar->convertRectTo(bar->bounds(), nullptr).maxY();
    auto top = [&](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr).minY(); };
    // With the keyboard up, the form moves up and takes the code button with it, so the button's
    // top lies above the bar's bottom.
    EXPECT_LT(top(*screen->countdownButton()), barBottom) << "lifted as the form moves, under the bar";

    // Pulled down, the form brings its first row out from under the bar, and it takes a tap there.
    const gfx::Point from{scroll.convertRectTo(scroll.bounds(), nullptr).midX(), 300};
    // A downward drag of 200 points, starting 300 points from the top at the scroll view's
    // horizontal middle.
    f->h().drag(from, {from.x, from.y + 200}, 10, 0.5);
    f->h().advance(1);
    EXPECT_GE(top(*screen->countdownButton()), barBottom);
    EXPECT_GE(top(*form().nameText), barBottom);
    ASSERT_TRUE(f->h().tap(*screen->countdownButton()));
    // The tap reached the button, since the countdown started.
    EXPECT_EQ(codeTitle(), "59秒重新获取");

    // Lowering the keyboard puts everything back.
    screen->view()->endEditing(true);
    f->h().advance(1);
    // Lowering the keyboard resets both the inset and the offset that the keyboard caused.
    EXPECT_EQ(scroll.contentInset().top, 0);
    EXPECT_EQ(scroll.contentOffset().y, 0);
}

TEST_F(RegistrationScreenTest, CodeRequestThatFailsStillCountsDown) {
    struct Case {
        const char* what;
        std::string phone;
        std::optional<sandbox::TestSwitch> sw;
        std::string message;
    };
    // A number the sandbox already has registered gets a refusal, and a dropped reply gets the
    // network message; both still leave the countdown running.
    const Case cases[] = {
        {"the number is registered already", "13800000001", std::nullopt, "验证码获取失败"},
        {"no answer", "13900000012", sandbox::TestSwitch::drop(), "网络连接失败，请重试！"},
    };
    for (const auto& c : cases) {
        // The first case uses the sandbox's normal reply, so no switch is set for it.
        if (c.sw) f->gateway().setSwitch(zt::services::getverifymessage, *c.sw);
        form().nameText->setText(c.phone);
        ASSERT_TRUE(f->h().tap(*screen->countdownButton())) << c.what;
        EXPECT_TRUE(waitForToastIn(*screen->view(), {c.message, ""})) << c.what;
        EXPECT_TRUE(screen->countdown()->isRunning()) << c.what;
        // Runs the 60-second count out, so the next case's tap starts a new one.
        f->h().advance(60);
        // Puts the default switch back, so a dropped reply does not carry over.
        f->gateway().setSwitch(zt::services::getverifymessage, sandbox::TestSwitch{});
    }
}

TEST_F(RegistrationScreenTest, InvalidNumberStartsNothing) {
    // A number the screen's check refuses; its message appears as the toast's second field, in the
    // scroll view.
    form().nameText->setText("12345678901");
    ASSERT_TRUE(f->h().tap(*screen->countdownButton()));
    EXPECT_EQ(toastsIn(*screen->scrollview()), (std::vector<Toast>{{"", "请输入正确有效的手机号"}}));
    // The refused number neither starts the countdown nor changes the title.
    EXPECT_FALSE(screen->countdown()->isRunning());
    EXPECT_EQ(codeTitle(), "获取验证码");
}

// Wired to nothing: a code for a number that passes, with no countdown and none of its checks.
TEST_F(RegistrationScreenTest, TimerBtnClickActionAsksForACodeWithoutTheCountdown) {
    // Unlike a button tap, this runs no number check: nothing is sent and no toast appears
    // anywhere.
    form().nameText->setText("12345678901");
    screen->timerBtnClickAction();
    f->waitUntil([] { return false; }, 0.3);
    EXPECT_EQ(received(zt::services::getverifymessage), 0u);
    EXPECT_TRUE(toastsIn(*screen->scrollview()).empty());
    EXPECT_TRUE(toastsIn(*screen->view()).empty());

    const std::string phone = "13900000015";
    form().nameText->setText(phone);
    screen->timerBtnClickAction();
    // With a valid number the code is sent, but the countdown stays off and the title is
    // unchanged.
    ASSERT_FALSE(waitForSmsCode(phone).empty());
    EXPECT_FALSE(screen->countdown()->isRunning());
    EXPECT_EQ(codeTitle(), "获取验证码");

    // A running countdown does not hold it back.
    ASSERT_TRUE(f->h().tap(*screen->countdownButton()));
    screen->timerBtnClickAction();
    EXPECT_TRUE(f->waitUntil([&] { return received(zt::services::getverifymessage) == 3; }));
}

// Each form's own answer, also when asked as a base screen: its container pops it.
TEST_F(RegistrationScreenTest, EachFormsLoginUserInfromationPopsItsNavigationContainer) {
    // Factories for the two forms, each pushed above the registration screen in turn.
    const std::pair<const char*, std::function<std::shared_ptr<zt::ZQViewController>()>> forms[] = {
        {"registration", [] { return std::make_shared<RegisteredViewController>(); }},
        {"reset", [] { return std::make_shared<zt::ForgetPwdViewController>(); }},
    };
    auto navigation = screen->navigationController();
    ASSERT_TRUE(navigation);
    for (const auto& [what, make] : forms) {
        auto form = make();
        navigation->pushViewController(form, false);
        // Lets the unanimated push settle, so the pushed form is on top before its method runs.
        f->h().runUntilIdle();
        ASSERT_EQ(navigation->topViewController(), form) << what;

        form->loginUserInfromation();
        finishTransition();
        // Each form's method pops that form, leaving only the registration screen on the stack.
        EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{screen})) << what;
    }
}

TEST_F(RegistrationScreenTest, PhoneAndCodeFieldsTakeDigitsOnly) {
    // The wide form's decimal pad types "."; the fields refuse it.
    type(*form().nameText, "138.0");
    EXPECT_EQ(form().nameText->text(), "1380");
    type(*form().pwdText, "12.34567");
    // "12.34567" holds seven digits; the field keeps the first six and shows the limit message in
    // the scroll view.
    EXPECT_EQ(form().pwdText->text(), "123456");
    EXPECT_EQ(toastsIn(*screen->scrollview()).back(), (Toast{"", "验证码不能超过6位"}));
}

TEST_F(RegistrationScreenTest, SubmitChecksToastInTheScrollViewAndSendNothing) {
    // Each pair says whether the form is empty and which message its submit must show: the phone
    // check comes first, the agreement check last.
    const std::pair<bool, std::string> cases[] = {
        {true, "请输入手机号"},           // an empty form
        {false, "请阅读《用户使用协议》"},  // complete but for the agreement
    };
    for (const auto& [empty, message] : cases) {
        if (empty) fill("", "", "", true);
        if (!empty) fill("13900000013", "123456", "abcdef", false);
        ASSERT_TRUE(f->h().tap(*form().upLoadBtn));
        EXPECT_EQ(toastsIn(*screen->scrollview()).back(), (Toast{"", message}));
        // Lets the toast hide, so back() in the next case is the new toast.
        f->h().advance(2);
    }
    // Neither refused submit sent a registration request.
    EXPECT_EQ(received(zt::services::regest), 0u);
}

TEST_F(RegistrationScreenTest, SubmitTakesOnePressUntilTheReply) {
    // Holds the registration reply back, so the extra presses fall while the first request waits.
    f->gateway().setSwitch(zt::services::regest, sandbox::TestSwitch::delay(1000));
    fill("13900000014", "123456", "abcdef", true);
    ASSERT_TRUE(f->h().tap(*form().upLoadBtn));
    // A second tap and a direct call during the wait; the single received request shows that
    // neither sent anything.
    f->h().tap(*form().upLoadBtn);
    screen->UploadInformation();
    EXPECT_FALSE(form().upLoadBtn->isEnabled());
    // The reply is a refusal; the button is active again only after the reply is handled, and
    // nobody is logged in.
    ASSERT_TRUE(waitForToastIn(*screen->view(), {"请先获取验证码", ""}, true));
    EXPECT_EQ(received(zt::services::regest), 1u);
    EXPECT_TRUE(form().upLoadBtn->isEnabled());
    EXPECT_FALSE(f->app->loginBool);
}

class RegistrationFormLayout : public IdentityHarness, public ::testing::WithParamInterface<ui::DeviceProfile> {
protected:
    // Each instance runs the app with the parameter's device profile.
    fixture::Options options() override {
        fixture::Options o;
        o.device = GetParam();
        return o;
    }
};

TEST_P(RegistrationFormLayout, NarrowScreensTakeTheNumberPadFormWiderOnesTheRaisedDecimalPadForm) {
    auto screen = presentInNavigation(std::make_shared<RegisteredViewController>());
    const auto& form = *screen->registeredForm();
    // The 320-wide profile counts as narrow; the 375-wide one does not.
    const bool narrow = ui::Screen::main().size().width == 320;
    EXPECT_EQ(form.nameText->keyboardType(), narrow ? ui::KeyboardType::numberPad : ui::KeyboardType::decimalPad);
    EXPECT_EQ(form.frame().origin.y, narrow ? 0 : -10);
    EXPECT_EQ(form.upLoadBtn->cornerRadius(), narrow ? 17.5 : 27.5);
    // The countdown button covers the form's own code button.
    EXPECT_EQ(screen->countdownButton()->frame(), form.getNumberbtn->bounds());
    // The agreement box starts unchecked on both layouts.
    EXPECT_FALSE(form.hadReadBtn->checked());
}

INSTANTIATE_TEST_SUITE_P(Devices, RegistrationFormLayout,
                         ::testing::Values(ui::DeviceProfile::phone320x568, ui::DeviceProfile::phone375x667));

class AgreementPageTest : public IdentityHarness {
protected:
    void SetUp() override {
        IdentityHarness::SetUp();
        // Web views load pages through the app's HTTP client, so the page is really fetched from
        // the given address.
        ui::WebView::setDefaultFetcher([](const std::string& url, std::function<void(ui::WebResponse)> done) {
            kits::WebPageFetcher(kits::HttpClient::shared()).fetch(url, [done = std::move(done)](kits::WebPage page) {
                done({static_cast<int>(page.status), std::move(page.body), std::move(page.error),
                      std::move(page.mimeType)});
            });
        });
    }
    void TearDown() override {
        // Clearing the fetcher keeps later tests' web views from using this one.
        ui::WebView::setDefaultFetcher({});
        IdentityHarness::TearDown();
    }
    void useAgreementAddress(const std::string& address) {
        // Copies the current settings, changes only the agreement address, and installs the copy.
        zt::FirmSettings settings = zt::FirmSettings::current();
        settings.userAgreementAddress = address;
        zt::FirmSettings::setCurrent(settings);
    }
    std::shared_ptr<zt::UserReadController> openAgreement() {
        auto screen = presentInNavigation(std::make_shared<RegisteredViewController>());
        screen->registeredForm()->nameText->setText("139");
        // Tapping the terms button pushes the agreement page, which must then be on top of the
        // stack.
        EXPECT_TRUE(f->h().tap(*screen->registeredForm()->termsBtn));
        f->h().advance(0.5);
        auto page = std::dynamic_pointer_cast<zt::UserReadController>(screen->navigationController()->topViewController());
        EXPECT_TRUE(page);
        return page;
    }
};

TEST_F(AgreementPageTest, ShowsThePageAtTheSettingsAddress) {
    useAgreementAddress(f->gateway().baseUrl() + "/agreement.html");
    auto page = openAgreement();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "墨岚众筹协议");
    EXPECT_EQ(page->webView()->url(), f->gateway().baseUrl() + "/agreement.html");
    // The page body loads asynchronously; the wait lasts until its text contains the expected
    // word.
    ASSERT_TRUE(f->waitUntil([&] { return page->webView()->text().find("用户") != std::string::npos; }));
    // Passes when the progress box was never created, or is off its superview once the page has
    // loaded.
    EXPECT_FALSE(page->indicatorView && page->indicatorView->superview());
}

TEST_F(AgreementPageTest, FailedLoadRemovesTheProgressBoxAndSaysSo) {
    // The loopback address on port 1, which the test expects the load to fail on.
    useAgreementAddress("http://127.0.0.1:1/agreement.html");
    auto page = openAgreement();
    ASSERT_TRUE(page);
    // A failed load shows the page's own failure message and removes the progress box.
    ASSERT_TRUE(waitForToastIn(*page->view(), {zt::UserReadController::failedMessage, ""}));
    EXPECT_FALSE(page->indicatorView && page->indicatorView->superview());
}

}  // namespace
