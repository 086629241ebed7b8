// Flow layout positions, and a collection that builds registered cells only for the items in view
// and selects on a tap through the window.
#include "platform/ui/CollectionView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using gfx::Rect;
using gfx::Size;
using ui::CollectionViewFlowLayout;
using ui::IndexPath;

// Builds a flow-layout section from item sizes, giving the inset, line spacing and inter-item
// spacing in the order the aggregate takes them. Both spacings default to 10 points and the inset
// defaults to zero.
CollectionViewFlowLayout::Section section(std::vector<Size> sizes, gfx::EdgeInsets inset = {}, double line = 10,
                                          double inter = 10) {
    return {std::move(sizes), inset, line, inter};
}

// Returns n copies of one item size, for sections of identical items.
std::vector<Size> repeat(Size s, int n) { return std::vector<Size>(std::size_t(n), s); }

}  // namespace

TEST(CollectionViewFlowLayoutTest, PlacesItemsInLinesThatFillTheWidth) {
    // Each case holds the expected frame of every item as one vector per section, with an empty
    // vector for an empty section. It also holds the expected content height; the expected content
    // width is always the width passed in.
    struct Case {
        const char* name;
        std::vector<CollectionViewFlowLayout::Section> sections;
        double width;
        std::vector<std::vector<Rect>> frames;
        double height;
    } cases[] = {
        {"a grid of three shares out the extra room between the items",
         {section(repeat({84, 104}, 6), {12, 17, 0, 17})},
         320,
         {{{17, 12, 84, 104}, {118, 12, 84, 104}, {219, 12, 84, 104},
           {17, 126, 84, 104}, {118, 126, 84, 104}, {219, 126, 84, 104}}},
         230},
        {"a short last line keeps the spacing of the lines above",
         {section(repeat({100, 50}, 5))},
         320,
         {{{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}, {0, 60, 100, 50}, {110, 60, 100, 50}}},
         110},
        {"a single line starts at the left with the minimum spacing",
         {section(repeat({50, 50}, 2), {0, 5, 0, 5}, 10, 8)},
         320,
         {{{5, 0, 50, 50}, {63, 0, 50, 50}}},
         50},
        {"items of a line are centred in its height; an item wider than the room gets a line of its own",
         {section({{100, 20}, {100, 40}, {400, 30}})},
         320,
         {{{0, 10, 100, 20}, {220, 0, 100, 40}, {0, 50, 400, 30}}},
         80},
        {"sections follow one another; an empty one takes no room",
         {section(repeat({50, 50}, 1), {5, 0, 5, 0}), section({}, {100, 0, 100, 0}), section(repeat({50, 50}, 1), {5, 0, 5, 0})},
         320,
         {{{0, 5, 50, 50}}, {}, {{0, 65, 50, 50}}},
         120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Worked numbers for the first case: three 84-point items take 252 of the 286 points
        // inside the 17-point side insets. The spare 34 points are split over the two gaps, giving
        // x = 17, 118 and 219. The second line starts at 12 + 104 + 10 = 126 and the content ends
        // at 126 + 104 = 230. Last lines keep the minimum spacing, as the single line of the third
        // case shows: 5 + 50 + 8 = 63.
        const auto result = CollectionViewFlowLayout().layout(c.sections, c.width);
        // In the fourth case the first line is 40 high, so the 20-high item is placed 10 down. The
        // 400-point item starts its own line at x 0, at y = 40 + 10 = 50, even though it is wider
        // than 320.
        EXPECT_EQ(result.frames, c.frames);
        // In the last case each non-empty section is 5 + 50 + 5 = 60 high. The empty one adds
        // nothing despite its 100-point insets, so the second item sits at 60 + 5 = 65 and the
        // content is 120 high.
        EXPECT_EQ(result.contentSize, (Size{c.width, c.height}));
    }
}

namespace {

// made counts every Tile construction, including those done for dequeue requests, so tests can
// tell new cells from reused ones.
class Tile : public ui::CollectionViewCell {
public:
    explicit Tile(const Rect& frame) : CollectionViewCell(frame) { ++made; }
    static inline int made = 0;
};

// Serves as both data source and delegate and records selections. Its item size and insets match
// the first layout case, so the six default items fill two lines, 230 points high.
class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    int items = 6;
    bool freshCells = false;  // a data source that never dequeues
    // Weak references let the test count which of its own cells are still held elsewhere without
    // keeping them alive itself.
    std::vector<std::weak_ptr<ui::CollectionViewCell>> made;
    std::vector<IndexPath> selected;
    int collectionViewNumberOfItemsInSection(ui::CollectionView&, int) override { return items; }
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                const IndexPath& ip) override {
        std::shared_ptr<ui::CollectionViewCell> cell;
        if (freshCells) {
            cell = std::make_shared<Tile>(Rect{0, 0, 84, 104});
            cell->setReuseIdentifier("Tile");
            made.push_back(cell);
        } else {
            // Dequeues by the identifier the fixture registers Tile under, so a new Tile is built
            // only when no old cell can be handed back.
            cell = cv.dequeueReusableCellWithReuseIdentifierForIndexPath("Tile", ip);
        }
        // The row goes into the tag on every call, so a reused cell carries the row it was last
        // given and tests can match cells to index paths.
        cell->setTag(ip.row);
        return cell;
    }
    Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&, CollectionViewFlowLayout&, const IndexPath&) override {
        return {84, 104};
    }
    gfx::EdgeInsets collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&, CollectionViewFlowLayout&, int) override {
        return {12, 17, 0, 17};
    }
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const IndexPath& ip) override {
        selected.push_back(ip);
    }
};

class CollectionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is installed before any view exists. Tile::made is reset because it is static
        // and would otherwise keep counting across tests.
        fnd::setClock(clock);
        Tile::made = 0;
        window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
        // The collection sits 20 points down the window, so at zero content offset a window y
        // equals collection y + 20; the touches below add that 20.
        collection = std::make_shared<ui::CollectionView>(Rect{0, 20, 320, 232},
                                                          std::make_shared<CollectionViewFlowLayout>());
        collection->registerClassForCellWithReuseIdentifier<Tile>("Tile");
        collection->setDataSource(grid);
        collection->setDelegate(grid);
        window->addSubview(collection);
    }
    void TearDown() override {
        // Runs five clock seconds of pending timers, then cancels animations, so nothing one test
        // scheduled fires under the next test's clock.
        fnd::RunLoop::main().advance(5);
        ui::Animation::cancelAll();
        fnd::setClock(nullptr);
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ui::Window> window;
    // Made at construction, so it already exists when SetUp hands it to the collection as both
    // data source and delegate.
    std::shared_ptr<Grid> grid = std::make_shared<Grid>();
    std::shared_ptr<ui::CollectionView> collection;
};

}  // namespace

TEST_F(CollectionViewTest, BuildsRegisteredCellsWhereTheLayoutPlacesThem) {
    const auto cells = collection->visibleCells();
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(Tile::made, 6);
    for (int i = 0; i < 6; ++i) {
        auto cell = collection->cellForItemAtIndexPath({0, i});
        ASSERT_NE(std::dynamic_pointer_cast<Tile>(cell), nullptr);
        EXPECT_EQ(cell->tag(), i);
        // Every cell's frame must equal the layout's frame for its path; with the first case's
        // numbers, item 4 is the middle of the second line.
        EXPECT_EQ(cell->frame(), collection->layoutFrameForItemAtIndexPath({0, i}));
    }
    EXPECT_EQ(collection->cellForItemAtIndexPath({0, 4})->frame(), (Rect{118, 126, 84, 104}));
    // (120, 130) lies inside item 4's frame, which spans x 118 to 202 and y 126 to 230. At x 110
    // the point falls in the 17-point gap after item 3, which ends at 101.
    EXPECT_EQ(collection->indexPathForItemAtPoint({120, 130}), (IndexPath{0, 4}));
    EXPECT_EQ(collection->indexPathForItemAtPoint({110, 130}), std::nullopt);  // between two items
}

