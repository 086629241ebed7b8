// The drawn sheets of the payment and share stand-ins, driven as a person would.
#include "platform/kits/PaymentKit.h"
#include "platform/kits/ShareKit.h"
#include "platform/kitviews/KitSheetViews.h"
#include "platform/kitviews/PaymentSheetView.h"
#include "platform/kitviews/SharePreviewView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen that notes its appearance calls and has a button where the sheets' buttons stand.
class Screen : public ui::ViewController {
public:
    // The button fills the bottom 100 points of the 375 x 667 screen, where the sheets' buttons
    // stand, and counts only the taps that reach it, so a count above zero means a sheet let a
    // touch through to the screen below.
    void viewDidLoad() override {
        button = std::make_shared<ui::Button>(gfx::Rect{0, 567, 375, 100});
        button->setTitle("下面的按钮");
        button->addAction(ui::ControlEvent::touchUpInside, [this](ui::Control&) { ++taps; });
        view()->addSubview(button);
    }
    // Each appearance call is recorded in order; the tests expect this list to stay empty once
    // SetUp has cleared it, because a sheet is an overlay and not a new screen.
    void viewWillAppear(bool) override { calls.push_back("willAppear"); }
    void viewDidAppear(bool) override { calls.push_back("didAppear"); }
    void viewWillDisappear(bool) override { calls.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { calls.push_back("didDisappear"); }

    std::vector<std::string> calls;
    std::shared_ptr<ui::Button> button;
    int taps = 0;
};

class KitSheetViewsTest : public ::testing::Test {
protected:
    // The manual clock goes in before the root is set, so slides run only when the test advances
    // time. The first runUntilIdle lets the root's own appearance calls arrive so they can be
    // cleared. The drawn sheets are installed last.
    void SetUp() override {
        fnd::Settings::setCurrent(fnd::Settings{});
        headless.installManualClock();
        ui::setRootViewController(*headless.window(), screen);
        headless.runUntilIdle();
        screen->calls.clear();
        kitviews::installKitSheets();
    }
    // Advancing 5 seconds lets any closing slide finish before the sheets are uninstalled with
    // nullptr.
    void TearDown() override {
        headless.advance(5);
        kits::KitSheets::install(nullptr);
    }

    bool showsText(const std::string& text) const { return headless.labelWithText(text) != nullptr; }
    bool sheetShows() const { return headless.find<kitviews::SheetView>() != nullptr; }
    // Returns false when no button with that title is found or the tap is not taken, so an ASSERT
    // on it can name the missing title.
    bool tapButton(const std::string& title) {
        auto button = headless.buttonWithTitle(title);
        return button && headless.tap(*button);
    }

