#pragma once
// A scrolling list of rows in sections, fed by a data source and shaped by a delegate.
//
// Only rows in view have cells: a row that scrolls out hands its cell to a reuse queue by the cell's
// reuse identifier (a cell without one is dropped), and the data source takes cells back with
// dequeueReusableCellWithIdentifier. Row heights are asked for every row once after a reload and
// kept as running sums, so finding the rows of any stretch of the content is a binary search.
// A reload is applied at the next layout; every query below lays out first, so it sees the new data.
//
// A tap on a row highlights it while the finger is down and selects it when the finger lifts,
// unless the touch turned into a scroll or only stopped content that was still coasting. A swipe to the left on a row the data source lets edit
// reveals a red delete button; tapping it commits the delete to the data source, a tap anywhere
// else in the table hides it.

#include "platform/ui/CellRecycler.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ItemTouch.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

class PanGestureRecognizer;
class TableView;

enum class TableViewStyle { plain, grouped };
enum class TableViewScrollPosition { none, top, middle, bottom };
enum class TableViewRowAnimation { fade, right, left, top, bottom, none, middle, automatic };
enum class TableViewCellSeparatorStyle { none, singleLine };

// Held weakly by the table. The optional operations have defaults.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource();
    virtual int numberOfSectionsInTableView(TableView& tableView);  // 1
    virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath) = 0;
    // Section titles (none by default); a section with a title gets a header of its own look.
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView& tableView, int section);
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView& tableView, int section);
    // Whether a swipe offers the delete button on the row; false by default, so a table offers
    // swipe to delete only where its data source says so.
    virtual bool tableViewCanEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView& tableView, TableViewCellEditingStyle style,
                                                              const IndexPath& indexPath);
};

// Held weakly by the table (as its scroll view delegate). Every operation has a default. It is a
// scroll view delegate already (a virtual base, shared with the collection delegate): a screen
// derives from this alone to hear the scroll calls too.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    ~TableViewDelegate() override;
    // The table's rowHeight by default.
    virtual double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // TableView::automaticDimension by default: the style's height (see sectionHeaderHeight).
    virtual double tableViewHeightForHeaderInSection(TableView& tableView, int section);
    virtual double tableViewHeightForFooterInSection(TableView& tableView, int section);
    // Views asked for when their section comes into view; none by default.
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView& tableView, int section);
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView& tableView, int section);
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView& tableView, TableViewCell& cell,
                                                           const IndexPath& indexPath);
    virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual void tableViewDidDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
};

class TableView : public ScrollView {
public:
    static constexpr double automaticDimension = -1;
    static constexpr double defaultRowHeight = 44;
    // Section header and footer heights when the delegate leaves them automatic. In the plain
    // style a section has a header (or footer) only when it has a title.
    static constexpr double plainSectionHeaderHeight = 22;
    static constexpr double plainSectionFooterHeight = 22;
    static constexpr double groupedSectionHeaderHeight = 30;
    static constexpr double groupedSectionFooterHeight = 10;

    explicit TableView(TableViewStyle style = TableViewStyle::plain);
    TableView(const gfx::Rect& frame, TableViewStyle style = TableViewStyle::plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> tableDelegate() const;
    // Hides ScrollView::setDelegate: a table's delegate is a table delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);

    // Above the first section and below the last; their heights are read when they are set.
    std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    gfx::Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(gfx::Color color);
    // Only left and right count.
    gfx::EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& inset);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // --- Data ---
    // Drops every cell on screen (into the reuse queue), the selection and the section views, and
    // asks the data source and the delegate again at the next layout.
    void reloadData();
    int numberOfSections();
    int numberOfRowsInSection(int section);

