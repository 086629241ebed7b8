#include "platform/kits/PaymentKit.h"

#include "net/support/LoopbackServer.h"
#include "net/support/RefusingPort.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "support/ScriptedKitSheets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using kits::PaymentDictionary;
using kits::PaymentSheetChoice;
namespace Code = kits::PaymentResultCode;

// Log lines are searched for this exact value to show that the kit never logs the whole number.
constexpr const char* kIdNumber = "110101199003071234";

PaymentDictionary order(std::string amount = "0.01", std::string notifyUrl = "http://gateway.example.com/notify") {
    return {{"name_goods", "西溪湿地度假公寓 1份"}, {"money_order", std::move(amount)},
            {"no_order", "ZT20260101000001"},      {"acct_name", "张三"},
            {"id_no", kIdNumber},                  {"notify_url", std::move(notifyUrl)}};
}

// `sheetOpen` is taken at the moment the delegate runs, not when the sheet answered.
struct Result {
    int code;
    PaymentDictionary result;
    bool sheetOpen;
};

// Notes every result and whether a sheet still showed when it came.
struct Recorder : kits::PaymentKitDelegate {
    explicit Recorder(std::shared_ptr<testsupport::ScriptedKitSheets> s) : sheets(std::move(s)) {}
    void paymentDidFinish(int code, const PaymentDictionary& result) override {
        results.push_back({code, result, sheets->open});
    }
    std::shared_ptr<testsupport::ScriptedKitSheets> sheets;
    std::vector<Result> results;
};

class PaymentKitTest : public ::testing::Test {
protected:
    // Settings are reset first so the kit sees the default payment key. The sink may be called off
    // the main thread, hence the mutex around `log`.
    void SetUp() override {
        fnd::Settings::setCurrent(fnd::Settings{});
        kits::KitSheets::install(sheets);
        kit->setDelegate(delegate);
        fnd::setLogSink([this](std::string_view line) {
            std::lock_guard lock(logMutex);
            log.emplace_back(line);
        });
    }
    // The loop is drained first so that queued results land while the sheets and sink are still
    // installed. Only then is global state put back for the next test.
    void TearDown() override {
        fnd::RunLoop::main().runUntilIdle();
        kits::KitSheets::install(nullptr);
        fnd::setLogSink({});
        fnd::Settings::setCurrent(fnd::Settings{});
    }

