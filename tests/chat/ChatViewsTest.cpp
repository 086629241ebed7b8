// The chat's views: the face page, the input text view and the hint boxes.
#include "chat/Emoji.h"
#include "chat/FacialView.h"
#include "chat/ResponderRouter.h"
#include "chat/ViewControllerHUD.h"
#include "chat/YKMessageTextView.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each delegate callback as a short string so a test can compare the whole tap sequence at
// once. A delete carrying text is logged differently from one without.
struct FaceTaps : zt::FacialViewDelegate {
    void selectedFacialView(const std::string& str) override { taps.push_back("face " + str); }
    void deleteSelected(const std::optional<std::string>& str) override {
        taps.push_back(str ? "delete with text" : "delete");
    }
    void sendFace() override { taps.push_back("send"); }
    std::vector<std::string> taps;
};

// Searches subviews from last to first, so the topmost view under the point wins. Frames are in
// the page's own coordinates. A hit on a non-button view yields nullptr rather than falling
// through to a button below it.
std::shared_ptr<ui::Button> buttonAt(const ui::View& page, gfx::Point point) {
    for (auto it = page.subviews().rbegin(); it != page.subviews().rend(); ++it)
        if ((*it)->frame().contains(point)) return std::dynamic_pointer_cast<ui::Button>(*it);
    return nullptr;
}

// 310 / 8 = 38.75 and 190 / 5 = 38 give the cell size. The 37 subviews are the delete button, the
// send button and 35 faces.
TEST(FacialView, APageOf310By190HasItsButtonsOnAnEightByFiveGrid) {
    auto page = std::make_shared<zt::FacialView>(gfx::Rect{5, 5, 310, 190});
    page->loadFacialViewSize(1, {30, 30});
    ASSERT_EQ(page->subviews().size(), 37u);
    // The delete button fills column 7 of row 4: 7 * 38.75 = 271.25 and 4 * 38 = 152. These are
    // measured from the page's origin, not from its frame at (5, 5).
    EXPECT_EQ(page->subviews()[0]->frame(), (gfx::Rect{271.25, 152, 38.75, 38}));
    EXPECT_EQ(page->subviews()[0]->tag(), zt::FacialView::kDeleteTag);
    // The send button is column 6 widened 10 to the left (6 * 38.75 - 10 = 222.5, width 38.75 +
    // 10) and inset 5 top and bottom (152 + 5, 38 - 10). This puts its right edge on the delete
    // button's left edge.
    EXPECT_EQ(page->subviews()[1]->frame(), (gfx::Rect{222.5, 157, 48.75, 28}));
    const auto last = std::dynamic_pointer_cast<ui::Button>(page->subviews().back());
    // Faces fill the cells in row order, so face 34 sits at column 2 of row 4, and columns 3 to 5
    // of that row stay empty.
    EXPECT_EQ(last->frame(), (gfx::Rect{2 * 38.75, 4 * 38, 38.75, 38}));
    EXPECT_EQ(last->currentTitle(), zt::Emoji::allEmoji()[34]);
}

TEST(FacialView, TapsReachTheDelegateOnlyWhenThereIsOne) {
    auto page = std::make_shared<zt::FacialView>(gfx::Rect{0, 0, 310, 190});
    page->loadFacialViewSize(1, {30, 30});
    const auto press = [&](gfx::Point p) { buttonAt(*page, p)->sendActionsForControlEvents(ui::ControlEvent::touchUpInside); };
    press({300, 170});  // no delegate yet
    auto taps = std::make_shared<FaceTaps>();
    page->delegate = taps;
    press({10, 10});
    press({300, 170});
    press({240, 170});
    press({2 * 38.75 + 5, 4 * 38 + 5});
    EXPECT_EQ(taps->taps, (std::vector<std::string>{"face " + zt::Emoji::allEmoji()[0], "delete", "send",
                                                    "face " + zt::Emoji::allEmoji()[34]}));
}

// Answers router events by logging the name and the "text" entry. std::any_cast throws if that
// entry is missing or is not a std::string.
struct AnsweringView : ui::View, zt::RouterEventResponder {
    void routerEventWithNameUserInfo(const std::string& eventName, const fnd::UserInfo& userInfo) override {
        heard.push_back(eventName + " " + std::any_cast<std::string>(userInfo.at("text")));
    }
    std::vector<std::string> heard;
};

