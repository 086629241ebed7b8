// Tables driven through the window's touch delivery on a manual clock: cells only for the rows in
// view, geometry from the delegate's heights, selection on lift, swipe to delete, and row updates
// that keep every cell with its row.
#include "platform/ui/TableView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;

// Live instances are counted through the constructor and destructor, so tests can bound how many
// cells exist, including those held only in a reuse queue.
class CountedCell : public TableViewCell {
public:
    explicit CountedCell(std::optional<std::string> id) : TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(id)) {
        ++alive;
    }
    ~CountedCell() override { --alive; }
    static inline int alive = 0;
};

// Data source and delegate in one. Each empty std::function falls back to the table's default, and
// the vectors log every call so tests can check which rows were asked for, selected or shown.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections{{}};
    bool reuse = true;
    bool dequeue = true;  // false: a new cell for every row, even under a reuse identifier
    bool editable = false;
    std::function<double(const IndexPath&)> height;          // none: the table's row height
    std::function<double(int)> headerHeight;                // none: automatic
    std::vector<std::optional<std::string>> titles;
    std::function<std::shared_ptr<ui::View>(int)> headerView;  // none: the table's own from a title
    int created = 0;
    std::vector<IndexPath> asked;      // rows asked for a cell
    std::vector<IndexPath> selected;   // didSelect
    std::vector<IndexPath> deselected;
    std::vector<IndexPath> committed;
    std::vector<IndexPath> displayed;  // willDisplay

    // Appends count rows named "section:row", for example "1:0" and "1:1" from fill(2, 1).
    // Sections grow (or are cut) to section + 1.
    void fill(int count, int section = 0) {
        sections.resize(std::size_t(section + 1));
        for (int i = 0; i < count; ++i) sections[std::size_t(section)].push_back(std::to_string(section) + ":" + std::to_string(i));
    }

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int s) override { return int(sections[std::size_t(s)].size()); }
    // Dequeues only when both reuse and dequeue are set. Otherwise it builds a new CountedCell,
    // still tagged "row" when reuse is set, so the table gets tagged cells that were never taken
    // from its queue.
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        asked.push_back(ip);
        std::shared_ptr<TableViewCell> cell;
        if (reuse && dequeue) cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            ++created;
            cell = std::make_shared<CountedCell>(reuse ? std::optional<std::string>("row") : std::nullopt);
        }
        cell->textLabel()->setText(sections[std::size_t(ip.section)][std::size_t(ip.row)]);
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int s) override {
        return std::size_t(s) < titles.size() ? titles[std::size_t(s)] : std::nullopt;
    }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(TableView&, int s) override {
        return headerView ? headerView(s) : nullptr;
    }
    bool tableViewCanEditRowAtIndexPath(TableView&, const IndexPath&) override { return editable; }
    void tableViewCommitEditingStyleForRowAtIndexPath(TableView& table, ui::TableViewCellEditingStyle style,
                                                      const IndexPath& ip) override {
        // Only deletion is handled. The row is erased from the model before
        // deleteRowsAtIndexPaths, so the table's new row count agrees with the data source.
        if (style != ui::TableViewCellEditingStyle::deleteStyle) return;
        committed.push_back(ip);
        auto& rows = sections[std::size_t(ip.section)];
        rows.erase(rows.begin() + ip.row);
        table.deleteRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::fade);
    }

    double tableViewHeightForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        return height ? height(ip) : table.rowHeight();
    }
    double tableViewHeightForHeaderInSection(TableView& table, int s) override {
        // Without an override this defers to the base delegate's default, which the table treats
        // as automatic.
        return headerHeight ? headerHeight(s) : ui::TableViewDelegate::tableViewHeightForHeaderInSection(table, s);
    }
    void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath& ip) override {
        displayed.push_back(ip);
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath& ip) override { deselected.push_back(ip); }
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    }
    // As in the scroll view tests, pending motion finishes and animations are cancelled before the
    // clock is removed.
    void TearDown() override {
        fnd::RunLoop::main().advance(5);
        ui::Animation::cancelAll();
        fnd::setClock(nullptr);
    }

    // Rows serves as both data source and delegate. The default 440-high frame holds exactly ten
    // 44-point rows.
    std::shared_ptr<TableView> makeTable(ui::TableViewStyle style = ui::TableViewStyle::plain,
                                         gfx::Rect frame = {0, 0, 320, 440}) {
        auto table = std::make_shared<TableView>(frame, style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        return table;
    }

    void drag(gfx::Point from, gfx::Point to, double seconds = 0.3, int steps = 10) {
        testsupport::drag(*window, from, to, seconds, steps);
    }
    // The 0.05s runs on the run loop, not only the clock, so timers between began and ended fire
    // as they would between real touches.
    void tap(gfx::Point p) {
        window->sendTouches(ui::TouchPhase::began, {p});
        fnd::RunLoop::main().advance(0.05);
        window->sendTouches(ui::TouchPhase::ended, {p});
    }
    // Every visible row's cell shows that row's text.
    void expectCellsMatchRows(TableView& table) {
        for (const IndexPath& ip : table.indexPathsForVisibleRows()) {
            auto cell = table.cellForRowAtIndexPath(ip);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->textLabel()->text(), rows->sections[std::size_t(ip.section)][std::size_t(ip.row)]);
            EXPECT_EQ(cell->frame(), table.rectForRowAtIndexPath(ip));
            EXPECT_EQ(cell->superviewPtr(), &table);
        }
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
};