    // Presents, checks that nothing answers inside the call, and runs the loop.
    void present(const PaymentDictionary& info) {
        kit->presentQuickPay(nullptr, info);
        // This is checked before the loop runs, so any result found here was delivered
        // synchronously.
        EXPECT_TRUE(delegate->results.empty()) << "a result came inside presentQuickPay";
        fnd::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<testsupport::ScriptedKitSheets> sheets = std::make_shared<testsupport::ScriptedKitSheets>();
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>(sheets);
    std::shared_ptr<kits::StandInPaymentKit> kit = std::make_shared<kits::StandInPaymentKit>();
    std::mutex logMutex;
    std::vector<std::string> log;
};

TEST_F(PaymentKitTest, EveryAnswerOfTheSheetReachesTheDelegateOnceAfterTheSheetClosed) {
    struct Case {
        PaymentSheetChoice choice;
        int code;
        std::string resultPay;
    };
    // Cancel is the only choice that yields `cancelled`. The other three all finish, and only
    // `result_pay` tells them apart.
    const Case cases[] = {
        {PaymentSheetChoice::cancel, Code::cancelled, "FAILURE"},
        {PaymentSheetChoice::succeed, Code::finished, "SUCCESS"},
        {PaymentSheetChoice::process, Code::finished, "PROCESSING"},
        {PaymentSheetChoice::fail, Code::finished, "FAILURE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resultPay + " " + std::to_string(c.code));
        delegate->results.clear();
        present(order());
        ASSERT_TRUE(sheets->open);
        EXPECT_TRUE(delegate->results.empty()) << "no result while the sheet shows";

        sheets->choose(c.choice);
        sheets->choose(c.choice);  // a sheet that answers twice still gives one result
        // Choosing only queues the result; nothing reaches the delegate until the loop runs.
        EXPECT_TRUE(delegate->results.empty()) << "results come on the main loop";
        fnd::RunLoop::main().runUntilIdle();
        ASSERT_EQ(delegate->results.size(), 1u);
        EXPECT_EQ(delegate->results[0].code, c.code);
        EXPECT_EQ(delegate->results[0].result.at("result_pay"), c.resultPay);
        // A closed sheet at delivery shows that the delegate runs after the sheet has gone.
        EXPECT_FALSE(delegate->results[0].sheetOpen);
        EXPECT_FALSE(kit->sheetOpen());
    }
}

TEST_F(PaymentKitTest, TheSheetShowsTheOrderWithTheIdentityNumberMaskedAndLogsNone) {
    present(order());
    ASSERT_EQ(sheets->payments.size(), 1u);
    const auto& shown = sheets->payments[0];
    EXPECT_EQ(shown.goodsName, "西溪湿地度假公寓 1份");
    EXPECT_EQ(shown.amount, "0.01");
    EXPECT_EQ(shown.orderNumber, "ZT20260101000001");
    EXPECT_EQ(shown.accountName, "张三");
    // The first three and last four characters are kept, with each character between them starred.
    EXPECT_EQ(shown.maskedIdNumber, "110***********1234");
    sheets->choose(PaymentSheetChoice::succeed);
    fnd::RunLoop::main().runUntilIdle();
    // This is checked after the whole flow, result included, so no step logged the number.
    for (const auto& line : log) EXPECT_EQ(line.find(kIdNumber), std::string::npos) << line;
}

TEST_F(PaymentKitTest, RefusedPresentationsAnswerWithoutASheet) {
    struct Case {
        const char* name;
        std::function<void(PaymentDictionary&)> change;
        int code;
    };
    // An amount must be a positive plain decimal with a whole part and at most two places, and the
    // order number must be non-empty. Each failure answers `badParameters` without a sheet.
    const Case cases[] = {
        {"zero", [](auto& o) { o["money_order"] = "0"; }, Code::badParameters},
        {"zero with places", [](auto& o) { o["money_order"] = "0.00"; }, Code::badParameters},
        {"negative", [](auto& o) { o["money_order"] = "-1"; }, Code::badParameters},
        {"three places", [](auto& o) { o["money_order"] = "1.234"; }, Code::badParameters},
        {"no whole part", [](auto& o) { o["money_order"] = ".5"; }, Code::badParameters},
        {"trailing point", [](auto& o) { o["money_order"] = "1."; }, Code::badParameters},
        {"not a number", [](auto& o) { o["money_order"] = "1e3"; }, Code::badParameters},
        {"no amount", [](auto& o) { o.erase("money_order"); }, Code::badParameters},
        {"empty order number", [](auto& o) { o["no_order"] = ""; }, Code::badParameters},
        {"no order number", [](auto& o) { o.erase("no_order"); }, Code::badParameters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->results.clear();
        auto info = order();
        c.change(info);
        present(info);
        ASSERT_EQ(delegate->results.size(), 1u);
        EXPECT_EQ(delegate->results[0].code, c.code);
        EXPECT_EQ(delegate->results[0].result.at("result_pay"), "FAILURE");
    }
    EXPECT_TRUE(sheets->payments.empty());

    // Without a key the kit cannot start, whatever the order says.
    fnd::Settings settings;
    // With no key, even an order of "0", which would otherwise be `badParameters`, answers
    // `initialisationError`, so the key is checked before the order.
    settings.paymentKitKey.clear();
    fnd::Settings::setCurrent(settings);
    delegate->results.clear();
    present(order("0"));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].code, Code::initialisationError);
    fnd::Settings::setCurrent(fnd::Settings{});

    // Nothing to show the sheet on.
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "the sheet refuses" : "no sheets");
        // With `refuse` set, the installed sheets decline to show. With no installer there is
        // nothing to show on. Both cases fail the same way and leave no sheet open.
        sheets->refuse = installed;
        kits::KitSheets::install(installed ? sheets : nullptr);
        delegate->results.clear();
        present(order());
        ASSERT_EQ(delegate->results.size(), 1u);
        EXPECT_EQ(delegate->results[0].code, Code::initialisationError);
        EXPECT_FALSE(kit->sheetOpen());
    }
}

TEST_F(PaymentKitTest, ASecondPresentationWhileTheSheetShowsIsRefusedAndTheFirstStillAnswers) {
    present(order());
    // The second order is answered at once with `initialisationError` and never reaches a sheet,
    // while the first sheet keeps waiting.
    present(order("2.00"));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].code, Code::initialisationError);
    EXPECT_EQ(sheets->payments.size(), 1u);

    sheets->choose(PaymentSheetChoice::succeed);
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(delegate->results.size(), 2u);
    EXPECT_EQ(delegate->results[1].code, Code::finished);
}

