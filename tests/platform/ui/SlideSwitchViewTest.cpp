// Slide-switch view: one tab and one page per screen the delegate hands, tab 0 selected at build,
// a tap on a title or a swipe of the pages selects once and tells the delegate once per change.
#include "platform/ui/SlideSwitchView.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Delegate that serves one screen per tab from screens and logs every reported tab selection in
// selected.
class Tabs : public ui::SlideSwitchViewDelegate {
public:
    int numberOfTab(ui::SlideSwitchView&) override { return static_cast<int>(screens.size()); }
    std::shared_ptr<ui::ViewController> slideSwitchViewViewOfTab(ui::SlideSwitchView&, int index) override {
        return screens[static_cast<std::size_t>(index)];
    }
    void slideSwitchViewDidselectTab(ui::SlideSwitchView&, int index) override { selected.push_back(index); }

    std::vector<std::shared_ptr<ui::ViewController>> screens;
    std::vector<int> selected;
};

class SlideSwitchViewTest : public ::testing::Test {
protected:
    // The delegate is set and the view is in the window before buildUI runs, because buildUI asks
    // the delegate for the tab count and pages.
    void SetUp() override {
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 300, 400});
        for (const char* title : {"进行中", "已结清", "全部"}) {
            auto screen = std::make_shared<ui::ViewController>();
            screen->setTitle(title);
            tabs->screens.push_back(screen);
        }
        view = ui::View::create<ui::SlideSwitchView>(gfx::Rect{0, 0, 300, 400});
        view->setTabItemNormalColor(gfx::Color::white());
        view->setTabItemSelectedColor(gfx::Color::rgb(249, 218, 6));
        view->setSlideSwitchViewDelegate(tabs);
        window->addSubview(view);
        view->buildUI();
    }
    void TearDown() override { fnd::setClock(nullptr); }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Tabs> tabs = std::make_shared<Tabs>();
    std::shared_ptr<ui::SlideSwitchView> view;
};

// Three tabs across 300 points make each button 100 wide, so tab 1 is at x=100. Pages sit side by
// side at multiples of 300, so screen 2 is at 600 and the content is 900 wide. Building selects
// tab 0 and reports it once.
TEST_F(SlideSwitchViewTest, BuildsATabAndAPagePerScreenAndStartsOnTheFirst) {
    ASSERT_EQ(view->tabButtons().size(), 3u);
    EXPECT_EQ(view->tabButtons()[1]->titleForState(ui::ControlState::normal), std::optional<std::string>("已结清"));
    EXPECT_EQ(view->tabButtons()[1]->frame(), (gfx::Rect{100, 0, 100, ui::SlideSwitchView::tabHeight}));
    EXPECT_EQ(tabs->screens[2]->view()->frame().origin.x, 600);
    EXPECT_EQ(view->rootScrollView()->contentSize().width, 900);
    EXPECT_EQ(view->selectedIndex(), 0);
    EXPECT_EQ(tabs->selected, (std::vector<int>{0}));
    EXPECT_EQ(view->tabButtons()[0]->currentTitleColor(), gfx::Color::rgb(249, 218, 6));
}

// Selecting tab 2 twice reports once. The pages scroll to 2×300=600, and the marker moves to
// 2×100=200. Scrolling to 300 and ending deceleration twice selects tab 1 once. An out-of-range
// tab (7) adds nothing, so three selections are logged in all.
TEST_F(SlideSwitchViewTest, TapsAndSwipesSelectOncePerChange) {
    view->selectTab(2, false);
    view->selectTab(2, false);
    EXPECT_EQ(view->rootScrollView()->contentOffset().x, 600);
    EXPECT_EQ(view->shadowImageView()->frame().origin.x, 200);
    EXPECT_EQ(view->tabButtons()[2]->currentTitleColor(), gfx::Color::rgb(249, 218, 6));
    EXPECT_EQ(view->tabButtons()[0]->currentTitleColor(), gfx::Color::white());

    view->rootScrollView()->setContentOffset({300, 0});
    // The view is the delegate of its own scroll view, so the test calls its end-of-deceleration
    // method directly instead of flicking.
    view->scrollViewDidEndDecelerating(*view->rootScrollView());
    view->scrollViewDidEndDecelerating(*view->rootScrollView());
    EXPECT_EQ(view->selectedIndex(), 1);
    view->selectTab(7, false);
    EXPECT_EQ(tabs->selected, (std::vector<int>{0, 2, 1}));
}

}  // namespace
