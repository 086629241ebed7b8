// Pull-to-refresh headers and load-more footers on a table in a headless window: real drags on the
// manual clock, refreshing from code, and replacing or removing controls.
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

#include "platform/shell/Headless.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ui::RefreshFooter;
using ui::RefreshHeader;
using ui::RefreshState;

class FewRows : public ui::TableViewDataSource {
public:
    int count = 3;
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return count; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return std::make_shared<ui::TableViewCell>();
    }
};

class Settled : public ui::TableViewDelegate {
public:
    int decelerations = 0;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { ++decelerations; }
};

class RefreshControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.installManualClock();
        root = std::make_shared<ui::View>();
        driver.setRootView(root);
        table = std::make_shared<ui::TableView>(gfx::Rect{0, 0, 375, 600});
        table->setDataSource(rows);
        root->addSubview(table);
    }
    void TearDown() override { ui::Animation::cancelAll(); }

    // A slow drag (no coasting) of `distance` points down (positive) or up (negative).
    void pull(double distance) {
        driver.drag({180, 300 - distance / 2}, {180, 300 + distance / 2}, 20, 2.0);
        driver.advance(1);
    }

    shell::Headless driver;
    std::shared_ptr<ui::View> root;
    std::shared_ptr<FewRows> rows = std::make_shared<FewRows>();
    std::shared_ptr<ui::TableView> table;
};

}  // namespace

TEST_F(RefreshControlTest, HeaderRefreshesAfterAPullPastItsHeightIsReleased) {
    int runs = 0;
    auto settled = std::make_shared<Settled>();
    table->setDelegate(settled);
    auto header = RefreshHeader::attach(*table, [&runs] { ++runs; });
    EXPECT_EQ(header->stateLabel()->text(), "下拉刷新");

    pull(60);  // the content follows at half the finger's pace: 30 points, short of 54
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(header->state(), RefreshState::idle);
    EXPECT_EQ(table->contentOffset().y, 0);

    // Hold the finger down past the threshold: the text changes before the release.
    driver.window()->sendTouches(ui::TouchPhase::began, {{180, 200}});
    for (int i = 1; i <= 20; ++i) {
        driver.advance(0.05);
        driver.window()->sendTouches(ui::TouchPhase::moved, {{180, 200 + 8.0 * i}});
    }
    EXPECT_EQ(header->state(), RefreshState::pulling);
    EXPECT_EQ(header->stateLabel()->text(), "松开即可刷新");
    EXPECT_EQ(runs, 0);
    driver.advance(0.2);
    driver.window()->sendTouches(ui::TouchPhase::ended, {{180, 360}});
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(header->isRefreshing());
    driver.advance(1);
    // The content bounces back to the header, which stays in view while refreshing.
    EXPECT_EQ(table->contentOffset().y, -RefreshHeader::defaultHeight);
    EXPECT_EQ(settled->decelerations, 2);  // the short pull's bounce, then this one
    EXPECT_EQ(header->frame().maxY(), 0);

    header->endRefreshing();
    driver.advance(1);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(RefreshControlTest, BeginRefreshingFromCodeRunsTheActionOnce) {
    int runs = 0;
    auto header = RefreshHeader::attach(*table, [&runs] { ++runs; });
    header->beginRefreshing();
    header->beginRefreshing();  // already refreshing
    EXPECT_EQ(runs, 1);
    driver.advance(1);
    EXPECT_EQ(table->contentOffset().y, -RefreshHeader::defaultHeight);
    pull(200);  // pulling while refreshing starts nothing more
    EXPECT_EQ(runs, 1);

    // An action that ends at once leaves the table at rest.
    header->endRefreshing();
    auto self = std::make_shared<std::shared_ptr<RefreshHeader>>();
    auto quick = RefreshHeader::attach(*table, [self, &runs] {
        ++runs;
        (*self)->endRefreshing();
    });
    *self = quick;
    quick->beginRefreshing();
    driver.advance(1);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(quick->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->contentInset().top, 0);
    self->reset();
}

TEST_F(RefreshControlTest, AttachingAgainReplacesTheOldControl) {
    int first = 0, second = 0;
    auto old = RefreshHeader::attach(*table, [&first] { ++first; });
    old->beginRefreshing();
    EXPECT_EQ(first, 1);
    auto header = RefreshHeader::attach(*table, [&second] { ++second; });
    EXPECT_EQ(RefreshHeader::attachedTo(*table), header);
    EXPECT_EQ(old->scrollView(), nullptr);
    EXPECT_EQ(table->contentInset().top, 0);  // the old one's inset went with it
    int headers = 0;
    for (const auto& v : table->subviews()) headers += dynamic_cast<RefreshHeader*>(v.get()) != nullptr;
    EXPECT_EQ(headers, 1);

    header->beginRefreshing();
    old->beginRefreshing();  // detached: does nothing
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    header->endRefreshing();
    driver.advance(1);
    pull(200);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(RefreshControlTest, FooterLoadsMoreOnAPullUpUntilThereIsNoMore) {
    rows->count = 30;  // 1320 points of rows in a 600 point table
    table->reloadData();
    table->layoutIfNeeded();  // a reload applies at the next layout
    int loads = 0;
    auto footer = RefreshFooter::attach(*table, [&loads] { ++loads; });
    table->setContentOffset(table->maximumContentOffset());
    const double bottom = table->contentOffset().y;

    pull(-200);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, bottom + RefreshFooter::defaultHeight);
    EXPECT_EQ(footer->frame().origin.y, table->contentSize().height);

    // More rows arrive; ending keeps the place.
    rows->count = 45;
    table->reloadData();
    footer->endRefreshing();
    driver.advance(1);
    EXPECT_EQ(table->contentOffset().y, bottom + RefreshFooter::defaultHeight);
    EXPECT_EQ(table->contentInset().bottom, 0);

    table->setContentOffset(table->maximumContentOffset());
    footer->beginRefreshing();
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), "没有更多了");
    driver.advance(1);
    pull(-200);
    EXPECT_EQ(loads, 2);
    footer->resetNoMoreData();
    pull(-200);
    EXPECT_EQ(loads, 3);
    footer->endRefreshing();

    RefreshFooter::remove(*table);
    EXPECT_EQ(RefreshFooter::attachedTo(*table), nullptr);
    driver.advance(1);
    pull(-200);
    EXPECT_EQ(loads, 3);
}
