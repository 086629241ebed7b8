// The older account screen: the earnings calculator's table (exact cents, the leading-number rule,
// bounds named instead of "inf" or "nan"), the screen's buttons and keyboard, and its
// "morve.app.api.phone.myaccount" request through the sandbox (the logged-in user's id; nothing
// while logged out; a refusal and a drop change nothing on the screen).
#include "account/oldaccount/EarningsCalculator.h"
#include "account/oldaccount/MyAccountViewController.h"
#include "app/Routes.h"
#include "fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace {

using zt::EarningsCalculator;

TEST(EarningsCalculatorTable, ExactCentsAndTheLeadingNumberRule) {
    const struct {
        const char* amount;
        const char* months;
        const char* yield;
        const char* monthly;
        const char* total;
    } cases[] = {
        {"10000", "12", "6", "￥50.00", "￥10600.00"},
        {"", "", "", "￥0.00", "￥0.00"},
        {"2500", "", "8", "￥16.67", "￥2500.00"},           // no term: the amount
        {"2500", "24", "0", "￥0.00", "￥2500.00"},          // no yield
        {"10000", "1.5", "6", "￥50.00", "￥10075.00"},      // a term with decimals
        {"100", "12", "5", "￥0.42", "￥105.00"},            // the total from the exact monthly income
        {"0.1", "3", "7.2", "￥0.00", "￥0.10"},
        {"12元", "6个月", "5%", "￥0.05", "￥12.30"},        // leading numbers
        {"abc", "12", "6", "￥0.00", "￥0.00"},
        {"99999999.99", "1200", "100", "￥8333333.33", "￥10099999998.99"},  // every bound at once
        {"1.50", "12.0000", "6.00000", "￥0.01", "￥1.59"},  // trailing zeros are no extra decimals
    };
    for (const auto& c : cases) {
        const auto outcome = EarningsCalculator::calculate(c.amount, c.months, c.yield);
        const auto* result = std::get_if<EarningsCalculator::Result>(&outcome);
        ASSERT_TRUE(result) << c.amount << " " << c.months << " " << c.yield;
        EXPECT_EQ(EarningsCalculator::shown(result->monthly), c.monthly) << c.amount << " " << c.months << " " << c.yield;
        EXPECT_EQ(EarningsCalculator::shown(result->total), c.total) << c.amount << " " << c.months << " " << c.yield;
    }
}

TEST(EarningsCalculatorTable, InputItCannotUseIsNamed) {
    const struct {
        const char* amount;
        const char* months;
        const char* yield;
        const char* message;
    } cases[] = {
        {"100000000", "12", "6", EarningsCalculator::amountUnusable},
        {"1e39", "12", "6", nullptr},  // the leading "1": no exponent
        {"12.345", "12", "6", EarningsCalculator::amountUnusable},
        {"999999999999999999999999999999", "12", "6", EarningsCalculator::amountUnusable},
        {"1000", "1201", "6", EarningsCalculator::monthsUnusable},
        {"1000", "1.00001", "6", EarningsCalculator::monthsUnusable},
        {"1000", "12", "100.5", EarningsCalculator::yieldUnusable},
        {"1000", "12", "340282366920938463463374607431768211456", EarningsCalculator::yieldUnusable},
    };
    for (const auto& c : cases) {
        const auto outcome = EarningsCalculator::calculate(c.amount, c.months, c.yield);
        if (!c.message) {
            EXPECT_TRUE(std::holds_alternative<EarningsCalculator::Result>(outcome)) << c.amount;
            continue;
        }
        const auto* message = std::get_if<std::string>(&outcome);
        ASSERT_TRUE(message) << c.amount << " " << c.months << " " << c.yield;
        EXPECT_EQ(*message, c.message);
    }
}

class OlderAccountScreenTest : public ::testing::Test {
protected:
    void open() {
        screen = std::dynamic_pointer_cast<zt::MyAccountViewController>(zt::routes::MyAccountViewController.make());
        ASSERT_TRUE(screen);
        f.push(screen);
    }
    int toasts(const std::string& detail) {
        int n = 0;
        for (const auto& box : ui::ProgressHud::boxesInView(*screen->scrollerView())) n += box->detailsLabelText() == detail;
        return n;
    }
    std::vector<sandbox::Received> sent() {
        std::vector<sandbox::Received> out;
        for (const auto& r : f.gateway().received()) {
            if (r.what == zt::services::phoneMyaccount) out.push_back(r);
        }
        return out;
    }

    fixture::ScreenFixture f;
    std::shared_ptr<zt::MyAccountViewController> screen;
};

