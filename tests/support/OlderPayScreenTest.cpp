// The older order confirmation and its bank-card pay against the sandbox: the confirmation's
// shares and its push, the pay screen's last card and bank list at each appearance, the bank
// pop-up (built afresh at each opening, a toast when no bank came), picking a bank, the pay button
// that only stores the picture (and only a picture of the assets, for the user alone), and a
// logged-out user for whom no card is asked.
#include "program/fixture/ScreenFixture.h"

#include "app/Routes.h"
#include "common/popView.h"
#include "net/GatewayCall.h"
#include "net/RozOruzOzeriraRuzi.h"
#include "net/Services.h"
#include "platform/foundation/Paths.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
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
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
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

TEST_F(OlderPayScreenTest, ShowsTheLastCardAndEachBankOnceInAPopupAsHighAsTheScreenIsWide) {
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

    // Opened twice: each bank once, each button with the picture its code names (the sandbox's
    // codes name none, so the buttons are bare).
    const double W = ui::Screen::main().size().width;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(f.h().tap(*form.selectImage));
        ASSERT_TRUE(pay->menu());
        f.h().advance(0.5);
        ASSERT_TRUE(pay->menu());
        EXPECT_EQ(pay->bankButtons().size(), banks);
        EXPECT_EQ(zt::QRadioButton::numberOfButtonsInGroup(PayViewController::bankGroup), banks);
        EXPECT_EQ(pay->scrollView()->contentSize(), (gfx::Size{0, W}));
        for (const auto& button : pay->bankButtons()) {
            EXPECT_EQ(button->backgroundImageForState(ui::ControlState::normal),
                      gfx::Assets::named(button->bankName.value_or("")));
        }
        if (opening == 0) {
            pay->menu()->dismiss();
            f.h().advance(0.5);
        }
    }
}

// A bank is picked in the pop-up; the pay button then stores its picture and nothing else happens:
// no toast, no request. A code that names no picture leaves the form's button bare and stores an
// empty file, after which the next visit shows the default picture.
TEST_F(OlderPayScreenTest, PickingABankAndPaying) {
    const struct {
        const char* code;
        bool picture;
    } cases[] = {{"ccb", true}, {"0105", false}};
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto pay = openPay();
        ASSERT_TRUE(pay);
        const auto& form = *pay->payView();
        ASSERT_TRUE(f.waitUntil([&] { return !pay->bankBtnNames.empty() && !form.numberText->text().empty(); }));
        pay->bankBtnNames = {c.code};
        ASSERT_TRUE(f.h().tap(*form.selectImage));
        f.h().advance(0.5);
        ASSERT_EQ(pay->bankButtons().size(), 1u);
        const auto button = pay->bankButtons().front();
        EXPECT_EQ(button->backgroundImageForState(ui::ControlState::normal) != nullptr, c.picture)
            << "no fallback to another picture";
        f.h().tap(*button);
        f.h().advance(0.5);
        EXPECT_FALSE(pay->menu()) << "picking closes the pop-up";
        EXPECT_EQ(pay->bankName, c.code);
        const auto shown = form.selectImage->backgroundImageForState(ui::ControlState::normal);
        EXPECT_EQ(shown, gfx::Assets::named(c.code));
        EXPECT_EQ(shown != nullptr, c.picture);
        EXPECT_EQ(pay->imageData.empty(), !c.picture);

        const auto before = f.texts();
        f.h().tap(*form.payBtn);
        f.h().advance(0.3);
        EXPECT_EQ(f.texts(), before) << "nothing else happens";
        EXPECT_EQ(std::filesystem::file_size(pay->imagePath), pay->imageData.size());
        EXPECT_EQ(received(svc::phonePay), 0);

        // The next appearance shows what was stored, until the last card's bank replaces it.
        f.gateway().setSwitch(svc::beforepay, sandbox::TestSwitch::refuse("系统繁忙").forNext(1));
        const int asked = received(svc::beforepay);
        pay->viewWillAppear(false);
        ASSERT_TRUE(f.waitUntil([&] { return received(svc::beforepay) == asked + 1; }));
        f.h().advance(0.3);
        const auto stored = form.selectImage->backgroundImageForState(ui::ControlState::normal);
        if (c.picture) {
            ASSERT_TRUE(stored);
            EXPECT_NE(stored, gfx::Assets::named(PayViewController::defaultPicture));
        } else {
            EXPECT_EQ(stored, gfx::Assets::named(PayViewController::defaultPicture));
        }
        f.selectedStack()->popToRootViewController(false);
    }
}