    shell::Headless headless;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

struct PaymentRecorder : kits::PaymentKitDelegate {
    std::function<bool()> sheetShows;
    // Stores "code result_pay", for example "0 SUCCESS", and latches sheetShowedAtResult if any
    // result arrives while a SheetView is still in the tree.
    void paymentDidFinish(int code, const kits::PaymentDictionary& result) override {
        results.push_back(std::to_string(code) + " " + result.at("result_pay"));
        sheetShowedAtResult = sheetShowedAtResult || sheetShows();
    }
    std::vector<std::string> results;
    bool sheetShowedAtResult = false;
};

TEST_F(KitSheetViewsTest, ThePaymentSheetShowsTheOrderAndEachButtonGivesItsResultAfterClosing) {
    struct Case {
        std::vector<std::string> taps;
        std::string result;
    };
    // Cancelling alone gives code 2 with FAILURE; paying and then picking an outcome gives code 0
    // with that outcome.
    const Case cases[] = {
        {{"取消"}, "2 FAILURE"},
        {{"支付", "成功"}, "0 SUCCESS"},
        {{"支付", "处理中"}, "0 PROCESSING"},
        {{"支付", "失败"}, "0 FAILURE"},
    };
    auto kit = std::make_shared<kits::StandInPaymentKit>();
    auto delegate = std::make_shared<PaymentRecorder>();
    delegate->sheetShows = [this] { return sheetShows(); };
    kit->setDelegate(delegate);
    const kits::PaymentDictionary order{{"name_goods", "西溪湿地度假公寓 1份"}, {"money_order", "0.01"},
                                        {"no_order", "ZT20260101000001"},      {"acct_name", "张三"},
                                        {"id_no", "110101199003071234"},      {"notify_url", ""}};
    // The same kit and delegate serve every case, and the results are cleared each round, so a
    // late or doubled result from an earlier round would show up here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        delegate->results.clear();
        kit->presentQuickPay(screen, order);
        // The sheet is looked at only after its slide-in time has passed on the manual clock.
        headless.advance(kitviews::SheetView::slideDuration);
        ASSERT_TRUE(sheetShows());
        // The amount appears with a ¥ sign, and the ID number keeps only its first three and last
        // four digits; the next check makes sure the full number never appears.
        for (const char* text : {"西溪湿地度假公寓 1份", "¥0.01", "ZT20260101000001", "张三", "110***********1234"}) {
            EXPECT_TRUE(showsText(text)) << text;
        }
        EXPECT_FALSE(showsText("110101199003071234"));

        // The sheet covers the screen: the button below gets nothing.
        headless.tapAt({187, 640});
        EXPECT_EQ(screen->taps, 0);

        // The titles are tapped in order, so the outcome buttons only come into play after "支付".
        for (const auto& title : c.taps) ASSERT_TRUE(tapButton(title)) << title;
        EXPECT_FALSE(sheetShows());
        ASSERT_EQ(delegate->results, std::vector<std::string>{c.result});
        // False here means the sheet had already left the tree before the delegate heard the
        // result.
        EXPECT_FALSE(delegate->sheetShowedAtResult);
    }
    EXPECT_TRUE(screen->calls.empty()) << "an overlay sends no appearance calls";
}

TEST_F(KitSheetViewsTest, ASheetTakenAwayUnansweredCountsAsCancelled) {
    auto kit = std::make_shared<kits::StandInPaymentKit>();
    auto delegate = std::make_shared<PaymentRecorder>();
    delegate->sheetShows = [] { return false; };
    kit->setDelegate(delegate);
    kit->presentQuickPay(screen, {{"money_order", "1"}, {"no_order", "A1"}});
    auto sheet = headless.find<kitviews::SheetView>();
    ASSERT_NE(sheet, nullptr);
    // Both the view tree's reference and the test's reference are dropped. runUntilIdle then lets
    // the kit learn that the sheet is gone. It counts as a cancel ("2 FAILURE") and leaves the kit
    // with no open sheet.
    sheet->removeFromSuperview();
    sheet.reset();
    headless.runUntilIdle();
    EXPECT_EQ(delegate->results, std::vector<std::string>{"2 FAILURE"});
    EXPECT_FALSE(kit->sheetOpen());
}

TEST_F(KitSheetViewsTest, TheSharePreviewShowsTheMessageAndAnswersItsButtons) {
    kits::StandInShareKit kit;
    kit.setPlatformData("wxsession", "紫桐房地产众筹", "http://127.0.0.1:7780/invite/index.jsp?projectId=7");
    // Each round taps one of the preview's two buttons and expects the matching response code,
    // delivered once.
    for (auto [title, code] : {std::pair{"分享", kits::ShareResponse::success},
                               std::pair{"取消", kits::ShareResponse::cancelled}}) {
        SCOPED_TRACE(title);
        std::vector<int> codes;
        bool showedAtCompletion = false;
        kit.post({{"wxsession"}, "快来加入紫桐房地产众筹吧", "轮换1", std::nullopt, std::nullopt}, screen,
                 [&](const kits::ShareResponse& r) {
                     codes.push_back(r.responseCode);
                     showedAtCompletion = sheetShows();
                 });
        headless.advance(kitviews::SheetView::slideDuration);
        // The heading, the title and link given to setPlatformData, and the posted message all
        // show on the preview.
        for (const char* text : {"分享到微信好友", "紫桐房地产众筹", "快来加入紫桐房地产众筹吧",
                                 "http://127.0.0.1:7780/invite/index.jsp?projectId=7"}) {
            EXPECT_TRUE(showsText(text)) << text;
        }
        ASSERT_TRUE(tapButton(title));
        EXPECT_EQ(codes, std::vector<int>{code});
        // The completion runs only after the preview has left the tree.
        EXPECT_FALSE(showedAtCompletion);
    }
    EXPECT_TRUE(screen->calls.empty());
}

}  // namespace
