// Registration, its countdown and agreement page, real-name verification with the bank chooser
// open, and password reset, each as the login screen puts it up, over the sandbox.
#include "net/FirmSettings.h"
#include "platform/kits/HttpClient.h"
#include "platform/kits/WebPageFetcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "program/fixture/Shot.h"
#include "signin/ForgetPwdViewController.h"
#include "signin/realname/RealAuthenViewController.h"
#include "signin/registration/RegisteredViewController.h"

#include <memory>

namespace {

// The screen as the root of a navigation controller of its own, presented over a plain screen.
template <class T>
std::shared_ptr<T> present(fixture::ScreenFixture& f, std::shared_ptr<T> screen) {
    // The opener becomes the window's root, and only then is the screen presented from it. Each
    // runUntilIdle drains pending work. The first lets the opener take the window before it
    // presents. The second lets the presented screen finish loading, so its form exists when the
    // caller fills it in.
    auto opener = std::make_shared<ui::ViewController>();
    ui::setRootViewController(f.window(), opener);
    f.h().runUntilIdle();
    opener->presentViewController(std::make_shared<ui::NavigationController>(screen), false);
    f.h().runUntilIdle();
    return screen;
}

// All four fields are filled and the agreement box is checked; both password entries are the same
// text.
void fillRegistration(zt::RegisteredViewController& r) {
    auto& form = *r.registeredForm();
    form.nameText->setText("13900000201");
    form.pwdText->setText("386214");
    form.inPutPwd->setText("zitong2026");
    form.putAgean->setText("zitong2026");
    form.hadReadBtn->setChecked(true);
}

void buildRegistration(fixture::ScreenFixture& f) {
    auto r = present(f, std::make_shared<zt::RegisteredViewController>());
    fillRegistration(*r);
}

// getValidateCode sends the code request, and the sandbox logs the message it would send. After
// waiting up to 10 seconds for that log line, 12.5 seconds of clock pass, so the button shows its
// countdown partway through.
void buildCountdown(fixture::ScreenFixture& f) {
    auto r = present(f, std::make_shared<zt::RegisteredViewController>());
    r->registeredForm()->nameText->setText("13900000202");
    r->getValidateCode();
    f.waitUntil([&] { return f.logged("sandbox sms to 13900000202"); }, 10);
    f.h().advance(12.5);
}

// The agreement address is pointed at the sandbox gateway. Web views then fetch it through the
// shared HTTP client, and each fetched page is copied into a WebResponse: status, body, error and
// MIME type.
void buildAgreement(fixture::ScreenFixture& f) {
    zt::FirmSettings settings = zt::FirmSettings::current();
    settings.userAgreementAddress = f.gateway().baseUrl() + "/agreement.html";
    zt::FirmSettings::setCurrent(settings);
    ui::WebView::setDefaultFetcher([](const std::string& url, std::function<void(ui::WebResponse)> done) {
        kits::WebPageFetcher(kits::HttpClient::shared()).fetch(url, [done = std::move(done)](kits::WebPage page) {
            done({static_cast<int>(page.status), std::move(page.body), std::move(page.error), std::move(page.mimeType)});
        });
    });
    auto r = present(f, std::make_shared<zt::RegisteredViewController>());
    // Opening the terms page, then waiting up to 10 seconds for its heading text, makes sure the
    // fetched page has been drawn before the final second passes.
    r->getTermsBtn();
    f.h().advance(0.5);
    f.waitForText("用户使用协议", 10);
    f.h().advance(1);
}

// Real-name verification is shown for the unverified sample user. The form is filled only after
// the bank list (bankMuArray) has arrived, which may take up to 10 seconds, since the chooser
// builds its buttons from that list.
std::shared_ptr<zt::RealAuthenViewController> presentRealName(fixture::ScreenFixture& f) {
    f.logIn(fixture::unverifiedUser());
    auto real = present(f, std::make_shared<zt::RealAuthenViewController>());
    f.waitUntil([&] { return !real->bankMuArray.empty(); }, 10);
    auto& form = *real->realView();
    form.userTextField()->setText("李雷");
    form.idCardTextField()->setText("110105199003071239");
    form.tiTextField()->setText("6222021002030405067");
    return real;
}

void buildRealName(fixture::ScreenFixture& f) {
    auto real = presentRealName(f);
    // Opening the chooser and checking its first bank gives the picked state; buildBankChooser
    // below stops with the chooser open and nothing checked.
    real->chooseBank();
    real->bankButtons().front()->setChecked(true);
    f.h().advance(0.5);
}

void buildBankChooser(fixture::ScreenFixture& f) {
    auto real = presentRealName(f);
    real->chooseBank();
    f.h().advance(0.5);
}

void buildReset(fixture::ScreenFixture& f) {
    auto reset = present(f, std::make_shared<zt::ForgetPwdViewController>());
    auto& form = *reset->forPwdView();
    form.phoneNumber->setText("13800000002");
    form.VerificationCode->setText("520131");
    form.inputPwd->setText("fresh2026");
    form.inputAgeanPwd->setText("fresh2026");
}

// Only the first registration shot uses this 320-wide profile; every other shot here takes the
// fixture's default device.
const fixture::Options kNarrow{.device = ui::DeviceProfile::phone320x568};

[[maybe_unused]] const bool r320 = fixture::addShot("signin-register-320", buildRegistration, kNarrow);
[[maybe_unused]] const bool r375 = fixture::addShot("signin-register-375", buildRegistration);
[[maybe_unused]] const bool countdown = fixture::addShot("signin-register-countdown", buildCountdown);
[[maybe_unused]] const bool agreement = fixture::addShot("signin-agreement", buildAgreement);
[[maybe_unused]] const bool realName = fixture::addShot("signin-real-name", buildRealName);
[[maybe_unused]] const bool chooser = fixture::addShot("signin-bank-chooser", buildBankChooser);
[[maybe_unused]] const bool reset = fixture::addShot("signin-reset", buildReset);

}  // namespace