TEST_F(OlderAccountScreenTest, CalculatesWithdrawSaysNoAndAResultNeverOutlivesBadInput) {
    open();
    const auto& v = *screen->accountView();
    EXPECT_EQ(screen->title(), "我的账户");
    EXPECT_EQ(v.moeyText->keyboardType(), ui::KeyboardType::decimalPad);
    EXPECT_DOUBLE_EQ(v.headerImageVIew->cornerRadius(), 43) << "667 points high: the file \"MyAccount\"";
    EXPECT_EQ(zt::MyAccountView::fileForHeight(667), "MyAccount");
    EXPECT_EQ(zt::MyAccountView::fileForHeight(480), "MyAccountView4s");
    EXPECT_DOUBLE_EQ(zt::MyAccountView::headRadiusForHeight(480), 34);

    ASSERT_TRUE(f.h().tap(*v.moeyText));
    ASSERT_TRUE(f.h().type("10000"));
    v.monthText->setText("12");
    v.getText->setText("6");
    ASSERT_TRUE(f.h().tap(*v.calculateBtn));
    EXPECT_EQ(v.monthGetMoney->text(), "￥50.00");
    EXPECT_EQ(v.allMoneyGetLabel->text(), "￥10600.00");
    EXPECT_TRUE(f.logged("10600.00"));

    v.getText->setText("101");
    ASSERT_TRUE(f.h().tap(*v.calculateBtn));
    EXPECT_EQ(toasts(EarningsCalculator::yieldUnusable), 1);
    EXPECT_EQ(v.monthGetMoney->text(), "");
    EXPECT_EQ(v.allMoneyGetLabel->text(), "");

    const auto stack = f.selectedStack();
    ASSERT_TRUE(f.h().tap(*v.getMoneyBtn));
    EXPECT_EQ(toasts(zt::MyAccountViewController::cannotWithdraw), 1);
    EXPECT_EQ(stack->topViewController(), screen);
}

TEST_F(OlderAccountScreenTest, TheKeyboardLiftsTheViewByItsHeight) {
    open();
    ui::Keyboard::setHeight(253);
    ASSERT_TRUE(f.h().tap(*screen->accountView()->getText));
    EXPECT_DOUBLE_EQ(screen->scrollerView()->center().y, screen->restingCentre().y - 253);
    screen->view()->endEditing(true);
    f.h().advance(0.5);
    EXPECT_DOUBLE_EQ(screen->scrollerView()->center().y, screen->restingCentre().y);
    EXPECT_FALSE(screen->scrollerView()->isScrollEnabled());
    ui::Keyboard::reset();
}

TEST_F(OlderAccountScreenTest, AsksForTheLoggedInUserOnlyAndItsReplyChangesNothingOnTheScreen) {
    open();
    EXPECT_FALSE(screen->myAccountWithNetWorkRequest()) << "logged out: nothing is sent";
    f.h().advance(0.2);
    EXPECT_TRUE(sent().empty());

    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    const std::string before = screen->accountView()->allMoneyLabel->text();
    ASSERT_TRUE(screen->myAccountWithNetWorkRequest());
    ASSERT_TRUE(f.waitUntil([&] { return screen->account.has_value(); }));
    EXPECT_EQ(screen->account->withdrow_amt, std::optional<std::string>("1200.00"));
    ASSERT_EQ(sent().size(), 1u);
    // The sandbox answers the verified user's figures only for his id; nothing else goes along.
    EXPECT_EQ(sent()[0].fieldNames, (std::vector<std::string>{"d_service", "d_type", "user_id"}));
    EXPECT_EQ(screen->accountView()->allMoneyLabel->text(), before);

    // A refusal reaches the screen too; a dropped request leaves it as it was.
    screen->account.reset();
    f.gateway().setSwitch(zt::services::phoneMyaccount, sandbox::TestSwitch::refuse("FAIL", "暂停").forNext(1));
    ASSERT_TRUE(screen->myAccountWithNetWorkRequest());
    ASSERT_TRUE(f.waitUntil([&] { return screen->account.has_value(); }));
    EXPECT_EQ(screen->account->status, std::optional<std::string>("FAIL"));
    screen->account.reset();
    f.gateway().setSwitch(zt::services::phoneMyaccount, sandbox::TestSwitch::drop());
    ASSERT_TRUE(screen->myAccountWithNetWorkRequest());
    ASSERT_TRUE(f.waitUntil([&] { return !screen->requesting(); }));
    EXPECT_FALSE(screen->account.has_value());
}

}  // namespace
