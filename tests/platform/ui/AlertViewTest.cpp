// Alerts and action sheets: which index each button gets, what a tap tells the delegate.
#include "platform/shell/Headless.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace ui;
using Titles = std::vector<std::string>;

namespace {

// One delegate for alerts and sheets that logs each callback as its kind and button index, in call
// order. For sheets there is no will-dismiss callback.
struct Recorder : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> calls;
    void clickedButtonAtIndex(AlertView&, int i) override { calls.push_back("clicked " + std::to_string(i)); }
    void willDismissWithButtonIndex(AlertView&, int i) override { calls.push_back("will " + std::to_string(i)); }
    void didDismissWithButtonIndex(AlertView&, int i) override { calls.push_back("did " + std::to_string(i)); }
    void clickedButtonAtIndex(ActionSheet&, int i) override { calls.push_back("clicked " + std::to_string(i)); }
    void didDismissWithButtonIndex(ActionSheet&, int i) override { calls.push_back("did " + std::to_string(i)); }
};

// Collects the button titles in index order, 0 to numberOfButtons() - 1.
Titles titlesOf(const AlertView& a) {
    Titles t;
    for (int i = 0; i < a.numberOfButtons(); ++i) t.push_back(a.buttonTitleAtIndex(i));
    return t;
}

Titles titlesOf(const ActionSheet& s) {
    Titles t;
    for (int i = 0; i < s.numberOfButtons(); ++i) t.push_back(s.buttonTitleAtIndex(i));
    return t;
}

// In an alert the cancel button takes index 0 and the other buttons follow. Without a cancel
// button the others start at 0, and an index with no button is -1. addButtonWithTitle appends and
// returns the next index, which equals the current button count.
TEST(AlertIndexes, followThePlatformsRule) {
    struct Case {
        const char* name;
        std::optional<std::string> cancel;
        Titles others;
        Titles byIndex;
        int cancelIndex;
        int firstOther;
    };
    const Case cases[] = {
        {"cancel and one other", "确定", {"取消"}, {"确定", "取消"}, 0, 1},
        {"cancel alone", "确定", {}, {"确定"}, 0, -1},
        {"others alone start at 0", std::nullopt, {"重试", "放弃"}, {"重试", "放弃"}, -1, 0},
        {"cancel and two others", "取消", {"相册", "拍照"}, {"取消", "相册", "拍照"}, 0, 1},
        {"no buttons", std::nullopt, {}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = std::make_shared<AlertView>("温馨提示", "确定退出？", std::weak_ptr<AlertViewDelegate>{}, c.cancel,
                                                 c.others);
        EXPECT_EQ(titlesOf(*alert), c.byIndex);
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(alert->firstOtherButtonIndex(), c.firstOther);
        EXPECT_EQ(alert->addButtonWithTitle("更多"), static_cast<int>(c.byIndex.size()));
    }
}

// In a sheet the destructive button comes first, then the others, then cancel last. For example,
// cancel, delete and one other give indexes 2, 0 and 1.
TEST(ActionSheetIndexes, destructiveFirstOthersThenCancel) {
    struct Case {
        const char* name;
        std::optional<std::string> cancel;
        std::optional<std::string> destructive;
        Titles others;
        Titles byIndex;
        int cancelIndex;
        int destructiveIndex;
        int firstOther;
    };
    const Case cases[] = {
        {"others and cancel", "取消", std::nullopt, {"相册", "拍照"}, {"相册", "拍照", "取消"}, 2, -1, 0},
        {"all three kinds", "取消", "删除", {"保存"}, {"删除", "保存", "取消"}, 2, 0, 1},
        {"cancel alone", "取消", std::nullopt, {}, {"取消"}, 0, -1, -1},
        {"no cancel", std::nullopt, "删除", {"保存"}, {"删除", "保存"}, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionSheet sheet(std::nullopt, {}, c.cancel, c.destructive, c.others);
        EXPECT_EQ(titlesOf(sheet), c.byIndex);
        EXPECT_EQ(sheet.cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(sheet.destructiveButtonIndex(), c.destructiveIndex);
        EXPECT_EQ(sheet.firstOtherButtonIndex(), c.firstOther);
    }
}

// Each test gets a manual clock. The delegate is held here, and the tests pass it where the
// constructors take a weak_ptr, as the index test shows.
class Shown : public ::testing::Test {
protected:
    void SetUp() override { headless.installManualClock(); }

    shell::Headless headless;
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};

// A tap on index 0 reports clicked, will-dismiss and did-dismiss in that order. Afterwards the
// window drops the alert, so the weak pointer expires.
TEST_F(Shown, aTappedAlertButtonTellsItsIndexThenCloses) {
    auto alert = std::make_shared<AlertView>("温馨提示", "确定退出？", delegate, "确定", Titles{"取消"});
    alert->setTag(100);
    alert->show();
    std::weak_ptr<AlertView> weak = alert;
    alert.reset();  // the window keeps it while it is shown
    ASSERT_FALSE(weak.expired());
    auto shownAlert = weak.lock();
    ASSERT_EQ(shownAlert->buttons().size(), 2u);
    // Two buttons sit side by side, cancel on the left.
    EXPECT_LT(shownAlert->buttons()[0]->frame().minX(), shownAlert->buttons()[1]->frame().minX());
    shownAlert.reset();

    ASSERT_TRUE(headless.tap(*headless.buttonWithTitle("确定")));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 0", "will 0", "did 0"}));
    EXPECT_TRUE(weak.expired());
}

// Dismissing from code skips the click callback. For the second showing the delegate is dropped
// before the tap, and the alert still closes.
TEST_F(Shown, closingFromCodeSendsOnlyTheDismissalAndAGoneDelegateIsFine) {
    auto alert = std::make_shared<AlertView>("", "设备无可用相机！", delegate, std::nullopt, Titles{"确定"});
    alert->show();
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will 0", "did 0"}));
    EXPECT_FALSE(alert->isVisible());

    alert->show();
    delegate.reset();
    ASSERT_TRUE(headless.tap(*alert->buttons()[0]));
    EXPECT_FALSE(alert->isVisible());
}

// After slideDuration on the manual clock, the panel's bottom sits 8 points above the window's
// bottom. Tapping 拍照, index 1, reports the click and then the dismissal.
TEST_F(Shown, aSheetSlidesUpAndTellsTheTappedIndex) {
    auto content = View::create(headless.window()->bounds());
    headless.setRootView(content);
    auto sheet = std::make_shared<ActionSheet>(std::nullopt, delegate, "取消", std::nullopt, Titles{"相册", "拍照"});
    sheet->setStyle(ActionSheetStyle::blackTranslucent);
    sheet->showInView(content);
    headless.advance(ActionSheet::slideDuration);
    const auto panel = sheet->panel()->frame();
    EXPECT_DOUBLE_EQ(panel.maxY(), headless.size().height - 8);
    // The cancel button is at the bottom, the others above in index order.
    EXPECT_LT(sheet->buttons()[0]->frame().minY(), sheet->buttons()[1]->frame().minY());
    EXPECT_LT(sheet->buttons()[1]->frame().minY(), sheet->buttons()[2]->frame().minY());

    ASSERT_TRUE(headless.tap(*headless.buttonWithTitle("拍照")));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 1", "did 1"}));
    EXPECT_FALSE(sheet->isVisible());
}

}  // namespace
