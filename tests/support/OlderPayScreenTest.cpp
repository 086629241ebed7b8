// The older order confirmation and its bank-card pay against the sandbox: the confirmation's
// shares and its push, the pay screen's last card and bank list at each appearance, the bank
// pop-up (built afresh at each opening, a toast when no bank came), picking a bank, the pay button
// that stores the picture and says the phone pay is not open, and a logged-out user for whom no
// card is asked.
#include "fixture/ScreenFixture.h"

#include "app/Routes.h"
#include "common/popView.h"
#include "net/Services.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "sandbox/TestSwitch.h"
#include "net/URLDeal.h"
#include "support/older/PayView.h"
#include "support/older/PayViewController.h"
#include "support/older/PhonePayRules.h"
#include "support/older/sureView.h"
#include "support/older/sureViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>

namespace {

namespace svc = zt::services;
using zt::PayViewController;

class OlderPayScreenTest : public ::testing::Test {
protected:
    fixture::ScreenFixture f;

    int received(std::string_view service) {
        const auto all = f.gateway().received();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.what == service; }));
    }

    // The confirmation with three shares, then "确认支付": the pay screen on top.
    std::shared_ptr<PayViewController> openPay() {
        auto sure = std::dynamic_pointer_cast<zt::sureViewController>(zt::routes::sureViewController.make("3"));
        EXPECT_TRUE(sure);
        if (!sure) return nullptr;
        f.push(sure);
        EXPECT_EQ(sure->form()->numberLabel->text(), "3份");
        f.h().tap(*sure->form()->sureAndPayBtn);
        std::shared_ptr<PayViewController> pay;
        f.waitUntil([&] {
            pay = std::dynamic_pointer_cast<PayViewController>(f.selectedStack()->topViewController());
            return pay != nullptr;
        }, 20, true);
        f.h().advance(1);  // the push's animation
        return pay;
    }
};

TEST_F(OlderPayScreenTest, ConfirmationPushesAFreshPayScreenEachTime) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    auto pay = openPay();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->title(), "支付");
    EXPECT_TRUE(pay->hidesBottomBarWhenPushed);
    auto stack = f.selectedStack();
    stack->popViewController(false);
    auto sure = std::dynamic_pointer_cast<zt::sureViewController>(stack->topViewController());
    ASSERT_TRUE(sure);
    EXPECT_EQ(sure->title(), "订单确认");
    sure->sureAndPayBtn();
    ASSERT_TRUE(f.waitUntil([&] { return stack->topViewController() != sure; }, 20, true));
    EXPECT_NE(stack->topViewController(), pay) << "a new pay screen";
}

TEST_F(OlderPayScreenTest, ShowsTheLastCardPicksABankAndStoresItsPicture) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    auto pay = openPay();
    ASSERT_TRUE(pay);
    const auto& form = *pay->payView();
    ASSERT_TRUE(f.waitUntil([&] { return form.numberText->text() == "6222020200112233445"; }));
    EXPECT_EQ(form.selectImage->backgroundImageForState(ui::ControlState::normal), gfx::Assets::named("icbc"));
    ASSERT_TRUE(f.waitUntil([&] { return !pay->bankBtnNames.empty(); }));
    const std::size_t banks = pay->bankBtnNames.size();
    EXPECT_EQ(banks, pay->bankMuArray.size());
    EXPECT_EQ(received(svc::beforepay), 1);
    EXPECT_EQ(received(svc::querybanklist), 1);

    // Opened twice: each bank once.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(f.h().tap(*form.selectImage));
        ASSERT_TRUE(pay->menu());
        f.h().advance(0.5);
        ASSERT_TRUE(pay->menu());
        EXPECT_EQ(pay->bankButtons().size(), banks);
        EXPECT_EQ(zt::QRadioButton::numberOfButtonsInGroup(PayViewController::bankGroup), banks);
        EXPECT_GE(pay->scrollView()->contentSize().height, pay->bankButtons().back()->frame().maxY());
        if (opening == 0) {
            pay->menu()->dismiss();
            f.h().advance(0.5);
        }
    }
    const auto buttons = pay->bankButtons();
    const auto ccb = *std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b->bankName == "0105"; });
    f.h().tap(*ccb);
    f.h().advance(0.5);
    EXPECT_EQ(pay->bankName, "0105");
    EXPECT_EQ(form.selectImage->backgroundImageForState(ui::ControlState::normal), gfx::Assets::named("ccb"));
    EXPECT_FALSE(pay->imageData.empty());

    f.h().tap(*form.payBtn);
    EXPECT_TRUE(f.waitForText(PayViewController::cannotPayText)) << "a pay button that cannot pay says so";
    EXPECT_EQ(std::filesystem::file_size(pay->imagePath), pay->imageData.size());
    EXPECT_EQ(received(svc::phonePay), 0);
}

