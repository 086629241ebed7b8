// The older account screen: the earnings calculator's table (exact cents for every input, the
// leading-number rule, no result beyond what money holds), the screen's buttons and keyboard, and its
// "morve.app.api.phone.myaccount" request through the sandbox (the logged-in user's id; nothing
// while logged out; a refusal and a drop change nothing on the screen).
#include "account/oldaccount/EarningsCalculator.h"
#include "account/oldaccount/MyAccountViewController.h"
#include "account/oldaccount/MyAccountViewKub.h"
#include "app/Routes.h"
#include "program/fixture/ScreenFixture.h"
#include "net/Services.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "sandbox/TestSwitch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zt::EarningsCalculator;

// monthly = amount × yield / 100 / 12, and total = amount + exact monthly × months. For example,
// 10000 at 6 gives 50 a month and 10000 + 50 × 12 = 10600. 100 at 5 gives 0.41666…, and the total
// is 105.00 rather than 0.42 × 12 on top. Text that does not start with a number counts as 0. The
// 0.005 cases show rounding to the cent away from zero, applied only after exact arithmetic:
// adding 1e-30 lifts the total to 0.01, while subtracting it leaves 0.00.
TEST(EarningsCalculatorTable, EveryInputIsComputedExactlyByItsLeadingNumber) {
    // A positive amount with 400 zeros after the point, which the table expects to show as ￥0.00.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const struct {
        std::string amount;
        std::string months;
        std::string yield;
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
        {"1.50", "12.0000", "6.00000", "￥0.01", "￥1.59"},
        {"12元", "6个月", "5%", "￥0.05", "￥12.30"},        // leading numbers
        {"abc", "12", "6", "￥0.00", "￥0.00"},
        // No bound on a field, nor on its decimals.
        {"100000000", "12", "6", "￥500000.00", "￥106000000.00"},
        {"12.345", "12", "6", "￥0.06", "￥13.09"},
        {"1000", "1201", "6", "￥5.00", "￥7005.00"},
        {"1000", "1.00001", "6", "￥5.00", "￥1005.00"},
        {"1000", "12", "100.5", "￥83.75", "￥2005.00"},
        {"99999999.99", "1200", "100", "￥8333333.33", "￥10099999998.99"},
        {tiny, "", "", "￥0.00", "￥0.00"},
        // The platform's reading of a leading number: white space, a sign, an exponent.
        {"\u3000 1e4", "+12", "6e0", "￥50.00", "￥10600.00"},
        {"-100", "12", "6", "￥-0.50", "￥-106.00"},
        {"1e-300", "", "1.2e303", "￥1.00", "￥0.00"},
        // Halves go away from zero; a far digit decides a value just off a half.
        {"0.005", "", "", "￥0.00", "￥0.01"},
        {"-0.005", "", "", "￥0.00", "￥-0.01"},
        {"0.005", "1", "-1e-30", "￥0.00", "￥0.00"},
        {"0.005", "1", "1e-30", "￥0.00", "￥0.01"},
        {"0.00499999999999999999999999999", "", "", "￥0.00", "￥0.00"},
        {"92233720368547758.07", "", "", "￥0.00", "￥92233720368547758.07"},  // the largest amount held
    };
    for (const auto& c : cases) {
        const auto result = EarningsCalculator::calculate(c.amount, c.months, c.yield);
        ASSERT_TRUE(result) << c.amount << " " << c.months << " " << c.yield;
        EXPECT_EQ(EarningsCalculator::shown(result->monthly), c.monthly) << c.amount << " " << c.months << " " << c.yield;
        EXPECT_EQ(EarningsCalculator::shown(result->total), c.total) << c.amount << " " << c.months << " " << c.yield;
    }
    // totalLogged keeps six decimals before any rounding to cents: 0.1 + 0.0018 gives 0.101800,
    // and the label shows ￥0.10.
    EXPECT_EQ(EarningsCalculator::calculate("100", "12", "5")->totalLogged, "105.000000");
    EXPECT_EQ(EarningsCalculator::calculate("0.1", "3", "7.2")->totalLogged, "0.101800");
    EXPECT_EQ(EarningsCalculator::calculate("-0.5", "", "")->totalLogged, "-0.500000");
}