    // Changes of rows the data source has already made. Deleted and reloaded rows are given as they
    // were before the change, inserted rows as they are after it; between beginUpdates and
    // endUpdates the changes apply together. Cells of the other rows stay with their rows. When the
    // counts the data source now answers do not agree with the changes, the table reloads. With an
    // animation, inserted and reloaded rows fade in, and the cell of a deleted row fades out where
    // it stood (it is no longer any row's cell, and goes to the reuse queue once faded).
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);

    // A cell that left the screen with this identifier (prepared for reuse), or none.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    template <typename T>
    std::shared_ptr<T> dequeueReusableCell(const std::string& identifier) {
        return std::dynamic_pointer_cast<T>(dequeueReusableCellWithIdentifier(identifier));
    }

    // --- Geometry (content coordinates) ---
    gfx::Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    gfx::Rect rectForSection(int section);
    gfx::Rect rectForHeaderInSection(int section);
    gfx::Rect rectForFooterInSection(int section);
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point);
    std::vector<IndexPath> indexPathsForRowsInRect(const gfx::Rect& rect);

    // --- What is on screen ---
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    // The cell of a row on screen; none for a row out of view.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    // The header or footer view of a section on screen.
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);

    // --- Selection and scrolling ---
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    // Selects from code: the delegate hears nothing. No index path clears the selection.
    void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                              TableViewScrollPosition scrollPosition);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition scrollPosition, bool animated);

    // The row whose delete button shows, if any; hiding it commits nothing.
    std::optional<IndexPath> indexPathShowingDeleteConfirmation() const { return deleteRow_; }
    void hideDeleteConfirmation();

    void layoutSubviews() override;
    // Notes whether the content was moving when a finger came down: such a touch only stops it.
    std::shared_ptr<View> hitTest(gfx::Point point) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void didScroll() override;

private:
    struct SectionGeometry {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowEnds;  // running sums of the row heights
        double rowsHeight() const { return rowEnds.empty() ? 0 : rowEnds.back(); }
        double height() const { return headerHeight + rowsHeight() + footerHeight; }
    };
    struct PendingUpdate {
        std::vector<IndexPath> inserts, deletes, reloads;
        bool animated = false;
        bool fadeDeletes = false;
    };

    void setup();
    void ensureGeometry();
    void invalidateGeometry();
    double automaticHeaderHeight(int section, bool footer);
    double contentWidth() const { return bounds().size.width; }
    void layoutVisible();
    void placeTableViews();
    void placeSectionViews(const gfx::Rect& visible);
    std::shared_ptr<View> makeSectionView(int section, bool footer);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void fadeOut(const std::shared_ptr<TableViewCell>& cell);
    void fadedOut(const std::shared_ptr<TableViewCell>& cell);
    void configureSeparator(TableViewCell& cell);
    void applyUpdates();
    void clearTouch();
    void showDeleteConfirmation(const IndexPath& indexPath);
    void commitDelete(const TableViewCell& cell);
    bool swipeShouldBegin(PanGestureRecognizer& pan);
    void handleSwipe(PanGestureRecognizer& pan);
    std::shared_ptr<TableViewCell> visibleCellAt(gfx::Point point, IndexPath& indexPath);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    double rowHeight_ = defaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::singleLine;
    gfx::Color separatorColor_;
    gfx::EdgeInsets separatorInset_;
    bool allowsSelection_ = true;

    bool geometryValid_ = false;
    std::vector<SectionGeometry> sections_;
    double sectionsTop_ = 0;
    double contentHeight_ = 0;

    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    CellRecycler<TableViewCell> reusePool_;
    std::map<int, std::shared_ptr<View>> headerViews_;
    std::map<int, std::shared_ptr<View>> footerViews_;
    std::vector<IndexPath> fadeIn_;  // rows inserted with animation whose cells are still to come
    std::vector<std::shared_ptr<TableViewCell>> fadingOut_;  // cells of deleted rows, fading
    bool layingOut_ = false;

    std::optional<IndexPath> selected_;
    int updateDepth_ = 0;
    PendingUpdate pending_;

    ItemTouch touch_;  // the finger that may select a row
    std::optional<IndexPath> deleteRow_;   // the row whose delete button shows
    std::shared_ptr<PanGestureRecognizer> swipe_;
};

}  // namespace ui