TEST_F(PaymentKitTest, TheResultGoesToTheDelegateOfTheMomentAndIsDroppedWithNone) {
    present(order());
    auto later = std::make_shared<Recorder>(sheets);
    // The delegate is read when the result is delivered, not when the sheet was presented.
    kit->setDelegate(later);
    sheets->choose(PaymentSheetChoice::cancel);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(delegate->results.empty());
    ASSERT_EQ(later->results.size(), 1u);

    // A delegate that has gone, and a kit that has gone before the person answered.
    present(order());
    // Both the delegate and the kit are released before the choice, so the delivery finds nobody
    // and must simply be dropped.
    later.reset();
    kit.reset();
    sheets->choose(PaymentSheetChoice::succeed);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(delegate->results.empty());
}

TEST_F(PaymentKitTest, TheGatewayHearsTheOutcomeBeforeTheDelegateDoes) {
    testsupport::LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> forms;
    std::vector<bool> signedRight;
    // This runs on the server's thread, hence the mutex. It rebuilds the signature from the fields
    // it received, using the current key, and compares it with `sign`.
    server.server().Post("/notify", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        forms.push_back(req.get_param_value("no_order") + "|" + req.get_param_value("money_order") + "|" +
                        req.get_param_value("result_pay") + "|" + req.get_header_value("Content-Type"));
        // Signed with the shared payment key, over the three fields as sent.
        const std::map<std::string, std::string> fields{{"no_order", req.get_param_value("no_order")},
                                                        {"money_order", req.get_param_value("money_order")},
                                                        {"result_pay", req.get_param_value("result_pay")}};
        signedRight.push_back(req.get_param_value("sign") ==
                              kits::PaymentKit::notificationSignature(fields, fnd::Settings::current().paymentKitKey));
        res.set_content("success", "text/plain");
    });
    server.start();

    for (auto [choice, outcome] : {std::pair{PaymentSheetChoice::process, "PROCESSING"},
                                   std::pair{PaymentSheetChoice::fail, "FAILURE"}}) {
        delegate->results.clear();
        present(order("3000.00", server.url("/notify")));
        sheets->choose(choice);
        // Once the delegate has a result, a form must already have been recorded, which shows that
        // the post came first.
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !delegate->results.empty(); }, 20));
        std::lock_guard lock(mutex);
        ASSERT_FALSE(forms.empty()) << "the result came before the gateway was told";
        // The form carries the order number and the amount exactly as the order gave them.
        EXPECT_EQ(forms.back(), std::string("ZT20260101000001|3000.00|") + outcome + "|application/x-www-form-urlencoded");
        EXPECT_EQ(delegate->results[0].result.at("result_pay"), outcome);
    }
    EXPECT_EQ(forms.size(), 2u);
    EXPECT_EQ(signedRight, std::vector<bool>(2, true));
}

TEST(PaymentKitRules, TheNotificationSignatureCoversEveryFieldButItself) {
    const std::map<std::string, std::string> fields{
        {"no_order", "ZT1"}, {"money_order", "1.00"}, {"result_pay", "SUCCESS"}};
    const std::string sign = kits::PaymentKit::notificationSignature(fields, "key");
    // The signature is 64 characters, whatever the input.
    EXPECT_EQ(sign.size(), 64u);
    auto withSign = fields;
    withSign["sign"] = "anything";
    // The `sign` field itself is left out of what is signed, so its value does not matter.
    EXPECT_EQ(kits::PaymentKit::notificationSignature(withSign, "key"), sign);
    EXPECT_NE(kits::PaymentKit::notificationSignature(fields, "other key"), sign);
    for (const auto& [name, value] : fields) {
        auto changed = fields;
        // Appending "0" to each field in turn must change the signature, so every field is
        // covered.
        changed[name] = value + "0";
        EXPECT_NE(kits::PaymentKit::notificationSignature(changed, "key"), sign) << name;
    }
}

TEST_F(PaymentKitTest, AGatewayThatCannotBeToldStillGetsThePersonTheirResult) {
    // The refusing port gives an address where connections fail, so the notification cannot be
    // delivered.
    testsupport::RefusingPort refusing;
    present(order("0.01", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/notify"));
    sheets->choose(PaymentSheetChoice::succeed);
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !delegate->results.empty(); }, 20));
    // The extra drain catches any second delivery that a failed notification might cause.
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].result.at("result_pay"), "SUCCESS");
}

