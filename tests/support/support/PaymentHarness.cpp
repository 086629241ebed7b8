/*
 * Drives the support and payment screens for tests, with a scripted payment kit installed as the
 * shared kit for the harness's lifetime. fetch sends a gateway call and waits in the fixture until
 * it succeeds or fails; openProject, detail and newestSupport read records through it. showSupport
 * pushes the confirmation, and showPayment goes on to the payment screen. settled, useCredit,
 * confirm and notify then take a payment through, in that order. notify answers as the processor
 * would, posting to the "notify_url" of the last trader information the kit was handed, and
 * received counts what the sandbox got.
 */
#include "tests/support/support/PaymentHarness.h"
#include "net/FirmSettings.h"

#include "app/Routes.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kits/PaymentKit.h"
#include "platform/ui/NavigationController.h"
#include "support/pay/SurePayView.h"
#include "support/spurt/SureSpurtView.h"

#include <httplib.h>

#include <map>
#include <stdexcept>

namespace support_test {

namespace svc = zt::services;

// The kit answers only when tapped. A failed login throws, so no test goes on logged out.
PaymentHarness::PaymentHarness(bool logIn, fixture::Options options) : f(options) {
    kits::PaymentKit::setShared(kit);
    kit->timing = kits::ScriptedPaymentKit::Timing::onTap;
    if (logIn && !f.logIn(fixture::verifiedUser())) throw std::runtime_error("the sample user did not log in");
    f.showTabBar();
}

// Clears the shared kit, so nothing later reaches this harness's kit after it is gone.
PaymentHarness::~PaymentHarness() { kits::PaymentKit::setShared(nullptr); }

// Success stores the record, while both a refusal and a transport error mark the call as failed. A
// timeout or a failure throws, naming the service.
template <class Record, class Mapper>
Record PaymentHarness::fetch(const zt::GatewayCall& call, Mapper mapper) {
    std::optional<Record> record;
    bool failed = false;
    auto ticket = call.send(
        mapper, [&](const Record& r) { record = r; }, [&](const Record&, const std::string&) { failed = true; },
        [&](const zt::GatewayError&) { failed = true; });
    if (!f.waitUntil([&] { return record.has_value() || failed; }) || !record) {
        throw std::runtime_error("the gateway did not answer " + std::string(call.service().name));
    }
    return *record;
}

// Reads page 1 of 30 of the home list and counts only projects whose "status" is "3". Row 1, for
// example, skips the first such project and returns the detail of the second. It throws if fewer
// match.
zt::CrowdDetailInfoModel PaymentHarness::openProject(int row) {
    auto raw = zt::rawReply;
    const auto list = fetch<nlohmann::json>(zt::GatewayCall(svc::chiphome)
                                                .value("businessId", zt::FirmSettings::current().businessId)
                                                .value("pageStart", "1")
                                                .value("pageSize", "30"),
                                            raw);
    int seen = 0;
    for (const auto& project : list["result"]) {
        if (project.value("status", "") != "3") continue;
        // The post-increment compares the count before this project, so row 0 is the first match.
        if (seen++ == row) return detail(project.value("projectId", ""));
    }
    throw std::runtime_error("no such open project");
}

// The reply is mapped by URLDeal, and its result is copied key by key into a fresh project model.
zt::CrowdDetailInfoModel PaymentHarness::detail(const std::string& projectId) {
    const auto reply = fetch<zt::CrowdDetailModel>(zt::GatewayCall(svc::chipdetail).value("chipId", projectId),
                                                   &zt::URLDeal::getCrowdDetailInforWithJsonInfo);
    zt::CrowdDetailInfoModel project;
    zt::fillByKey(project, reply.result);
    return project;
}

nlohmann::json PaymentHarness::newestSupport(const std::string& projectId) {
    auto raw = zt::rawReply;
    const auto reply = fetch<nlohmann::json>(
        zt::GatewayCall(svc::chiprecords).value("chipId", projectId).value("pageStart", "1").value("pageSize", "5"), raw);
    // The first of a page of 5 records; an empty result gives a null value.
    return reply["result"].empty() ? nlohmann::json() : reply["result"][0];
}

std::shared_ptr<zt::SureSpurtViewController> PaymentHarness::showSupport(const zt::CrowdDetailInfoModel& project) {
    // The route builds the controller from the project, and it is pushed on the fixture's selected
    // stack.
    auto screen = std::dynamic_pointer_cast<zt::SureSpurtViewController>(zt::routes::SureSpurtViewController.make(project));
    f.push(screen);
    return screen;
}

std::shared_ptr<zt::GoPayViewController> PaymentHarness::showPayment(const zt::CrowdDetailInfoModel& project, int shares) {
    auto support = showSupport(project);
    auto& view = *support->sureView();
    // The count starts at 1, so shares − 1 taps reach it: 3 shares need two taps.
    for (int i = 1; i < shares; ++i) f.h().tap(*view.addCopiesBtn());
    f.h().tap(*view.goPayBtn());
    std::shared_ptr<zt::GoPayViewController> pay;
    // Waits up to 20 seconds for a payment screen on top that has fully appeared, then for it to
    // settle, so its quota is in.
    f.waitUntil(
        [&] {
            pay = std::dynamic_pointer_cast<zt::GoPayViewController>(f.selectedStack()->topViewController());
            return pay && pay->appearanceState() == ui::AppearanceState::appeared;
        },
        20, true);
    if (!pay) throw std::runtime_error("the payment screen did not come");
    settled(*pay);
    return pay;
}

bool PaymentHarness::settled(zt::GoPayViewController& pay, double seconds) {
    return f.waitUntil(
        [&] {
            // Ready, with the indicator either never made or already taken off its superview.
            return pay.payState() == zt::GoPayViewController::PayState::ready &&
                   (!pay.indicatorView || !pay.indicatorView->superview());
        },
        seconds);
}

// The toggle is tapped only when the credit is off; switching it on gives 1 share, so count − 1
// plus taps follow.
void PaymentHarness::useCredit(zt::GoPayViewController& pay, int count) {
    auto& view = *pay.payView();
    if (!pay.credit().isOn()) f.h().tap(*view.sureBtn());
    for (int i = 1; i < count; ++i) f.h().tap(*view.leftBtn());
}

bool PaymentHarness::confirm(zt::GoPayViewController& pay) {
    auto& view = *pay.payView();
    // The rules box is tapped only when not yet selected.
    if (!view.agreeBtn()->isSelected()) f.h().tap(*view.agreeBtn());
    // The number of sheets before the tap tells a new presentation apart from earlier ones. The
    // wait ends on a new sheet or on a return to ready after a refusal.
    const auto before = kit->presented.size();
    f.h().tap(*view.surePayBtn());
    f.waitUntil([&] {
        return kit->presented.size() > before || pay.payState() == zt::GoPayViewController::PayState::ready;
    });
    return kit->presented.size() > before;
}

bool PaymentHarness::notify(std::string_view outcome) {
    if (kit->presented.empty()) return false;
    auto trader = kit->presented.back();
    const std::string url = trader["notify_url"];
    const auto pathAt = url.find('/', std::string("http://").size());
    httplib::Client client(url.substr(0, pathAt));
    const std::map<std::string, std::string> fields{
        {"no_order", trader["no_order"]}, {"money_order", trader["money_order"]}, {"result_pay", std::string(outcome)}};
    httplib::Params form(fields.begin(), fields.end());
    // The sign is made over the three fields with the settings' payment-kit key and added
    // afterwards, so it is not among the signed fields.
    form.emplace("sign", kits::PaymentKit::notificationSignature(fields, fnd::Settings::current().paymentKitKey));
    auto answer = client.Post(url.substr(pathAt), form);
    // Heard means status 200 with "0000" in the body.
    return answer && answer->status == 200 && answer->body.find("0000") != std::string::npos;
}

int PaymentHarness::received(std::string_view service) const {
    int n = 0;
    // Const is cast away to reach the gateway's list of received requests, whose "what" names the
    // service.
    for (const auto& r : const_cast<fixture::ScreenFixture&>(f).gateway().received()) {
        if (r.what == service) ++n;
    }
    return n;
}

bool PaymentHarness::waitForReceived(std::string_view service, int count, double seconds) {
    return f.waitUntil([&] { return received(service) >= count; }, seconds);
}

// Waits up to 20 seconds for the stack to hold one controller that has fully appeared.
bool PaymentHarness::atRoot() {
    return f.waitUntil(
        [&] {
            auto stack = f.selectedStack();
            return stack->viewControllers().size() == 1 &&
                   stack->topViewController()->appearanceState() == ui::AppearanceState::appeared;
        },
        20, true);
}

}  // namespace support_test