// Counts only cell subviews, leaving out headers, indicators and other views, so the count
// reflects cells attached to the table.
int cellSubviews(const TableView& table) {
    int n = 0;
    for (const auto& v : table.subviews()) n += dynamic_cast<TableViewCell*>(v.get()) != nullptr;
    return n;
}

}  // namespace

// Each mode gets a fresh Rows of 10000 rows, for 440000 of content. Stepping by 97 (not a multiple
// of 44) lands mid-row, so up to 11 rows show. Every row asked for must be visible. No more than
// 11 cells may be attached, and no more than 24 may be alive.
TEST_F(TableViewTest, ScrollingTenThousandRowsBuildsCellsOnlyForTheRowsInView) {
    struct Mode {
        const char* name;
        bool reuse, dequeue;
    } modes[] = {
        {"cells taken from the reuse queue", true, true},
        {"a new cell for every row", false, false},
        {"a new cell for every row under a reuse identifier", true, false},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        // Only the first mode draws cells from the reuse queue, so only there can creation be
        // bounded by the screen.
        const bool reuse = mode.reuse && mode.dequeue;
        rows = std::make_shared<Rows>();
        rows->reuse = mode.reuse;
        rows->dequeue = mode.dequeue;
        rows->fill(10000);
        auto table = makeTable();  // 440 high: ten rows of 44
        EXPECT_EQ(table->indexPathsForVisibleRows().size(), 10u);
        EXPECT_EQ(rows->asked.size(), 10u);
        EXPECT_EQ(table->contentSize().height, 440000);

        const double end = table->maximumContentOffset().y;
        for (double y = 0; y <= end; y += 97) {
            rows->asked.clear();
            table->setContentOffset({0, y});
            const auto visible = table->indexPathsForVisibleRows();
            ASSERT_LE(visible.size(), 11u);
            for (const auto& ip : rows->asked) {
                EXPECT_TRUE(std::find(visible.begin(), visible.end(), ip) != visible.end());
            }
            ASSERT_LE(cellSubviews(*table), 11);
            ASSERT_LE(CountedCell::alive, 11 + 13);  // on screen, plus a bounded reuse queue
        }
        table->setContentOffset({0, end});
        // At the furthest offset the last visible row is the last row, 9999.
        EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 9999}));
        if (reuse) {
            // With dequeuing, no more than 12 cells are built over the whole scroll.
            EXPECT_LE(rows->created, 12);
        }
        expectCellsMatchRows(*table);
        table->removeFromSuperview();
    }
}