TEST(ResponderRouter, AnEventGoesUpToTheFirstResponderThatAnswersItOrNowhere) {
    auto outer = std::make_shared<AnsweringView>();
    auto inner = std::make_shared<AnsweringView>();
    auto plain = std::make_shared<ui::View>();
    auto cell = std::make_shared<ui::View>();
    outer->addSubview(inner);
    inner->addSubview(plain);
    plain->addSubview(cell);
    // The event starts at cell and passes plain, which does not answer. It stops at inner, so
    // outer never hears it.
    zt::ResponderRouter::routerEventWithNameUserInfo(*cell, "kRouterEventMenuTapEventName", {{"text", std::string("查询")}});
    EXPECT_EQ(inner->heard, std::vector<std::string>{"kRouterEventMenuTapEventName 查询"});
    EXPECT_TRUE(outer->heard.empty());
    // Raised in the answering view itself, it goes on above it.
    zt::ResponderRouter::routerEventWithNameUserInfo(*inner, "x", {{"text", std::string("t")}});
    EXPECT_EQ(outer->heard, std::vector<std::string>{"x t"});
    // Nobody above: dropped.
    auto lonely = std::make_shared<ui::View>();
    // lonely has no superview, so this only checks that an unanswered event returns without error.
    zt::ResponderRouter::routerEventWithNameUserInfo(*lonely, "x", {});
}

class YKMessageTextViewTest : public ::testing::Test {
protected:
    // Clears the phone override after each test so later tests see the default layout.
    void TearDown() override { zt::YKMessageTextView::setPhoneForTesting(std::nullopt); }
};

TEST_F(YKMessageTextViewTest, ALongPlaceholderIsCutBetweenCharactersAndTrimmed) {
    auto view = std::make_shared<zt::YKMessageTextView>(gfx::Rect{0, 0, 200, 36});
    const std::string smile = "\xF0\x9F\x98\x8A";
    struct Case {
        std::string given;
        std::string shown;
    };
    // With the override unset, text of up to 33 units is kept whole, and longer text is cut to its
    // first 25 units plus "...". The third case has 34 units; the cut leaves 20 letters and 5
    // spaces, and the spaces are trimmed before the dots. In the last case 23 letters plus the
    // 2-unit emoji make exactly 25 units, so the emoji stays.
    const std::vector<Case> cases = {
        {std::string(33, 'a'), std::string(33, 'a')},
        {std::string(34, 'a'), std::string(25, 'a') + "..."},
        {std::string(20, 'a') + std::string(10, ' ') + "bbbb", std::string(20, 'a') + "..."},
        // The 25th unit is the first half of a pair: the whole emoji goes.
        {std::string(24, 'a') + smile + std::string(10, 'b'), std::string(24, 'a') + "..."},
        {std::string(23, 'a') + smile + std::string(10, 'b'), std::string(23, 'a') + smile + "..."},
    };
    for (const auto& c : cases) {
        view->setPlaceHolder(c.given);
        EXPECT_EQ(view->placeHolder(), c.shown) << c.given;
    }
    // With the phone override off the cut is wider: 110 units become the first 101 plus "...".
    zt::YKMessageTextView::setPhoneForTesting(false);
    view->setPlaceHolder(std::string(110, 'x'));
    EXPECT_EQ(view->placeHolder(), std::string(101, 'x') + "...");
}

TEST_F(YKMessageTextViewTest, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    auto view = std::make_shared<zt::YKMessageTextView>(gfx::Rect{0, 0, 200, 36});
    view->setPlaceHolder("请输入消息");
    view->setPlaceHolderTextColor(gfx::Color::red());
    gfx::Canvas canvas({200, 36});
    gfx::Painter painter(canvas);
    // Clears the canvas, draws the whole view tree and counts strongly red pixels. More than 20 is
    // taken to mean the red placeholder was drawn; 0 means it was not.
    const auto redPixels = [&] {
        canvas.clear();
        view->renderTree(painter);
        int count = 0;
        for (int y = 0; y < canvas.pixelHeight(); ++y)
            for (int x = 0; x < canvas.pixelWidth(); ++x) {
                const auto c = canvas.pixel(x, y);
                if (c.r > 0.7 && c.g < 0.3 && c.b < 0.3) ++count;
            }
        return count;
    };
    EXPECT_GT(redPixels(), 20);
    view->setText("x");
    // Setting text must mark the view for redrawing, or the placeholder would stay on screen.
    EXPECT_TRUE(view->needsDisplay());
    EXPECT_EQ(redPixels(), 0);
    view->setText("");
    EXPECT_GT(redPixels(), 20);
    // The same placeholder again asks for no drawing; another one does.
    view->setPlaceHolder("请输入消息");
    EXPECT_FALSE(view->needsDisplay());
    view->setPlaceHolder("说点什么");
    EXPECT_TRUE(view->needsDisplay());
}

