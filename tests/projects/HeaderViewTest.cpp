// The home banner and its endless pager on the manual clock: sliding every 2 seconds with
// wrapping, one and two pictures, dragging and swiping, the tap toast, holding it while off screen,
// a timer that never keeps the pager, and the heights per screen.
#include "platform/foundation/Timer.h"
#include "platform/shell/Headless.h"
#include "platform/shell/VisibleViews.h"
#include "platform/ui/ImageView.h"
#include "projects/home/HeaderScrollView.h"
#include "projects/home/HeaderView.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using zt::HeaderScrollView;
using zt::HeaderView;

// Tests HeaderView and its HeaderScrollView pager on a manual clock, so each slide happens inside
// advance instead of being waited for. The fixture puts a 375-wide header under a root view; show
// hands it picture addresses and runs the shell until idle, after which the pager's scroll view
// and page control can be read. shown reports the tag of the picture view that sits at the scroll
// offset, and dot reads the page control. The pager keeps three slots at x 0, 375 and 750, and
// after each move it rests again on the middle slot at offset 375.
std::vector<std::string> addresses(int n) {
    std::vector<std::string> list;
    // The index makes every address distinct; none of these tests waits for a picture to load.
    for (int i = 0; i < n; ++i) list.push_back("http://127.0.0.1:9/banner-" + std::to_string(i) + ".png");
    return list;
}

class HeaderViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is installed before any view exists, so the timers made later run on the time
        // that advance steps.
        h.installManualClock();
        root = ui::View::create(gfx::Rect{0, 0, 375, 667});
        h.setRootView(root);
        // The y of 64 and the height of 155 are the header height for a 667-high screen, as the
        // last test checks.
        header = ui::View::create<HeaderView>(gfx::Rect{0, 64, 375, 155});
        root->addSubview(header);
    }

    void show(int pictures) {
        header->updateDataWithList(addresses(pictures));
        // Lets the header build its pager before the test reads it.
        h.runUntilIdle();
    }
    // Callers must have shown at least one picture, because with none mainScorllView is null.
    HeaderScrollView& pager() { return *header->mainScorllView; }

    // The page whose picture fills the banner now (its picture view's tag), -1 when none does.
    int shown() {
        auto& scroll = *pager().scrollView();
        for (const auto& view : scroll.subviews()) {
            // At rest the middle slot sits at x 375 and the offset is 375, so the page comes from
            // the middle view's tag.
            if (dynamic_cast<ui::ImageView*>(view.get()) && view->x() == scroll.contentOffset().x) return view->tag();
        }
        return -1;
    }
    int dot() { return pager().pageControl()->currentPage(); }

    // One slide is due every 2 s and takes 0.3 s.
    void slide() { h.advance(2.0); h.advance(0.4); }

    shell::Headless h{ui::DeviceProfile::phone375x667};
    std::shared_ptr<ui::View> root;
    std::shared_ptr<HeaderView> header;
};

TEST_F(HeaderViewTest, SlidesToTheNextPictureEveryTwoSecondsAndWrapsAfterTheLast) {
    show(4);
    EXPECT_EQ(pager().pageControl()->numberOfPages(), 4);
    EXPECT_EQ(shown(), 0);
    h.advance(1.9);
    EXPECT_EQ(shown(), 0) << "nothing moves before 2 s";
    // From 1.9 s, each 0.1 + 0.4 crosses a 2 s mark and lets the slide finish, and the 1.5 s that
    // follows brings the clock to 0.1 before the next mark; the 0 after the 3 is the wrap.
    for (int expected : {1, 2, 3, 0, 1}) {
        h.advance(0.1);
        h.advance(0.4);
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(dot(), expected);
        EXPECT_EQ(pager().scrollView()->contentOffset().x, 375) << "back in the middle slot";
        h.advance(1.5);
    }
}

TEST_F(HeaderViewTest, EverySlotHasAViewOfItsOwn) {
    // The order ends on 2, which the loop after this one uses; with 2 pictures the left and right
    // slots hold the same page but still get distinct views.
    for (int pictures : {4, 3, 2}) {
        SCOPED_TRACE(pictures);
        show(pictures);
        const auto& slots = pager().contentViews();
        ASSERT_EQ(slots.size(), 3u);
        std::set<const ui::View*> distinct;
        for (const auto& view : slots) {
            distinct.insert(view.get());
            EXPECT_EQ(view->superviewPtr(), pager().scrollView().get());
        }
        EXPECT_EQ(distinct.size(), 3u);
        // The left slot holds the last page, the middle slot page 0 and the right slot page 1.
        EXPECT_EQ(slots[0]->tag(), pictures - 1);
        EXPECT_EQ(slots[1]->tag(), 0);
        EXPECT_EQ(slots[2]->tag(), 1);
        EXPECT_EQ(slots[0]->x(), 0);
        EXPECT_EQ(slots[2]->x(), 750);
    }
    // Two pictures take turns.
    for (int expected : {1, 0, 1}) {
        slide();
        EXPECT_EQ(shown(), expected);
    }
}