// A bank code comes from the gateway: it names a picture of the assets or nothing. Codes that would
// reach a file elsewhere (a way up, an absolute path with or without the suffix the lookup adds, a
// NUL that cuts the suffix off) read nothing, so the pay button stores an empty file; whatever it
// stores replaces an older file whole and is readable by the user alone, in a folder of the user's
// alone.
TEST_F(OlderPayScreenTest, ABankCodeNamesOnlyAPictureOfTheAssetsAndTheStoredOneIsTheUsersAlone) {
    namespace fs = std::filesystem;
    const fs::path root = fnd::Paths::temp() / "bank-codes";
    fs::create_directories(root / "assets");
    const std::string secret = "signingKey=k3y-that-stays-in-its-file";
    for (const char* file : {"x.png", "key@2x.png", "settings.json"}) std::ofstream(root / file) << secret;
    gfx::Canvas good({20, 10}, 2);
    good.clear(gfx::Color::red());
    ASSERT_TRUE(good.writePNG((root / "assets" / "good@2x.png").string()));
    gfx::Assets::setDirectory((root / "assets").string());
    struct Restore {
        ~Restore() { gfx::Assets::setDirectory(""); }
    } restore;

    const struct {
        const char* name;
        std::string code;
        bool picture;
    } cases[] = {{"an asset", "good", true},
                 {"a way up", "../x", false},
                 {"an absolute path", "/etc/passwd", false},
                 {"an absolute path to a file with the suffix", (root / "key").string(), false},
                 {"a NUL before the suffix", (root / "settings.json").string() + std::string(1, '\0') + "x", false},
                 {"the folder above", "..", false},
                 {"nothing", "", false}};

    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    auto pay = openPay();
    ASSERT_TRUE(pay);
    const auto& form = *pay->payView();
    ASSERT_TRUE(f.waitUntil([&] { return !pay->bankBtnNames.empty() && !form.numberText->text().empty(); }));
    const fs::path stored = pay->imagePath;
    EXPECT_EQ(fs::status(stored.parent_path()).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    // A picture an earlier version stored, readable by everybody.
    std::ofstream(stored) << "an older picture";
    fs::permissions(stored, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pay->bankBtnNames = {c.code};
        ASSERT_TRUE(f.h().tap(*form.selectImage));
        f.h().advance(0.5);
        ASSERT_EQ(pay->bankButtons().size(), 1u);
        const auto button = pay->bankButtons().front();
        EXPECT_EQ(button->backgroundImageForState(ui::ControlState::normal) != nullptr, c.picture);
        f.h().tap(*button);
        f.h().advance(0.5);
        ASSERT_EQ(pay->bankName, c.code);
        EXPECT_EQ(form.selectImage->backgroundImageForState(ui::ControlState::normal) != nullptr, c.picture);
        if (c.picture) {
            const auto picture = gfx::Picture::decode(pay->imageData);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->pixelWidth(), 40);
            EXPECT_EQ(picture->pixelHeight(), 20);
        } else {
            EXPECT_TRUE(pay->imageData.empty());
        }

        f.h().tap(*form.payBtn);
        std::ifstream in(stored, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, pay->imageData);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find(secret), std::string::npos);
        EXPECT_EQ(fs::status(stored).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
}

// The last card shows only for the status this older service answers, "success" exactly.
TEST_F(OlderPayScreenTest, TheLastCardShowsOnlyForAnExactLowerCaseSuccess) {
    const struct {
        std::optional<std::string> status;
        bool shown;
    } cases[] = {{"success", true}, {"SUCCESS", false}, {"Success", false}, {"success ", false},
                 {"FAIL", false},   {std::nullopt, false}};
    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    f.gateway().setSwitch(svc::beforepay, sandbox::TestSwitch::refuse("系统繁忙"));
    auto pay = openPay();
    ASSERT_TRUE(pay);
    const auto& form = *pay->payView();
    ASSERT_TRUE(f.waitUntil([&] { return received(svc::beforepay) == 1; }));
    f.h().advance(0.3);
    const auto defaultPicture = gfx::Assets::named(PayViewController::defaultPicture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.value_or("(none)"));
        form.numberText->setText("");
        form.selectImage->setBackgroundImage(defaultPicture, ui::ControlState::normal);
        zt::UserLastPayModel reply;
        reply.status = c.status;
        reply.last_bank_short = "ccb";
        reply.last_bank_card = "6217000010001234567";
        pay->newPayinformationNetWorkRequestWithModel(reply);
        EXPECT_EQ(form.numberText->text(), c.shown ? "6217000010001234567" : "");
        EXPECT_EQ(form.selectImage->backgroundImageForState(ui::ControlState::normal),
                  c.shown ? gfx::Assets::named("ccb") : defaultPicture);
    }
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

TEST_F(OlderPayScreenTest, TheUnverifiedUserHasNoLastCard) {
    ASSERT_TRUE(f.logIn(fixture::unverifiedUser()));
    auto pay = openPay();
    ASSERT_TRUE(pay);
    ASSERT_TRUE(f.waitUntil([&] { return received(svc::beforepay) == 1; }));
    f.h().advance(0.5);
    EXPECT_EQ(pay->payView()->numberText->text(), "") << "a refusal changes nothing";
}

// Logged out the screen asks nobody's last card and puts up no login screen; logged in, each
// appearance asks once.
TEST_F(OlderPayScreenTest, LoggedOutNothingIsAskedAndEachLaterAppearanceAsksOnce) {
    f.showTabBar();
    auto pay = std::dynamic_pointer_cast<PayViewController>(zt::routes::PayViewController.make());
    ASSERT_TRUE(pay);
    f.push(pay);
    ASSERT_TRUE(f.waitUntil([&] { return received(svc::querybanklist) == 1; }));
    f.h().advance(1);
    EXPECT_EQ(received(svc::beforepay), 0);
    EXPECT_FALSE(pay->presentedViewController()) << "no login screen";
    EXPECT_EQ(pay->payView()->numberText->text(), "");

    ASSERT_TRUE(f.logIn(fixture::verifiedUser()));
    for (int appearance = 1; appearance <= 2; ++appearance) {
        SCOPED_TRACE(appearance);
        pay->payView()->numberText->setText("");
        f.push(std::make_shared<ui::ViewController>());
        f.selectedStack()->popViewController(false);
        ASSERT_TRUE(f.waitUntil([&] { return received(svc::querybanklist) == appearance + 1; }));
        ASSERT_TRUE(f.waitUntil([&] { return pay->payView()->numberText->text() == "6222020200112233445"; }));
        f.h().advance(1);
        EXPECT_EQ(received(svc::beforepay), appearance);
    }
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

    // The last card's success is written "success", the form the screen reads.
    nlohmann::json lastCard;
    auto card = zt::phonepay::lastPayCall("10000001").send(zt::rawReply, [&](const nlohmann::json& reply) { lastCard = reply; });
    ASSERT_TRUE(f.waitUntil([&] { return !lastCard.is_null(); }));
    EXPECT_EQ(lastCard.value("status", ""), "success");
    EXPECT_EQ(lastCard.value("last_bank_short", ""), "icbc");

    // Only the services these screens ask by GET answer a GET.
    std::string refusal;
    zt::RozOruzOzeriraRuzi::SendGetRequestWithArgmsAndBaseURLSuccessFailure(
        zt::GatewayCall(svc::beforepay).value("user_id", "10000001").request(), zt::GatewayAccess::current().endpoint,
        [&](const nlohmann::json& reply) { refusal = zt::refusalMessage(reply, ""); }, [](const zt::GatewayError&) {});
    ASSERT_TRUE(f.waitUntil([&] { return !refusal.empty(); }));
    EXPECT_EQ(refusal, "请求方式不正确");
}

}  // namespace