// Rows are 20, 30, 40, 50 and 60 high below a 50-high header, so they start at 50, 70, 100, 140
// and 190. The last row ends at 250, where the 25-high footer starts, giving 275 of content.
// Header and footer are widened to the table's 320.
TEST_F(TableViewTest, DelegateHeightsHeaderAndFooterViewsPlaceRows) {
    rows->fill(5);
    rows->height = [](const IndexPath& ip) { return 20.0 + 10 * ip.row; };  // 20 30 40 50 60
    auto table = makeTable();
    auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 50});
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 25});
    table->setTableHeaderView(header);
    table->setTableFooterView(footer);

    const double tops[] = {50, 70, 100, 140, 190};
    for (int r = 0; r < 5; ++r) {
        auto cell = table->cellForRowAtIndexPath({0, r});
        ASSERT_NE(cell, nullptr) << r;
        EXPECT_EQ(cell->frame(), (gfx::Rect{0, tops[r], 320, 20.0 + 10 * r})) << r;
    }
    EXPECT_EQ(header->frame(), (gfx::Rect{0, 0, 320, 50}));
    EXPECT_EQ(footer->frame(), (gfx::Rect{0, 250, 320, 25}));
    EXPECT_EQ(table->contentSize().height, 275);

    // Setting the header again reads its new height.
    header->setHeight(80);
    // Setting the same header again after growing it to 80 moves every row down 30, and the
    // content grows to 305.
    table->setTableHeaderView(header);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->frame().origin.y, 80);
    EXPECT_EQ(table->contentSize().height, 305);
}

// Two sections of two 44-point rows each. Plain with titles adds a 22-point header per section:
// 22+88+22=132 and 44+176=220. Grouped uses 30 above and 10 below each section: 158 and 256. The
// delegate's 12-point header gives 12+88+10+12=122 and 220.
TEST_F(TableViewTest, SectionHeadersAndFootersByStyle) {
    struct Case {
        const char* name;
        ui::TableViewStyle style;
        std::vector<std::optional<std::string>> titles;
        std::function<double(int)> headerHeight;
        double secondRowTop;  // first row of section 1 (two rows of 44 per section)
        double contentHeight;
    } cases[] = {
        {"plain without titles runs the sections together", ui::TableViewStyle::plain, {}, {}, 88, 176},
        {"plain titles take a header", ui::TableViewStyle::plain, {"A", "B"}, {}, 22 + 88 + 22, 22 * 2 + 176},
        {"grouped sections are spaced by header and footer", ui::TableViewStyle::grouped, {}, {},
         30 + 88 + 10 + 30, 2 * (30 + 88 + 10)},
        {"the delegate's header height wins", ui::TableViewStyle::grouped, {}, [](int) { return 12.0; },
         12 + 88 + 10 + 12, 2 * (12 + 88 + 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows = std::make_shared<Rows>();
        rows->fill(2, 0);
        rows->fill(2, 1);
        rows->titles = c.titles;
        rows->headerHeight = c.headerHeight;
        auto table = makeTable(c.style);
        EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).origin.y, c.secondRowTop);
        EXPECT_EQ(table->contentSize().height, c.contentHeight);
        EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->frame().origin.y, c.secondRowTop);
        if (!c.titles.empty()) {
            auto view = table->headerViewForSection(1);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->frame(), table->rectForHeaderInSection(1));
        }
        table->removeFromSuperview();
    }
}

// The table lays out the title of a header it made itself, never the children of a header the
// delegate supplies, even when the first of them is a label.
TEST_F(TableViewTest, OnlyItsOwnSectionTitleIsLaidOutByTheTable) {
    // Both sections have a 40-point header height. Section 0 gets a delegate-supplied view whose
    // first child is a label at a fixed frame. Section 1 gets the table's own header made from the
    // title "B".
    for (const auto style : {ui::TableViewStyle::plain, ui::TableViewStyle::grouped}) {
        SCOPED_TRACE(style == ui::TableViewStyle::plain ? "plain" : "grouped");
        rows = std::make_shared<Rows>();
        rows->fill(2, 0);
        rows->fill(2, 1);
        rows->titles = {"A", "B"};
        rows->headerHeight = [](int) { return 40.0; };
        const gfx::Rect columnFrame{94, 1, 70, 34};
        rows->headerView = [&](int s) -> std::shared_ptr<ui::View> {
            if (s != 0) return nullptr;
            auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 40});
            auto column = std::make_shared<ui::Label>(columnFrame);
            column->setText("column");
            header->addSubview(column);
            return header;
        };
        auto table = makeTable(style);
        // Forcing layout first means any repositioning of header children has already happened
        // when frames are compared.
        table->layoutIfNeeded();

        auto supplied = table->headerViewForSection(0);
        ASSERT_NE(supplied, nullptr);
        EXPECT_EQ(supplied->subviews().front()->frame(), columnFrame);

        auto own = table->headerViewForSection(1);
        ASSERT_NE(own, nullptr);
        ASSERT_FALSE(own->subviews().empty());
        const gfx::Rect title = own->subviews().front()->frame();
        EXPECT_EQ(title.origin.x, TableViewCell::horizontalMargin);
        EXPECT_EQ(title.size.width, 320 - 2 * TableViewCell::horizontalMargin);
        EXPECT_GT(title.size.height, 0);
        table->removeFromSuperview();
    }
}

