// Appearance calls through tabs, navigation stacks and modal screens, driven on a headless window
// with a manual clock.
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ui;
using Lines = std::vector<std::string>;

namespace {

using Journal = std::shared_ptr<Lines>;

// Writes each lifecycle call into the shared journal as "name.event". The destructor writes
// "gone", so a test can see the moment a controller is released.
class Page : public ViewController {
public:
    Page(std::string name, Journal journal) : name_(std::move(name)), journal_(std::move(journal)) {}
    ~Page() override { note("gone"); }

    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* what) { journal_->push_back(name_ + "." + what); }
    std::string name_;
    Journal journal_;
};

// Every test runs on a headless shell with a manual clock, so the tests move time forward
// themselves. TearDown finishes any modal transition that is still running when a test ends.
class Screens : public ::testing::Test {
protected:
    void SetUp() override { headless.installManualClock(); }
    void TearDown() override { ViewController::finishModalTransitions(); }

    // Every page writes to the fixture's single journal, so the lines of different pages
    // interleave in call order.
    std::shared_ptr<Page> page(const std::string& name) { return std::make_shared<Page>(name, journal); }

    // What was recorded since the last call.
    Lines take() {
        // Copies the journal and then empties it, so each check sees only what happened since the
        // previous take.
        Lines lines = *journal;
        journal->clear();
        return lines;
    }

    // Two tabs, each a navigation stack, as the window's root.
    void buildTabs() {
        // Only the first tab's root loads and appears here; B loads only once its tab is first
        // selected.
        rootA = page("A");
        rootB = page("B");
        navA = std::make_shared<NavigationController>(rootA);
        navB = std::make_shared<NavigationController>(rootB);
        tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers({navA, navB});
        setRootViewController(*headless.window(), tabs);
    }

    void advance(double seconds) { headless.advance(seconds); }

    shell::Headless headless;
    Journal journal = std::make_shared<Lines>();
    std::shared_ptr<Page> rootA, rootB;
    std::shared_ptr<NavigationController> navA, navB;
    std::shared_ptr<TabBarController> tabs;
};