TEST(PaymentKitRules, OnlyLoopbackHttpAddressesAreNotified) {
    struct Case {
        const char* url;
        bool loopback;
    };
    const Case cases[] = {
        {"http://127.0.0.1:7771/gateway-web/notify", true},
        {"http://127.1.2.3/notify", true},
        {"HTTP://LOCALHOST:8080/notify?x=1", true},
        {"http://[::1]:7771/notify", true},
        {"http://127.0.0.1", true},
        {"https://127.0.0.1/notify", false},
        {"http://128.0.0.1/notify", false},
        {"http://127.0.0.1.example.com/notify", false},
        {"http://localhost.example.com/", false},
        {"http://user@127.0.0.1/notify", false},
        {"http://127.0.0.256/", false},
        {"http://127.0.0.1:0/", false},
        {"http://127.0.0.1:/", false},
        {"http://127.0.0.1:99999/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kits::PaymentKit::isLoopbackHttpAddress(c.url), c.loopback) << c.url;
}

TEST(PaymentKitRules, IdentityNumbersAreMaskedWhole) {
    EXPECT_EQ(kits::PaymentKit::maskedIdNumber("11010119900307123X"), "110***********123X");
    // Eight characters leave a single starred character between the kept three and four.
    EXPECT_EQ(kits::PaymentKit::maskedIdNumber("12345678"), "123*5678");
    // Seven characters or fewer cannot keep both ends, so every character is starred.
    EXPECT_EQ(kits::PaymentKit::maskedIdNumber("1234567"), "*******");
    EXPECT_EQ(kits::PaymentKit::maskedIdNumber(""), "");
    // Text that is not digits is starred entirely rather than partly shown.
    EXPECT_EQ(kits::PaymentKit::maskedIdNumber("身份证号码一二三四"), "********");
}

// The scripted kit, as callers' tests use it.
class ScriptedPaymentKitTest : public ::testing::Test {
protected:
    // Draining the loop keeps queued answers from leaking into the next test.
    void TearDown() override { fnd::RunLoop::main().runUntilIdle(); }

    struct Delegate : kits::PaymentKitDelegate {
        void paymentDidFinish(int code, const PaymentDictionary&) override { codes.push_back(code); }
        std::vector<int> codes;
    };
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    kits::ScriptedPaymentKit kit;
};

TEST_F(ScriptedPaymentKitTest, AnswersAtOnceOnATapTwiceOrLate) {
    kit.setDelegate(delegate);
    // With the default timing, the answer comes on the next run of the main loop after
    // presentation.
    kit.answer = {Code::cancelled, {{"result_pay", "FAILURE"}}};
    kit.presentQuickPay(nullptr, order());
    EXPECT_TRUE(delegate->codes.empty()) << "never inside the presentation";
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->codes, std::vector<int>{Code::cancelled});
    EXPECT_FALSE(kit.sheetOpen());

    delegate->codes.clear();
    // `onTap` holds the answer until `tap`, and `answerTwice` makes one tap deliver it twice. An
    // empty answer arrives as `finished`.
    kit.timing = kits::ScriptedPaymentKit::Timing::onTap;
    kit.answerTwice = true;
    kit.answer = {};
    kit.presentQuickPay(nullptr, order("5.00"));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(delegate->codes.empty());
    EXPECT_TRUE(kit.sheetOpen());
    EXPECT_TRUE(kit.tap());
    EXPECT_FALSE(kit.tap()) << "nothing left to tap";
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->codes, (std::vector<int>{Code::finished, Code::finished}));

    // A late answer still reaches the delegate, on the main loop, after the sheet has closed.
    kit.answerLate({Code::failed, {}});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->codes.back(), Code::failed);

    // `presented` keeps every order passed in, in order.
    ASSERT_EQ(kit.presented.size(), 2u);
    EXPECT_EQ(kit.presented[1].at("money_order"), "5.00");
}

TEST(PaymentKitShared, TestsCanReplaceTheKitTheProgramUses) {
    auto scripted = std::make_shared<kits::ScriptedPaymentKit>();
    kits::PaymentKit::setShared(scripted);
    EXPECT_EQ(kits::PaymentKit::shared(), scripted);
    kits::PaymentKit::setShared(nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<kits::StandInPaymentKit>(kits::PaymentKit::shared()), nullptr);
}

}  // namespace