// Results that money cannot hold are empty rather than clipped: one cent above the largest amount
// held gives none. With "1", "1e30" and "1", the monthly income of 1/1200 is held, but the total
// of about 8.3e26 is not.
TEST(EarningsCalculatorTable, ResultsBeyondWhatMoneyHoldsAreNone) {
    const struct {
        std::string amount;
        std::string months;
        std::string yield;
    } cases[] = {
        {"92233720368547758.08", "", ""},
        {"1e39", "12", "6"},
        {"99999999999999999999999", "", ""},
        {"1" + std::string(400, '0'), "", ""},
        {"1", "1e30", "1"},  // a monthly income held, a total not
        {"1e400", "", "1e-400"},
        {"1e999999999999999999999", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(EarningsCalculator::calculate(c.amount, c.months, c.yield)) << c.amount << " " << c.months << " " << c.yield;
    }
}

// Each call to initWithFun builds a new view whose headerIV is its own subview and already has a
// picture.
TEST(OlderAccountKubView, ItsInterfaceFileGivesTheViewItsOwnHeadPicture) {
    const auto v = zt::MyAccountViewKub::initWithFun();
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->headerIV);
    EXPECT_EQ(v->headerIV->superview(), v);
    EXPECT_TRUE(v->headerIV->picture()) << "the file's picture";
    EXPECT_NE(zt::MyAccountViewKub::initWithFun()->headerIV, v->headerIV) << "a fresh view each time";
}

class OlderAccountScreenTest : public ::testing::Test {
protected:
    // Called by each test rather than in SetUp.
    void open() {
        screen = std::dynamic_pointer_cast<zt::MyAccountViewController>(zt::routes::MyAccountViewController.make());
        ASSERT_TRUE(screen);
        f.push(screen);
    }
    // Counts the boxes in scrollerView whose detail text matches.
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

// The layout follows the screen height: 667 uses the file "MyAccount" with radius 43, and 480 uses
// "MyAccountView4s" with radius 34. A yield of 1e40 gives no result, so both labels are cleared
// with no toast. The withdraw button only shows cannotWithdraw and leaves the screen on top of its
// stack.
TEST_F(OlderAccountScreenTest, CalculatesWithdrawSaysNoAndAResultNeverOutlivesItsInput) {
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
    EXPECT_TRUE(f.logged("10600.000000"));

    v.getText->setText("1e40");
    ASSERT_TRUE(f.h().tap(*v.calculateBtn));
    EXPECT_EQ(v.monthGetMoney->text(), "");
    EXPECT_EQ(v.allMoneyGetLabel->text(), "");
    EXPECT_TRUE(ui::ProgressHud::boxesInView(*screen->scrollerView()).empty()) << "no text of its own";

    const auto stack = f.selectedStack();
    ASSERT_TRUE(f.h().tap(*v.getMoneyBtn));
    EXPECT_EQ(toasts(zt::MyAccountViewController::cannotWithdraw), 1);
    EXPECT_EQ(stack->topViewController(), screen);
}

// Unlike the password form, this view is lifted by the keyboard's full height, 253.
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

// myAccountWithNetWorkRequest returns false and sends nothing while logged out, and true once it
// has sent. A success or a refusal fills account; a dropped request ends requesting with account
// still empty. The label showing the total stays as it was.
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
    // Left in place until the test ends; each test gets a fresh fixture.
    f.gateway().setSwitch(zt::services::phoneMyaccount, sandbox::TestSwitch::drop());
    ASSERT_TRUE(screen->myAccountWithNetWorkRequest());
    ASSERT_TRUE(f.waitUntil([&] { return !screen->requesting(); }));
    EXPECT_FALSE(screen->account.has_value());
}

}  // namespace