TEST_F(Screens, walkThroughTabsStacksAndModalsInThePlatformsOrder) {
    buildTabs();
    EXPECT_EQ(take(), (Lines{"A.load", "A.willAppear", "A.didAppear"}));

    // Push, animated: the "did" half comes when the slide ends.
    navA->pushViewController(page("A2"), true);
    // When the push starts, the new page loads and both will calls arrive right away. The two
    // advances add up to one and a half durations, which is enough to end the slide.
    EXPECT_EQ(take(), (Lines{"A2.load", "A.willDisappear", "A2.willAppear"}));
    advance(NavigationController::transitionDuration / 2);
    EXPECT_EQ(take(), Lines{});
    advance(NavigationController::transitionDuration);
    EXPECT_EQ(take(), (Lines{"A.didDisappear", "A2.didAppear"}));

    // Pop, animated; the popped screen is let go once the slide is over.
    navA->popViewController(true);
    EXPECT_EQ(take(), (Lines{"A2.willDisappear", "A.willAppear"}));
    advance(NavigationController::transitionDuration);
    // A2 was held only by the stack, so it is released right after its didDisappear, once the
    // slide is over.
    EXPECT_EQ(take(), (Lines{"A2.didDisappear", "A.didAppear", "A2.gone"}));

    // A tap on the second tab switches at once.
    ASSERT_TRUE(headless.tap(*tabs->tabBar()->buttons()[1]));
    // A tab switch is not animated, so all five calls arrive together, with B loading first.
    EXPECT_EQ(take(), (Lines{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(tabs->selectedIndex(), 1u);

    // Three modal screens, one above the other.
    auto m1 = page("M1");
    auto m2 = page("M2");
    auto m3 = page("M3");
    int completions = 0;
    // For a modal, the presented screen's didAppear comes before the presenter's didDisappear, the
    // reverse of the push above. The completion runs once, when the slide ends.
    rootB->presentViewController(m1, true, [&] { ++completions; });
    EXPECT_EQ(take(), (Lines{"M1.load", "B.willDisappear", "M1.willAppear"}));
    advance(ViewController::modalTransitionDuration);
    EXPECT_EQ(take(), (Lines{"M1.didAppear", "B.didDisappear"}));
    EXPECT_EQ(completions, 1);

    // When the present is not animated, the will calls still happen at once, but the did calls and
    // the completion wait for a pass of the run loop.
    m1->presentViewController(m2, false, [&] { ++completions; });
    EXPECT_EQ(take(), (Lines{"M2.load", "M1.willDisappear", "M2.willAppear"}));
    EXPECT_EQ(completions, 1);  // not before the next pass of the loop
    headless.runUntilIdle();
    EXPECT_EQ(take(), (Lines{"M2.didAppear", "M1.didDisappear"}));
    EXPECT_EQ(completions, 2);

    m2->presentViewController(m3, true);
    advance(ViewController::modalTransitionDuration);
    EXPECT_EQ(take(), (Lines{"M3.load", "M2.willDisappear", "M3.willAppear", "M3.didAppear", "M2.didDisappear"}));
    // rootB asked to present, yet m1's presenter is the tab container that holds it, while m3's
    // presenter is m2 itself.
    EXPECT_EQ(rootB->presentedViewController(), m1);
    EXPECT_EQ(m1->presentingViewController(), tabs);
    EXPECT_EQ(m3->presentingViewController(), m2);

    // Dismissing from the tab's screen closes all three; only the top one is seen leaving.
    bool dismissed = false;
    rootB->dismissViewController(true, [&] { dismissed = true; });
    // M1 and M2 sit below the top screen, so they get no calls at all. The completion runs only
    // after the full duration and not at the halfway point.
    EXPECT_EQ(take(), (Lines{"M3.willDisappear", "B.willAppear"}));
    advance(ViewController::modalTransitionDuration / 2);
    EXPECT_FALSE(dismissed);
    advance(ViewController::modalTransitionDuration);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(), (Lines{"B.didAppear", "M3.didDisappear"}));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(m1->presentingViewController(), nullptr);

    // Closing again finds nothing up; its completion still comes.
    bool again = false;
    rootB->dismissViewController(true, [&] { again = true; });
    headless.runUntilIdle();
    EXPECT_TRUE(again);
    EXPECT_EQ(take(), Lines{});

    // Once the test drops its own pointers, m1 expires, so nothing left after the dismissal still
    // holds it.
    std::weak_ptr<Page> gone = m1;
    m1.reset();
    m2.reset();
    m3.reset();
    EXPECT_TRUE(gone.expired());
}

// While the modal covers the window, a tab switch and a push only load views. When the modal
// closes, only B2, the top of the selected tab, gets appear calls; A gets none.
TEST_F(Screens, onlyTheScreenVisibleWhenAModalClosesIsToldItAppears) {
    buildTabs();
    auto modal = page("M");
    rootA->presentViewController(modal, false);
    headless.runUntilIdle();
    take();

    // Switching tabs and pushing while the modal covers everything sends nothing.
    tabs->setSelectedIndex(1);
    navB->pushViewController(page("B2"), true);
    EXPECT_EQ(take(), (Lines{"B.load", "B2.load"}));
    advance(1);
    EXPECT_EQ(take(), Lines{});

    modal->dismissViewController(true);
    advance(ViewController::modalTransitionDuration);
    EXPECT_EQ(take(), (Lines{"M.willDisappear", "B2.willAppear", "B2.didAppear", "M.didDisappear"}));
}

// Once the container already presents, a second present is refused without any sign: the
// completion never runs and the view never loads.
TEST_F(Screens, aScreenThatAlreadyPresentsCannotPresentAnother) {
    buildTabs();
    auto first = page("M1");
    auto second = page("M2");
    rootA->presentViewController(first, true);
    advance(ViewController::modalTransitionDuration);
    take();

    bool ran = false;
    // Neither the screen itself nor another tab of the same container may present now.
    rootA->presentViewController(second, true, [&] { ran = true; });
    rootB->presentViewController(second, false, [&] { ran = true; });
    advance(1);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(tabs->presentedViewController(), first);

    // The presented screen itself may.
    first->presentViewController(second, false, [&] { ran = true; });
    headless.runUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(first->presentedViewController(), second);
}

TEST_F(Screens, aStackCanGrowUnderTheModalItPresented) {
    buildTabs();
    auto modal = page("M");
    rootA->presentViewController(modal, false);
    headless.runUntilIdle();
    take();
    auto next = page("A2");
    // The push under the modal loads A2 and makes it the top of the stack at once, but A2 is not
    // told that it appears until the modal is gone.
    rootA->navigationController()->pushViewController(next, true);
    advance(1);
    EXPECT_EQ(take(), Lines{"A2.load"});
    EXPECT_EQ(navA->topViewController(), next);

    // The dismiss is called on rootA, the presenting side, and it still closes the modal.
    rootA->dismissViewController(false);
    headless.runUntilIdle();
    EXPECT_EQ(take(), (Lines{"M.willDisappear", "A2.willAppear", "A2.didAppear", "M.didDisappear"}));
}

TEST_F(Screens, aPresentedNavigationStackClosesWholeAndTellsAfterTheSlide) {
    buildTabs();
    auto form = page("F");
    auto nav = std::make_shared<NavigationController>(form);
    take();
    rootA->presentViewController(nav, true);
    advance(ViewController::modalTransitionDuration);
    EXPECT_EQ(take(), (Lines{"F.load", "A.willDisappear", "F.willAppear", "F.didAppear", "A.didDisappear"}));
    // Inside the presented stack, form reports nav as its navigation controller and the tab
    // container as its presenter.
    EXPECT_EQ(form->navigationController(), nav);
    EXPECT_EQ(form->presentingViewController(), tabs);

    auto inner = page("F2");
    nav->pushViewController(inner, true);
    advance(NavigationController::transitionDuration);
    take();

    // The screen inside closes the whole stack; its opener hears of it after the slide, and can
    // present again right then.
    auto next = page("N");
    Lines seenByCompletion;
    // The completion copies the journal, which was last emptied after the push. F sits below F2 in
    // the stack and gets no calls. By the time the completion runs, the dismissal is complete, so
    // presenting next from inside it succeeds.
    inner->dismissViewController(true, [&] {
        seenByCompletion = *journal;
        rootA->presentViewController(next, false);
    });
    advance(ViewController::modalTransitionDuration);
    EXPECT_EQ(seenByCompletion, (Lines{"F2.willDisappear", "A.willAppear", "A.didAppear", "F2.didDisappear"}));
    EXPECT_EQ(tabs->presentedViewController(), next);
}

TEST_F(Screens, theRootMayBeReplacedFromInsideTheFirstRootsViewDidLoad) {
    // Guide replaces the window's root from inside its own viewDidLoad, before it has ever
    // appeared.
    class Guide : public Page {
    public:
        Guide(Journal j, std::shared_ptr<Window> w, std::shared_ptr<ViewController> next)
            : Page("G", std::move(j)), window_(std::move(w)), next_(std::move(next)) {}
        void viewDidLoad() override {
            Page::viewDidLoad();
            setRootViewController(*window_, next_);
        }

    private:
        std::shared_ptr<Window> window_;
        std::shared_ptr<ViewController> next_;
    };

    rootA = page("A");
    tabs = std::make_shared<TabBarController>();
    // The stack is added with addChildViewController rather than setViewControllers, and A still
    // becomes the visible tab.
    tabs->addChildViewController(std::make_shared<NavigationController>(rootA));
    setRootViewController(*headless.window(), std::make_shared<Guide>(journal, headless.window(), tabs));

    // G never appears. The tabs' first screen loads and appears in G's place, and G is released
    // last, once nothing holds it.
    EXPECT_EQ(take(), (Lines{"G.load", "A.load", "A.willAppear", "A.didAppear", "G.gone"}));
    EXPECT_EQ(rootViewController(*headless.window()), tabs);
    EXPECT_EQ(headless.window()->rootView(), tabs->view());
}

// Replacing the root lets the old root disappear completely before the new one loads, and it takes
// the old view out of the window.
TEST_F(Screens, replacingTheRootSendsTheOldOneAway) {
    auto first = page("R1");
    auto second = page("R2");
    setRootViewController(*headless.window(), first);
    setRootViewController(*headless.window(), second);
    EXPECT_EQ(take(), (Lines{"R1.load", "R1.willAppear", "R1.didAppear", "R1.willDisappear", "R1.didDisappear",
                             "R2.load", "R2.willAppear", "R2.didAppear"}));
    EXPECT_EQ(first->view()->window(), nullptr);
}

// Before its view has loaded, B can already reach its navigation controller and its tab container.
TEST_F(Screens, aTabNotYetShownKnowsItsContainers) {
    buildTabs();
    EXPECT_FALSE(rootB->isViewLoaded());
    EXPECT_EQ(rootB->navigationController(), navB);
    EXPECT_EQ(rootB->tabBarController(), tabs);
}

TEST_F(Screens, aTabTapTheDelegateRefusesChangesNothing) {
    struct Gate : TabBarControllerDelegate {
        bool allow = false;
        int told = 0;
        // The delegate refuses every tap while allow is false and counts each selection it is told
        // about.
        bool shouldSelectViewController(TabBarController&, ViewController&) override { return allow; }
        void didSelectViewController(TabBarController&, ViewController&) override { ++told; }
    };
    buildTabs();
    auto gate = std::make_shared<Gate>();
    tabs->setDelegate(gate);
    take();

    // A refused tap leaves the selection at 0 and sends no lifecycle calls.
    headless.tap(*tabs->tabBar()->buttons()[1]);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(take(), Lines{});
    gate->allow = true;
    headless.tap(*tabs->tabBar()->buttons()[1]);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(gate->told, 1);
    // Selecting from code asks and tells nobody.
    tabs->setSelectedIndex(0);
    EXPECT_EQ(gate->told, 1);
}

// A second animated push while the first is still sliding first brings the first to an end at
// once, with both of its did calls. Only after that does A3's own transition begin.
TEST_F(Screens, aNewTransitionEndsTheRunningOneFirst) {
    buildTabs();
    take();
    navA->pushViewController(page("A2"), true);
    navA->pushViewController(page("A3"), true);
    EXPECT_EQ(take(), (Lines{"A2.load", "A.willDisappear", "A2.willAppear", "A.didDisappear", "A2.didAppear",
                             "A3.load", "A2.willDisappear", "A3.willAppear"}));
    advance(NavigationController::transitionDuration);
    EXPECT_EQ(take(), (Lines{"A2.didDisappear", "A3.didAppear"}));
}

}  // namespace
