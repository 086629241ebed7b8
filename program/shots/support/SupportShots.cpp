// Supporting a project against the sandbox, logged in as the verified sample user: the support
// confirmation as it comes and after a change, the payment screen before and after the quota reply
// and with credit on, the payment kit's sheet, and the payment's progress box texts.
#include "app/Routes.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/kits/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "program/fixture/Shot.h"
#include "support/GoPayViewController.h"
#include "support/SureSpurtViewController.h"
#include "support/pay/OrderOutcome.h"
#include "support/pay/SurePayView.h"
#include "support/spurt/SureSpurtView.h"

#include <memory>
#include <string>

namespace {

namespace svc = zt::services;

// The first open project of the home list, as its detail gives it.
zt::CrowdDetailInfoModel firstOpenProject(fixture::ScreenFixture& f) {
    // The home list is asked for, and projectId takes the first record whose status is "3". Only
    // after that is the detail asked for by "chipId". The second wait ends once the detail's
    // "result" is a JSON object, and its keys then fill the model.
    std::string projectId;
    nlohmann::json detail;
    auto list = zt::GatewayCall(svc::chiphome)
                    .send(zt::rawReply,
                          [&](const nlohmann::json& r) {
                              for (const auto& p : r["result"]) {
                                  if (p.value("status", "") == "3") {
                                      projectId = p.value("projectId", "");
                                      break;
                                  }
                              }
                          });
    f.waitUntil([&] { return !projectId.empty(); });
    auto one = zt::GatewayCall(svc::chipdetail)
                   .value("chipId", projectId)
                   .send(zt::rawReply, [&](const nlohmann::json& r) { detail = r["result"]; });
    f.waitUntil([&] { return detail.is_object(); });
    zt::CrowdDetailInfoModel project;
    zt::fillByKey(project, detail);
    return project;
}

// Pictures from the sandbox through a loader of the shot's own.
std::shared_ptr<void> loadPictures(fixture::ScreenFixture& f) {
    kits::ImageLoader::Options options;
    options.folder = f.folder / "images";
    auto loader = kits::ImageLoader::create(options);
    ui::ImageView::setDefaultImageLoader(
        [loader](const std::string& url, std::function<void(gfx::PictureRef)> done) { loader->load(url, std::move(done)); });
    // The handle holds no object; its deleter alone matters. A shared_ptr calls its deleter even
    // for a null pointer, so when the last copy goes, the default loader is cleared.
    return std::shared_ptr<void>(nullptr, [](void*) { ui::ImageView::setDefaultImageLoader({}); });
}

// The support confirmation is pushed for the project found on the home list. Then the program runs
// for a second so its replies arrive, and one more second of clock passes.
std::shared_ptr<zt::SureSpurtViewController> showSupport(fixture::ScreenFixture& f) {
    f.logIn(fixture::verifiedUser());
    f.showTabBar();
    auto screen = std::dynamic_pointer_cast<zt::SureSpurtViewController>(
        zt::routes::SureSpurtViewController.make(firstOpenProject(f)));
    f.push(screen);
    f.waitUntil([] { return false; }, 1.0);
    f.h().advance(1);
    return screen;
}

// Add-copies is tapped twice and then go-pay. The payment screen is found by checking the selected
// stack's top controller until it is a GoPayViewController that has fully appeared, for at most 20
// seconds. With waitForQuota, the wait goes on until the quota reply has filled payModel.
std::shared_ptr<zt::GoPayViewController> showPayment(fixture::ScreenFixture& f, bool waitForQuota = true) {
    auto support = showSupport(f);
    f.h().tap(*support->sureView()->addCopiesBtn());
    f.h().tap(*support->sureView()->addCopiesBtn());
    f.h().tap(*support->sureView()->goPayBtn());
    std::shared_ptr<zt::GoPayViewController> pay;
    f.waitUntil(
        [&] {
            pay = std::dynamic_pointer_cast<zt::GoPayViewController>(f.selectedStack()->topViewController());
            return pay && pay->appearanceState() == ui::AppearanceState::appeared;
        },
        20, true);
    if (waitForQuota) f.waitUntil([&] { return pay->payModel.has_value(); });
    // Two seconds of clock pass so the push and the screen's own animations finish before the
    // shot.
    f.h().advance(2);
    return pay;
}

void buildSupport(fixture::ScreenFixture& f) {
    auto keep = loadPictures(f);
    showSupport(f);
    f.waitUntil([] { return false; }, 1.0);
}

void buildSupportChanged(fixture::ScreenFixture& f) {
    auto keep = loadPictures(f);
    auto screen = showSupport(f);
    f.h().tap(*screen->sureView()->addCopiesBtn());
    f.h().tap(*screen->sureView()->addCopiesBtn());
    f.waitUntil([] { return false; }, 1.0);
}

void buildPaymentBeforeQuota(fixture::ScreenFixture& f) {
    // A delay is set on the quota service's reply, and showPayment is told not to wait for
    // payModel, so the screen is taken as it looks before the quota arrives.
    f.gateway().setSwitch(svc::prepayguaranteeamt, sandbox::TestSwitch::delay(600000));
    showPayment(f, false);
}

void buildPayment(fixture::ScreenFixture& f) { showPayment(f); }

void buildPaymentWithCredit(fixture::ScreenFixture& f) {
    auto pay = showPayment(f);
    // The three controls are tapped in this order; buildPaymentSheet below taps sureBtn and
    // agreeBtn without leftBtn.
    f.h().tap(*pay->payView()->sureBtn());
    f.h().tap(*pay->payView()->leftBtn());
    f.h().tap(*pay->payView()->agreeBtn());
    f.h().advance(2);
}

void buildPaymentSheet(fixture::ScreenFixture& f) {
    auto pay = showPayment(f);
    f.h().tap(*pay->payView()->sureBtn());
    f.h().tap(*pay->payView()->agreeBtn());
    f.h().tap(*pay->payView()->surePayBtn());
    // The shot is taken only once the controller reports that the payment kit's sheet is up.
    f.waitUntil([&] { return pay->payState() == zt::GoPayViewController::PayState::inKit; });
    f.h().advance(1);
}

// This registers a shot named "support-box-" plus the name. The shot puts the progress box up over
// the payment screen with the given text. The text is captured by value, so it stays valid after
// the loop that registers the shots.
void addBoxShot(const std::string& name, const std::string& text) {
    fixture::addShot("support-box-" + name, [text](fixture::ScreenFixture& f) {
        auto pay = showPayment(f);
        pay->showHUDWithViewTitle(pay->view(), text);
        f.h().advance(0.5);
    });
}

[[maybe_unused]] const bool support = fixture::addShot("support-confirm", buildSupport);
[[maybe_unused]] const bool supportChanged = fixture::addShot("support-confirm-3-shares", buildSupportChanged);
[[maybe_unused]] const bool paymentBefore = fixture::addShot("support-pay-before-quota", buildPaymentBeforeQuota);
[[maybe_unused]] const bool payment = fixture::addShot("support-pay", buildPayment);
[[maybe_unused]] const bool paymentCredit = fixture::addShot("support-pay-credit", buildPaymentWithCredit);
[[maybe_unused]] const bool paymentSheet = fixture::addShot("support-pay-sheet", buildPaymentSheet);
// The lambda runs at once, so these eight shots are registered during static initialization, like
// the single shots above it.
[[maybe_unused]] const bool boxes = [] {
    namespace o = zt::OrderOutcome;
    const std::pair<const char*, const char*> texts[] = {
        {"loading", zt::GoPayViewController::loadingText},
        {"submitting", o::submittingText},
        {"querying", o::queryingText},
        {"polling", o::pollingText},
        {"failed-cancelling", o::failedCancellingText},
        {"cancelling", o::cancellingText},
        {"kit-start-failed", o::kitStartFailedText},
        {"kit-parameters", o::kitParametersText},
    };
    for (const auto& [name, text] : texts) addBoxShot(name, text);
    return true;
}();

}  // namespace