TEST_F(HeaderViewTest, OnePictureStandsStill) {
    show(1);
    // With one picture there is no timer and no scrolling, so neither the clock nor a swipe can
    // move it.
    EXPECT_EQ(pager().animationTimer(), nullptr);
    EXPECT_FALSE(pager().scrollView()->isScrollEnabled());
    EXPECT_EQ(pager().pageControl()->numberOfPages(), 1);
    ASSERT_EQ(pager().contentViews().size(), 1u);
    EXPECT_EQ(shown(), 0) << "the picture is in the slot the banner shows at rest";
    h.advance(10);
    h.swipe({300, 140}, {50, 140});
    h.advance(1);
    EXPECT_EQ(pager().scrollView()->contentOffset().x, 375);
    EXPECT_EQ(shown(), 0);
}

TEST_F(HeaderViewTest, NoPicturesBuildNoPager) {
    show(0);
    EXPECT_EQ(header->mainScorllView, nullptr);
    EXPECT_TRUE(header->subviews().empty());
    // Building a pager and then sending an empty list shows that 0 tears down an existing pager,
    // not only that it skips making one.
    show(3);
    show(0);
    EXPECT_EQ(header->mainScorllView, nullptr) << "an empty list leaves the header empty";
}

TEST_F(HeaderViewTest, ADragHoldsTheSlidingUntilTwoSecondsAfterTheFingerLifts) {
    show(4);
    h.advance(1.5);
    // A short drag that settles back on the same picture; the timer was due at 2 s meanwhile.
    h.drag({200, 140}, {160, 140}, 10, 0.6);
    // The drag spans 1.5 to 2.1 s and holds back the slide due at 2; the count restarts at the
    // lift, so 4.0 s is too early and 4.5 s is past both the 4.1 s mark and the 0.3 s slide.
    h.advance(1.9);
    EXPECT_EQ(shown(), 0);
    h.advance(0.5);
    EXPECT_EQ(shown(), 1);
}

TEST_F(HeaderViewTest, SwipingGoesEitherWayWithoutEnd) {
    show(4);
    // A swipe to the right goes back one page, and the dot follows.
    h.swipe({50, 140}, {300, 140});
    h.advance(1);
    EXPECT_EQ(shown(), 3) << "back from the first is the last";
    EXPECT_EQ(dot(), 3);
    h.swipe({300, 140}, {50, 140});
    h.advance(1);
    EXPECT_EQ(shown(), 0) << "on from the last is the first";
    EXPECT_EQ(pager().scrollView()->contentOffset().x, 375);
}

TEST_F(HeaderViewTest, ATapToastsTheCurrentPictureForASecond) {
    show(4);
    slide();
    slide();
    ASSERT_EQ(shown(), 2);
    // The tap lands in the middle of the banner, which spans y 64 to 219; the toast shows the page
    // index, is up at 0.3 s and is gone by 1.8 s.
    h.tapAt({187, 140});
    h.advance(0.3);
    EXPECT_TRUE(shell::showsText(*h.window(), "2"));
    h.advance(1.5);
    EXPECT_FALSE(shell::showsText(*h.window(), "2"));
}

TEST_F(HeaderViewTest, AHeldBannerDoesNotSlide) {
    // A hold set before show also covers the pager that show creates; releasing it starts a fresh
    // 2 s count.
    header->setAutoScrollHeld(true);
    show(3);
    h.advance(10);
    EXPECT_EQ(shown(), 0) << "held before the pictures came";
    header->setAutoScrollHeld(false);
    h.advance(1.9);
    EXPECT_EQ(shown(), 0);
    h.advance(0.5);
    EXPECT_EQ(shown(), 1);
    header->setAutoScrollHeld(true);
    h.advance(10);
    EXPECT_EQ(shown(), 1);
}

TEST_F(HeaderViewTest, TheTimerNeverKeepsThePager) {
    // A pager made directly with two pictures owns a valid timer that starts paused.
    auto made = HeaderScrollView::make({0, 0, 375, 150}, 2);
    std::weak_ptr<HeaderScrollView> weak = made;
    std::shared_ptr<fnd::Timer> timer = made->animationTimer();
    ASSERT_TRUE(timer && timer->isValid());
    EXPECT_FALSE(made->isAutoScrolling()) << "created paused";
    // Dropping the only owner destroys the pager and invalidates its timer, which shows the timer
    // holds no strong reference; advance(5) then runs the clock with that timer left behind.
    made.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(timer->isValid());
    h.advance(5);

    show(3);
    timer = pager().animationTimer();
    // A new list builds a new pager, and the old timer is invalidated along with the old pager.
    header->updateDataWithList(addresses(2));
    EXPECT_FALSE(timer->isValid()) << "a replaced pager takes its timer along";
}

TEST(HeaderViewHeights, FollowTheScreenHeight) {
    struct Case {
        double screen, header, banner;
    };
    // 667 and 736 each get their own heights, while 568 and 480 share the smallest; in every case
    // the banner is 5 less than the header.
    for (const Case& c : {Case{736, 190, 185}, Case{667, 155, 150}, Case{568, 135, 130}, Case{480, 135, 130}}) {
        EXPECT_EQ(HeaderView::headerHeightForScreenHeight(c.screen), c.header) << c.screen;
        EXPECT_EQ(HeaderView::bannerHeightForScreenHeight(c.screen), c.banner) << c.screen;
    }
}

}  // namespace