// With these bounds, 105.9 is in row 0 (62–106) and 106 is in row 1. 193 is in row 2 (150–194),
// and 200 falls in section 1's title (194–216). 300 is 84 below 216, which is row 1. 348 is the
// end of the last row and belongs to none, and x=-1 is left of the table.
TEST_F(TableViewTest, IndexPathForRowAtPoint) {
    rows->fill(3, 0);
    rows->fill(3, 1);
    rows->titles = {"A", "B"};
    auto table = makeTable();
    table->setTableHeaderView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 40}));
    // Header 40, section 0 title 22 at 40, rows at 62..194, section 1 title at 194, rows 216..348.
    struct Case {
        gfx::Point point;
        std::optional<IndexPath> expected;
    } cases[] = {
        {{10, 20}, std::nullopt},             // table header view
        {{10, 50}, std::nullopt},             // section title
        {{10, 62}, IndexPath{0, 0}},          // first point of the first row
        {{10, 105.9}, IndexPath{0, 0}},
        {{10, 106}, IndexPath{0, 1}},         // rows end where the next begins
        {{319, 193}, IndexPath{0, 2}},
        {{10, 200}, std::nullopt},
        {{10, 300}, IndexPath{1, 1}},
        {{10, 348}, std::nullopt},            // past the last row
        {{-1, 100}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table->indexPathForRowAtPoint(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
}

// The touch at y=70 is in row 1 (44–88). It highlights the cell at once, but the row is selected
// only on lift. The tap at 160 is in row 3 (132–176). A 200-point upward drag scrolls without
// selecting anything and leaves no cell highlighted.
TEST_F(TableViewTest, TapSelectsOnLiftButADragDoesNot) {
    rows->fill(30);
    auto table = makeTable();
    window->sendTouches(ui::TouchPhase::began, {{100, 70}});  // row 1
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isHighlighted());
    EXPECT_TRUE(rows->selected.empty());
    fnd::RunLoop::main().advance(0.05);
    window->sendTouches(ui::TouchPhase::ended, {{100, 70}});
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isHighlighted());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    tap({100, 160});  // row 3: row 1 is deselected first
    EXPECT_EQ(rows->deselected, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));

    drag({100, 300}, {100, 100});
    fnd::RunLoop::main().advance(3);
    EXPECT_GT(table->contentOffset().y, 100);
    EXPECT_EQ(rows->selected.size(), 2u);
    for (const auto& cell : table->visibleCells()) EXPECT_FALSE(cell->isHighlighted());

    // A tap on content that is still coasting only stops it.
    table->setContentOffset({0, 0});
    // A 150-point move in 0.1s still coasts after 0.05s. The first tap only stops it; the second,
    // on still content, selects.
    drag({100, 400}, {100, 250}, 0.1, 5);
    fnd::RunLoop::main().advance(0.05);
    ASSERT_TRUE(table->isDecelerating());
    tap({100, 200});
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_EQ(rows->selected.size(), 2u);
    tap({100, 200});
    EXPECT_EQ(rows->selected.size(), 3u);
    // The selection is cleared from code so the code-driven select below starts from no selected
    // row.
    table->deselectRowAtIndexPath(*table->indexPathForSelectedRow(), false);

    // Selecting from code tells the delegate nothing and can scroll the row into view.
    table->selectRowAtIndexPath(IndexPath{0, 29}, false, ui::TableViewScrollPosition::bottom);
    EXPECT_EQ(rows->selected.size(), 3u);
    EXPECT_EQ(table->contentOffset().y, 30 * 44 - 440);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 29})->isSelected());
    table->scrollToRowAtIndexPath({0, 10}, ui::TableViewScrollPosition::middle, false);
    EXPECT_EQ(table->contentOffset().y, 10 * 44 + 22 - 220);
}