TEST_F(OlderPayScreenTest, NoBanksMeansAToastOverTheEmptyPopupAndOtherFailuresChangeNothing) {
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    f.gateway().setSwitch(svc::querybanklist, sandbox::TestSwitch::refuse("系统繁忙"));
    f.gateway().setSwitch(svc::beforepay, sandbox::TestSwitch::drop());
    auto pay = openPay();
    ASSERT_TRUE(pay);
    ASSERT_TRUE(f.waitUntil([&] { return received(svc::querybanklist) >= 1 && received(svc::beforepay) >= 1; }));
    f.h().advance(0.5);
    EXPECT_EQ(pay->payView()->numberText->text(), "");
    EXPECT_EQ(pay->payView()->selectImage->backgroundImageForState(ui::ControlState::normal),
              gfx::Assets::named(PayViewController::defaultPicture));
    f.h().tap(*pay->payView()->selectImage);
    EXPECT_TRUE(f.waitForText(PayViewController::noBanksText));
    EXPECT_TRUE(pay->menu());
    EXPECT_TRUE(pay->bankButtons().empty());
}

TEST_F(OlderPayScreenTest, TheUnverifiedUserHasNoLastCardAndALoggedOutOneAsksNothing) {
    {
        ASSERT_TRUE(f.logIn(fixture::unverifiedUser()));
        auto pay = openPay();
        ASSERT_TRUE(pay);
        ASSERT_TRUE(f.waitUntil([&] { return received(svc::beforepay) == 1; }));
        f.h().advance(0.5);
        EXPECT_EQ(pay->payView()->numberText->text(), "") << "a refusal changes nothing";
        f.selectedStack()->popToRootViewController(false);
    }
    f.logOut();
    auto pay = std::dynamic_pointer_cast<PayViewController>(zt::routes::PayViewController.make());
    ASSERT_TRUE(pay);
    f.push(pay);
    ASSERT_TRUE(f.waitUntil([&] { return received(svc::querybanklist) >= 2; }));
    f.h().advance(1);
    EXPECT_EQ(received(svc::beforepay), 1) << "nothing asked without a user";
    EXPECT_TRUE(pay->presentedViewController()) << "the login gate is up";
}

TEST_F(OlderPayScreenTest, ThePhonePayServicesAnswerWhatTheyAreSent) {
    // Nothing in the program sends them: the sandbox's answers, through the screens' own calls.
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    auto pay = openPay();
    ASSERT_TRUE(pay);
    pay->getPayWithNetWorkRequest();
    ASSERT_TRUE(f.waitUntil([&] { return received(svc::phonePay) == 1; }));
    const auto all = f.gateway().received();
    const auto refused = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.what == svc::phonePay; });
    EXPECT_EQ(refused->outcome, "FAIL") << "empty values are refused, after the signature passed";
    EXPECT_EQ(refused->messageDesc, "银行卡号不正确");

    std::optional<zt::PayModel> order;
    auto ticket = zt::phonepay::payCall({"6222020200112233445", "13800000001", "icbc", "1234"})
                      .send(&zt::URLDeal::getPayInfo, [&](const zt::PayModel& reply) { order = reply; });
    ASSERT_TRUE(f.waitUntil([&] { return order.has_value(); }));
    std::optional<zt::OrderQueryModel> state;
    auto query = zt::phonepay::orderQueryCall(order->orderNo.value_or(""), order->platform_order_details.value_or(""))
                     .send(&zt::URLDeal::getOrderQueryInfo, [&](const zt::OrderQueryModel& reply) { state = reply; });
    ASSERT_TRUE(f.waitUntil([&] { return state.has_value(); }));
    EXPECT_EQ(state->trade_result, "PROCESSING");

    // Only the services these screens ask by GET answer a GET.
    std::string refusal;
    auto byGet = zt::GatewayCall(svc::beforepay)
                     .get()
                     .unencoded("user_id", "10000001")
                     .send(zt::rawReply, {}, [&](const nlohmann::json&, const std::string& m) { refusal = m; });
    ASSERT_TRUE(f.waitUntil([&] { return !refusal.empty(); }));
    EXPECT_EQ(refusal, "请求方式不正确");
}

}  // namespace