TEST_F(YKMessageTextViewTest, LineCountsFollowTheCharactersPerLine) {
    struct Case {
        std::size_t units;
        std::size_t lines;
    };
    // The expected counts match units / 33 + 1 in integer division: 32 gives 1, 65 gives 2 and 66
    // gives 3. The emoji case below has 31 + 2 = 33 units, which gives 2.
    for (const auto& c : {Case{0, 1}, Case{32, 1}, Case{33, 2}, Case{65, 2}, Case{66, 3}})
        EXPECT_EQ(zt::YKMessageTextView::numberOfLinesForMessage(std::string(c.units, 'x')), c.lines) << c.units;
    // An emoji counts two units.
    EXPECT_EQ(zt::YKMessageTextView::numberOfLinesForMessage(std::string(31, 'x') + "\xF0\x9F\x98\x8A"), 2u);
    zt::YKMessageTextView::setPhoneForTesting(false);
    EXPECT_EQ(zt::YKMessageTextView::numberOfLinesForMessage(std::string(109, 'x')), 2u);
}

class HintTest : public ::testing::Test {
protected:
    void SetUp() override { headless_.installManualClock(); }
    std::vector<std::shared_ptr<ui::ProgressHud>> boxes() const {
        return ui::ProgressHud::boxesInView(*headless_.window());
    }
    // The 320 by 568 profile puts the window's centre at y = 284, which the hint positions below
    // are measured from.
    shell::Headless headless_{ui::DeviceProfile::phone320x568};
};

TEST_F(HintTest, AHintSitsBelowTheCentreLetsTouchesThroughAndGoesAfterTwoSeconds) {
    zt::ViewControllerHUD::showHint("没有消息");
    ASSERT_EQ(boxes().size(), 1u);
    const auto box = boxes()[0];
    EXPECT_FALSE(box->isUserInteractionEnabled());
    EXPECT_EQ(box->labelText(), "没有消息");
    EXPECT_DOUBLE_EQ(box->margin(), 10);
    // On this screen the default hint sits 200 below the centre.
    EXPECT_DOUBLE_EQ(box->center().y, 284 + 200);
    zt::ViewControllerHUD::showHintYOffset("x", -50);
    // The y offset is added to that default: 200 - 50 = 150.
    EXPECT_DOUBLE_EQ(boxes().back()->center().y, 284 + 150);
    headless_.advance(1.9);
    // Both hints started at the same moment, so both remain at 1.9 s and both are gone by 2.9 s.
    EXPECT_EQ(boxes().size(), 2u);
    headless_.advance(1);
    EXPECT_TRUE(boxes().empty());
}

TEST(Hint, OnOtherScreensAHintSits150BelowTheCentre) {
    shell::Headless headless(ui::DeviceProfile::phone375x667);
    headless.installManualClock();
    zt::ViewControllerHUD::showHint("x");
    // 667 / 2 = 333.5 is the centre. On this screen the hint sits 150 below it, not 200.
    EXPECT_DOUBLE_EQ(ui::ProgressHud::boxesInView(*headless.window()).at(0)->center().y, 333.5 + 150);
    headless.advance(3);
}

TEST_F(HintTest, ANewProgressBoxHidesTheOneItReplaces) {
    auto screen = std::make_shared<ui::ViewController>();
    const auto view = screen->view();
    zt::ViewControllerHUD::hideHud(*screen);  // nothing held: nothing happens
    zt::ViewControllerHUD::showHudInViewHint(*screen, view, "first");
    const auto first = zt::ViewControllerHUD::HUD(*screen);
    zt::ViewControllerHUD::showHudInViewHint(*screen, view, "second");
    const auto second = zt::ViewControllerHUD::HUD(*screen);
    ASSERT_NE(first, second);
    // Showing a second box hides the first, so only the newest one is showing.
    EXPECT_FALSE(first->isShowing());
    EXPECT_TRUE(second->isShowing());
    zt::ViewControllerHUD::hideHud(*screen);
    EXPECT_FALSE(second->isShowing());
    // hideHud hides the box but keeps it: HUD() still returns it afterwards.
    EXPECT_EQ(zt::ViewControllerHUD::HUD(*screen), second);
    headless_.advance(1);
}

}  // namespace