TEST_F(TableViewTest, SwipeToDeleteCommitsOnceForTheSwipedRow) {
    rows->fill(20);
    rows->editable = true;
    auto table = makeTable();
    table->setContentOffset({0, 88});  // rows 2.. at the top

    // At offset 88, row 3's top is 132 - 88 = 44 in the view, so the swipe runs at y 64 to 68. It
    // moves 130 points left with 4 points of drift, and must not scroll the table.
    drag({250, 3 * 44 - 88 + 20}, {120, 3 * 44 - 88 + 24}, 0.2);  // row 3, to the left
    EXPECT_EQ(table->contentOffset().y, 88);
    ASSERT_EQ(table->indexPathShowingDeleteConfirmation(), (IndexPath{0, 3}));
    auto cell = table->cellForRowAtIndexPath({0, 3});
    auto button = cell->deleteConfirmationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentTitle(), std::optional<std::string>("删除"));
    EXPECT_TRUE(rows->committed.empty());
    EXPECT_TRUE(rows->selected.empty());

    const gfx::Point centre = button->convertPointTo(button->bounds().center(), nullptr);
    // The first tap commits the delete. The data source erases row 3 and deletes it from the
    // table, so row 3 now shows "0:4".
    tap(centre);
    tap(centre);  // the button is gone: a second tap commits nothing more
    EXPECT_EQ(rows->committed, (std::vector<IndexPath>{{0, 3}}));
    EXPECT_EQ(rows->sections[0].size(), 19u);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->textLabel()->text(), "0:4");
    expectCellsMatchRows(*table);

    // A tap elsewhere only hides the button.
    drag({250, 20}, {120, 22}, 0.2);
    ASSERT_TRUE(table->indexPathShowingDeleteConfirmation().has_value());
    const std::size_t selectedBefore = rows->selected.size();
    tap({100, 300});
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation().has_value());
    EXPECT_EQ(rows->selected.size(), selectedBefore);
    EXPECT_EQ(rows->committed.size(), 1u);

    // Rows the data source does not let edit offer nothing.
    rows->editable = false;
    drag({250, 20}, {120, 22}, 0.2);
    EXPECT_FALSE(table->indexPathShowingDeleteConfirmation().has_value());
}

// Offset 220 shows rows 5–14. Deletions use the old numbering (rows 1 and 8) and insertions the
// new (6 and 9). Old row 7 drops to 6 after row 1 goes, then returns to 7 when "new A" is inserted
// at 6. Only 6 and 9 need fresh cells. Index 10 ends up holding old row 10, which already had a
// cell.
TEST_F(TableViewTest, RowUpdatesKeepCellsWithTheirRows) {
    rows->fill(30);
    auto table = makeTable();
    table->setContentOffset({0, 44 * 5});  // rows 5..14
    auto cellOfRow7 = table->cellForRowAtIndexPath({0, 7});

    // Delete a row above the visible ones and one inside them; insert two.
    rows->sections[0].erase(rows->sections[0].begin() + 8);
    rows->sections[0].erase(rows->sections[0].begin() + 1);
    rows->sections[0].insert(rows->sections[0].begin() + 6, "new A");
    rows->sections[0].insert(rows->sections[0].begin() + 9, "new B");
    rows->asked.clear();
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 1}, {0, 8}}, ui::TableViewRowAnimation::fade);
    table->insertRowsAtIndexPaths({{0, 6}, {0, 9}}, ui::TableViewRowAnimation::fade);
    table->endUpdates();
    expectCellsMatchRows(*table);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 7}), cellOfRow7);  // old row 7 moved up one, then down one
    std::set<IndexPath> asked(rows->asked.begin(), rows->asked.end());
    EXPECT_TRUE(asked.count({0, 6}));
    EXPECT_TRUE(asked.count({0, 9}));
    EXPECT_FALSE(asked.count({0, 10}));  // old row 9 kept its cell

    // A single reload of a row asks for that row only.
    rows->sections[0][10] = "changed";
    rows->asked.clear();
    table->reloadRowsAtIndexPaths({{0, 10}}, ui::TableViewRowAnimation::none);
    EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{0, 10}}));
    expectCellsMatchRows(*table);

    // Deleting the last rows pulls the offset back inside the content.
    table->setContentOffset(table->maximumContentOffset());
    std::vector<IndexPath> tail;
    for (int r = 10; r < 30; ++r) tail.push_back({0, r});
    rows->sections[0].resize(10);
    table->deleteRowsAtIndexPaths(tail, ui::TableViewRowAnimation::none);
    EXPECT_EQ(table->contentOffset().y, 0);
    expectCellsMatchRows(*table);

    // Counts that disagree with the changes reload everything.
    rows->sections[0].push_back("x");
    rows->sections[0].push_back("y");
    table->insertRowsAtIndexPaths({{0, 10}}, ui::TableViewRowAnimation::none);
    EXPECT_EQ(table->numberOfRowsInSection(0), 12);
    expectCellsMatchRows(*table);
}

