#pragma once
// The support screens in the screen fixture, against the in-process sandbox gateway, logged in as
// the verified sample user, with the scripted payment kit in place of the stand-in. The harness
// plays the payment processor too: it posts the notification to the order's "notify_url" as the
// processor would, before the kit's answer comes.

#include "net/CrowdDetailInfoModel.h"
#include "net/GatewayCall.h"
#include "platform/kits/PaymentKit.h"
#include "program/fixture/ScreenFixture.h"
#include "support/GoPayViewController.h"
#include "support/SureSpurtViewController.h"

#include <memory>
#include <string>
#include <string_view>

namespace support_test {

class PaymentHarness {
public:
    explicit PaymentHarness(bool logIn = true, fixture::Options options = {});
    ~PaymentHarness();

    fixture::ScreenFixture f;
    std::shared_ptr<kits::ScriptedPaymentKit> kit = std::make_shared<kits::ScriptedPaymentKit>();

    // The record "chipdetail" gives for the open project at that row of the home list (open
    // projects, newest first, from 0).
    zt::CrowdDetailInfoModel openProject(int row = 0);
    zt::CrowdDetailInfoModel detail(const std::string& projectId);
    // The newest support record of the project ("chiprecords", page 1).
    nlohmann::json newestSupport(const std::string& projectId);

    // The support confirmation for the project, pushed on the home tab's stack.
    std::shared_ptr<zt::SureSpurtViewController> showSupport(const zt::CrowdDetailInfoModel& project);
    // Through the support confirmation with the count, on to the payment screen, its quota in.
    std::shared_ptr<zt::GoPayViewController> showPayment(const zt::CrowdDetailInfoModel& project, int shares);

    // Waits until the screen is ready again with nothing of the gateway outstanding.
    bool settled(zt::GoPayViewController& pay, double seconds = 20);
    // Switches the credit on and taps plus until `count` shares are paid by credit.
    void useCredit(zt::GoPayViewController& pay, int count);
    // Checks the rules box and taps "确认支付"; waits until the sheet is out (or the flow is back
    // to ready). True when the kit was handed trader information.
    bool confirm(zt::GoPayViewController& pay);
    // The processor's notification of the last order the kit was handed; true when it was heard.
    bool notify(std::string_view outcome);

    // Requests of a service the sandbox has received.
    int received(std::string_view service) const;
    bool waitForReceived(std::string_view service, int count, double seconds = 20);
    // The stack of the home tab is back at its root.
    bool atRoot();

private:
    template <class Record, class Mapper>
    Record fetch(const zt::GatewayCall& call, Mapper mapper);
};

}  // namespace support_test