TEST_F(CollectionViewTest, TapSelectsAnItemAndADragDoesNot) {
    grid->items = 30;  // ten lines: the collection scrolls
    collection->reloadData();
    // Window point (160, 160) is collection point (160, 140), inside item 4. The cell highlights
    // when the touch begins, and the touch ends 0.05 seconds later.
    window->sendTouches(ui::TouchPhase::began, {{160, 20 + 140}});
    EXPECT_TRUE(collection->cellForItemAtIndexPath({0, 4})->isHighlighted());
    fnd::RunLoop::main().advance(0.05);
    window->sendTouches(ui::TouchPhase::ended, {{160, 20 + 140}});
    EXPECT_EQ(grid->selected, (std::vector<IndexPath>{{0, 4}}));
    EXPECT_TRUE(collection->cellForItemAtIndexPath({0, 4})->isSelected());

    // This touch rises 15 points every 0.05 seconds, 150 points in all. It scrolls instead of
    // selecting, so the selection count stays at one while the offset grows.
    window->sendTouches(ui::TouchPhase::began, {{160, 200}});
    for (int i = 1; i <= 10; ++i) {
        fnd::RunLoop::main().advance(0.05);
        window->sendTouches(ui::TouchPhase::moved, {{160, 200 - 15.0 * i}});
    }
    window->sendTouches(ui::TouchPhase::ended, {{160, 50}});
    EXPECT_EQ(grid->selected.size(), 1u);
    EXPECT_GT(collection->contentOffset().y, 0);
}

TEST_F(CollectionViewTest, ScrollingALongGridReusesCells) {
    grid->items = 300;
    collection->reloadData();
    const double end = collection->maximumContentOffset().y;
    std::size_t most = 0;
    // Offsets step 53 points at a time up to the maximum. Lines are 114 points apart (104 high
    // plus 10), and a 232-point window can touch at most three of them, since reaching a fourth
    // needs 3 × 114 − 104 = 238 points.
    for (double y = 0; y <= end; y += 53) {
        collection->setContentOffset({0, y});
        most = std::max(most, collection->visibleCells().size());
    }
    EXPECT_LE(most, 9u);  // at most three lines of three in 232 points
    // Only a few more cells than the most ever visible at once may be built, so cells scrolled off
    // must be handed out again for rows scrolled on.
    EXPECT_LE(Tile::made, int(most) + 3);
    // After all that reuse, every visible cell must still carry its own row in its tag.
    for (const auto& ip : collection->indexPathsForVisibleItems()) {
        EXPECT_EQ(collection->cellForItemAtIndexPath(ip)->tag(), ip.row);
    }
}

TEST_F(CollectionViewTest, KeepsAboutAScreenfulOfCellsForADataSourceThatNeverTakesThemBack) {
    grid->items = 300;
    // Every cell is now built fresh and never dequeued, so nothing can be reused. The test checks
    // that the collection still lets go of cells it no longer shows.
    grid->freshCells = true;
    collection->reloadData();
    // Laying out after each offset change makes every offset build and drop its cells before the
    // next step.
    collection->layoutIfNeeded();
    const double end = collection->maximumContentOffset().y;
    for (double y = 0; y <= end; y += 53) {
        collection->setContentOffset({0, y});
        collection->layoutIfNeeded();
    }
    // More than 200 cells for 300 items shows that scrolling asked for new cells again and again.
    ASSERT_GT(grid->made.size(), 200u);
    // An unexpired weak pointer marks a cell that something still holds; Grid itself keeps only
    // weak references.
    const auto alive = std::count_if(grid->made.begin(), grid->made.end(), [](const auto& cell) { return !cell.expired(); });
    EXPECT_LE(alive, 9 + 11);  // on screen, and a queue of a screenful and two
}