// A row deleted with an animation fades out where it stood: its cell is at once no row's cell (the
// rows below move up with their own cells) and leaves the table, ready for reuse, once faded. Without
// an animation it leaves at once; a reload drops a cell still fading.
TEST_F(TableViewTest, ADeletedRowFadesOutWhereItStood) {
    // All ten 44-point rows fit in 440, so every row has a cell. Each one is recorded to compare
    // identities after the delete.
    rows->fill(10);
    auto table = makeTable();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (int r = 0; r < 10; ++r) cells.push_back(table->cellForRowAtIndexPath({0, r}));
    const gfx::Rect place = cells[2]->frame();

    rows->sections[0].erase(rows->sections[0].begin() + 2);
    table->deleteRowsAtIndexPaths({{0, 2}}, ui::TableViewRowAnimation::fade);
    expectCellsMatchRows(*table);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), cells[1]);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), cells[3]);
    const auto fading = cells[2];
    // Right after the delete, the fading cell belongs to no row but is still a child of the table
    // at its old frame. Its alpha is already 0, while its presentation alpha passes between 1 and
    // 0 over the next moments.
    EXPECT_FALSE(table->indexPathForCell(*fading).has_value());
    EXPECT_EQ(fading->superviewPtr(), table.get());
    EXPECT_EQ(fading->frame(), place);
    EXPECT_EQ(fading->alpha(), 0);
    fnd::RunLoop::main().advance(0.1);
    EXPECT_GT(fading->presentation().alpha, 0);
    EXPECT_LT(fading->presentation().alpha, 1);
    // Once the fade ends, the cell leaves the table and is the next one dequeued for "row", with
    // its alpha back to 1.
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(fading->superviewPtr(), nullptr);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("row"), fading);
    EXPECT_EQ(fading->alpha(), 1);

    // Without an animation the cell goes at once.
    const auto plain = table->cellForRowAtIndexPath({0, 0});
    rows->sections[0].erase(rows->sections[0].begin());
    table->deleteRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::none);
    EXPECT_EQ(plain->superviewPtr(), nullptr);

    // A reload while a cell fades takes it away at once.
    const auto dropped = table->cellForRowAtIndexPath({0, 0});
    rows->sections[0].erase(rows->sections[0].begin());
    table->deleteRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::fade);
    ASSERT_EQ(dropped->superviewPtr(), table.get());
    table->reloadData();
    EXPECT_EQ(dropped->superviewPtr(), nullptr);
    fnd::RunLoop::main().advance(1);
    expectCellsMatchRows(*table);
    EXPECT_EQ(cellSubviews(*table), table->numberOfRowsInSection(0));
}

// The row selected from code is forgotten after the model shrinks to two rows and is reloaded. The
// last willDisplay report is the new last row, 1.
TEST_F(TableViewTest, ReloadDataAsksAgainAndDropsTheSelection) {
    rows->fill(3);
    auto table = makeTable();
    table->selectRowAtIndexPath(IndexPath{0, 1}, false, ui::TableViewScrollPosition::none);
    rows->sections[0] = {"a", "b"};
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    expectCellsMatchRows(*table);
    EXPECT_EQ(rows->displayed.back(), (IndexPath{0, 1}));
}
