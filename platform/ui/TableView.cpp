/*
 * Lays out a scrolling list of sections of rows drawn from a weakly held data source and delegate.
 * ensureGeometry caches each section's top, header and footer heights and cumulative row ends,
 * plus the content size. Setters only invalidate that cache, and layoutVisible, run from
 * layoutSubviews and didScroll, rebuilds it. It then keeps a cell only for rows that meet the
 * bounds, sending cells that leave to a reuse pool. Row inserts, deletes and reloads queue in
 * pending_ and apply at the outermost endUpdates, falling back to reloadData when counts disagree.
 * Taps select rows, and a leftward pan shows a delete button whose tap goes to the data source.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <set>

namespace ui {
namespace {

constexpr gfx::Color kDefaultSeparator = gfx::Color::rgb(200, 199, 204);
constexpr gfx::Color kGroupedBackground = gfx::Color::rgb(239, 239, 244);
constexpr gfx::Color kPlainHeaderBackground = gfx::Color::rgb(247, 247, 247);
constexpr gfx::Color kGroupedTitle = gfx::Color::rgb(109, 109, 114);
// One duration is used for both fades: rows coming in after an animated update and deleted rows
// going out.
constexpr double kFadeDuration = 0.25;

// A section header or footer the table made from a title. Only these are the table's to lay out: a
// view the delegate supplies keeps the layout its maker gave it.
class SectionTitleView : public View {
public:
    explicit SectionTitleView(bool footer) : footer(footer) {}
    // Grouped titles sit near the rows: at the bottom of a header, at the top of a footer.
    const bool footer;
};

// Builds a header or footer holding one Label with the title. Plain style gives the view a
// background colour and a bold size-15 font. Grouped style leaves the background alone and uses a
// grey size-14 font. The label's frame is set later by layoutTitleView.
std::shared_ptr<View> titleView(const std::string& title, bool grouped, bool footer) {
    auto view = std::make_shared<SectionTitleView>(footer);
    if (!grouped) view->setBackgroundColor(kPlainHeaderBackground);
    auto label = std::make_shared<Label>();
    label->setText(title);
    label->setFont(grouped ? gfx::Font::system(14) : gfx::Font::boldSystem(15));
    label->setTextColor(grouped ? kGroupedTitle : gfx::Color::rgb(51, 51, 51));
    label->setAutoresizingMask(AutoresizingMask::flexibleSize);
    view->addSubview(label);
    return view;
}

// Does nothing for a view that is not a SectionTitleView, which covers every delegate-supplied
// view, or one whose first subview is not a Label. Plain titles fill the view's height between the
// side margins. Grouped titles get their fitted height, capped at the view's height, and sit 6
// from a header's bottom or a footer's top. Example: a grouped header 55 high whose label fits in
// 17 puts the label at y = 55 - 17 - 6 = 32.
void layoutTitleView(View& view, bool grouped) {
    auto* titled = dynamic_cast<SectionTitleView*>(&view);
    if (!titled || titled->subviews().empty()) return;
    auto* label = dynamic_cast<Label*>(titled->subviews().front().get());
    if (!label) return;
    const gfx::Rect b = view.bounds();
    const double inset = TableViewCell::horizontalMargin;
    if (!grouped) {
        label->setFrame({inset, 0, std::max(0.0, b.size.width - 2 * inset), b.size.height});
        return;
    }
    const double h = std::min(b.size.height, label->sizeThatFits({b.size.width - 2 * inset, 0}).height);
    const double y = titled->footer ? 6 : b.size.height - h - 6;
    // A grouped header only 10 high gives h = 10 and y = 10 - 10 - 6 = -6, which is clamped to 0.
    label->setFrame({inset, std::max(0.0, y), std::max(0.0, b.size.width - 2 * inset), h});
}

}  // namespace

// ---------------------------------------------------------------- protocol defaults

TableViewDataSource::~TableViewDataSource() = default;
// Defaults for the data source calls a subclass may leave out: one section, no titles, no editable
// rows, and commits ignored.
int TableViewDataSource::numberOfSectionsInTableView(TableView&) { return 1; }
std::optional<std::string> TableViewDataSource::tableViewTitleForHeaderInSection(TableView&, int) { return std::nullopt; }
std::optional<std::string> TableViewDataSource::tableViewTitleForFooterInSection(TableView&, int) { return std::nullopt; }
bool TableViewDataSource::tableViewCanEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
void TableViewDataSource::tableViewCommitEditingStyleForRowAtIndexPath(TableView&, TableViewCellEditingStyle,
                                                                       const IndexPath&) {}

TableViewDelegate::~TableViewDelegate() = default;
// Delegate defaults: every row takes the table's rowHeight(). Header and footer heights return
// automaticDimension, and ensureGeometry swaps any negative height for automaticHeaderHeight. No
// custom section views are supplied.
double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath&) {
    return tableView.rowHeight();
}
double TableViewDelegate::tableViewHeightForHeaderInSection(TableView&, int) { return TableView::automaticDimension; }
double TableViewDelegate::tableViewHeightForFooterInSection(TableView&, int) { return TableView::automaticDimension; }
std::shared_ptr<View> TableViewDelegate::tableViewViewForHeaderInSection(TableView&, int) { return nullptr; }
std::shared_ptr<View> TableViewDelegate::tableViewViewForFooterInSection(TableView&, int) { return nullptr; }
void TableViewDelegate::tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath&) {}
void TableViewDelegate::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath&) {}
void TableViewDelegate::tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath&) {}

// ---------------------------------------------------------------- set-up

TableView::TableView(TableViewStyle style) : style_(style) { setup(); }

TableView::TableView(const gfx::Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) { setup(); }

TableView::~TableView() = default;

// The style fixes the default header and footer heights and the background. Separators start inset
// on the left by the cells' horizontal margin.
void TableView::setup() {
    const bool grouped = style_ == TableViewStyle::grouped;
    sectionHeaderHeight_ = grouped ? groupedSectionHeaderHeight : plainSectionHeaderHeight;
    sectionFooterHeight_ = grouped ? groupedSectionFooterHeight : plainSectionFooterHeight;
    separatorColor_ = kDefaultSeparator;
    separatorInset_ = {0, TableViewCell::horizontalMargin, 0, 0};
    setBackgroundColor(grouped ? kGroupedBackground : gfx::Color::white());
    // A list follows a finger down even when it is short (pull-down refreshing needs it).
    setAlwaysBounceVertical(true);

    // A scroll that starts hides the delete button.
    panGestureRecognizer()->addAction([](GestureRecognizer& g) {
        auto* table = dynamic_cast<TableView*>(g.viewPtr());
        if (table && g.state() == GestureState::began) table->hideDeleteConfirmation();
    });

    // A second, one-finger pan for swipe-to-delete. These lambdas capture nothing and reach the
    // table through the recognizer's view, so the recognizer holds no owning reference to the
    // table.
    swipe_ = std::make_shared<PanGestureRecognizer>();
    swipe_->maximumNumberOfTouches = 1;
    swipe_->shouldBegin = [](GestureRecognizer& g) {
        auto* table = dynamic_cast<TableView*>(g.viewPtr());
        return table && table->swipeShouldBegin(static_cast<PanGestureRecognizer&>(g));
    };
    swipe_->addAction([](GestureRecognizer& g) {
        if (auto* table = dynamic_cast<TableView*>(g.viewPtr())) table->handleSwipe(static_cast<PanGestureRecognizer&>(g));
    });
    addGestureRecognizer(swipe_);
}

// Setting a data source reloads at once, dropping cells, selection and queued updates; the data
// source is asked again only at the next layout.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

// The delegate lives in the scroll view's slot. This casts it back, giving null when the delegate
// is gone or is not a TableViewDelegate.
std::shared_ptr<TableViewDelegate> TableView::tableDelegate() const {
    return std::dynamic_pointer_cast<TableViewDelegate>(delegate());
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    auto strong = delegate.lock();
    // Stored as a ScrollViewDelegate, so the same object also gets scroll calls. An expired
    // pointer locks to null and clears the delegate. Geometry is invalidated because row and
    // section heights come from the delegate.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(std::shared_ptr<ScrollViewDelegate>(strong)));
    invalidateGeometry();
}

void TableView::setRowHeight(double height) {
    // Negative heights become 0 here and in the header and footer height setters below.
    rowHeight_ = std::max(0.0, height);
    invalidateGeometry();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = std::max(0.0, height);
    invalidateGeometry();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = std::max(0.0, height);
    invalidateGeometry();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    // The old view leaves only if it is a different view still in this table. Setting the same
    // view again just invalidates geometry. A new view goes to index 0, behind the existing
    // subviews.
    if (tableHeaderView_ && tableHeaderView_ != view && tableHeaderView_->superviewPtr() == this) {
        tableHeaderView_->removeFromSuperview();
    }
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_ && tableHeaderView_->superviewPtr() != this) insertSubviewAtIndex(tableHeaderView_, 0);
    invalidateGeometry();
}

// Same rules as setTableHeaderView; the footer's frame is set by placeTableViews at the bottom of
// the content.
void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_ && tableFooterView_ != view && tableFooterView_->superviewPtr() == this) {
        tableFooterView_->removeFromSuperview();
    }
    tableFooterView_ = std::move(view);
    if (tableFooterView_ && tableFooterView_->superviewPtr() != this) insertSubviewAtIndex(tableFooterView_, 0);
    invalidateGeometry();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Only cells on screen are updated here. Cells placed later get the current style from
    // configureSeparator in layoutVisible.
    for (const auto& [ip, cell] : visible_) configureSeparator(*cell);
}

void TableView::setSeparatorColor(gfx::Color color) {
    separatorColor_ = color;
    for (const auto& [ip, cell] : visible_) configureSeparator(*cell);
}

void TableView::setSeparatorInset(const gfx::EdgeInsets& inset) {
    separatorInset_ = inset;
    for (const auto& [ip, cell] : visible_) configureSeparator(*cell);
}

void TableView::configureSeparator(TableViewCell& cell) {
    // Only the left and right of separatorInset_ reach the cell; its top and bottom are always
    // passed as 0.
    cell.setSeparator(separatorStyle_ == TableViewCellSeparatorStyle::singleLine, separatorColor_,
                      {0, separatorInset_.left, 0, separatorInset_.right});
}

// ---------------------------------------------------------------- geometry

void TableView::invalidateGeometry() {
    // Only marks the cache stale. Every geometry query calls ensureGeometry, and so does
    // layoutVisible, so the rebuild happens lazily and once.
    geometryValid_ = false;
    setNeedsLayout();
}

// Grouped sections always reserve the configured header or footer height. Plain sections reserve
// it only when the data source has a title for that spot, and otherwise take 0. Without a data
// source the result is 0.
double TableView::automaticHeaderHeight(int section, bool footer) {
    if (style_ == TableViewStyle::grouped) return footer ? sectionFooterHeight_ : sectionHeaderHeight_;
    auto ds = dataSource();
    if (!ds) return 0;
    const auto title = footer ? ds->tableViewTitleForFooterInSection(*this, section)
                              : ds->tableViewTitleForHeaderInSection(*this, section);
    return title ? (footer ? sectionFooterHeight_ : sectionHeaderHeight_) : 0;
}

void TableView::ensureGeometry() {
    if (geometryValid_) return;
    // Marked valid before the data source and delegate are asked. A call from them back into a
    // geometry query then returns the partly built sections_ instead of starting the rebuild
    // again.
    geometryValid_ = true;
    // Holds the table alive while outside callbacks run, in case one of them drops the last other
    // reference.
    auto keep = weak_from_this().lock();
    auto ds = dataSource();
    auto d = tableDelegate();
    sections_.clear();
    // Negative counts count as 0. With no data source the count is 0, so the loop never reaches
    // ds.
    const int count = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    // Sections start below the table header view, offset by its height.
    sectionsTop_ = tableHeaderView_ ? tableHeaderView_->height() : 0;
    double y = sectionsTop_;
    sections_.reserve(std::size_t(count));
    for (int s = 0; s < count; ++s) {
        SectionGeometry g;
        g.top = y;
        // No delegate, or a negative height from one, means the automatic header height.
        double h = d ? d->tableViewHeightForHeaderInSection(*this, s) : automaticDimension;
        g.headerHeight = h < 0 ? automaticHeaderHeight(s, false) : h;
        h = d ? d->tableViewHeightForFooterInSection(*this, s) : automaticDimension;
        g.footerHeight = h < 0 ? automaticHeaderHeight(s, true) : h;
        const int rows = std::max(0, ds->tableViewNumberOfRowsInSection(*this, s));
        // rowEnds holds each row's end, measured from the section's first row. Heights 44, 0, 30
        // give 44, 44, 74, and a row's height is its end minus the end before it.
        g.rowEnds.resize(std::size_t(rows));
        double sum = 0;
        for (int r = 0; r < rows; ++r) {
            const double rh = d ? d->tableViewHeightForRowAtIndexPath(*this, {s, r}) : rowHeight_;
            // Negative and non-finite heights count as 0, so ends never decrease.
            sum += std::isfinite(rh) ? std::max(0.0, rh) : 0;
            g.rowEnds[std::size_t(r)] = sum;
        }
        y += g.height();
        sections_.push_back(std::move(g));
    }
    // The table footer view adds its height below the last section, and placeTableViews puts it at
    // the very bottom.
    contentHeight_ = y + (tableFooterView_ ? tableFooterView_->height() : 0);
    setContentSize({contentWidth(), contentHeight_});
}

int TableView::numberOfSections() {
    ensureGeometry();
    return int(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureGeometry();
    // A section outside the table has 0 rows.
    if (section < 0 || section >= int(sections_.size())) return 0;
    return int(sections_[std::size_t(section)].rowEnds.size());
}

// Returns an empty rect outside the table. Example: a section at top 100 with header 22 and
// rowEnds 44, 44, 74 puts row 2 at y = 100 + 22 + 44 = 166 with height 74 - 44 = 30.
gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
    ensureGeometry();
    if (ip.section < 0 || ip.section >= int(sections_.size())) return {};
    const auto& g = sections_[std::size_t(ip.section)];
    if (ip.row < 0 || ip.row >= int(g.rowEnds.size())) return {};
    const double start = ip.row == 0 ? 0 : g.rowEnds[std::size_t(ip.row - 1)];
    return {0, g.top + g.headerHeight + start, contentWidth(), g.rowEnds[std::size_t(ip.row)] - start};
}

gfx::Rect TableView::rectForSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= int(sections_.size())) return {};
    const auto& g = sections_[std::size_t(section)];
    return {0, g.top, contentWidth(), g.height()};
}

gfx::Rect TableView::rectForHeaderInSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= int(sections_.size())) return {};
    const auto& g = sections_[std::size_t(section)];
    return {0, g.top, contentWidth(), g.headerHeight};
}

gfx::Rect TableView::rectForFooterInSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= int(sections_.size())) return {};
    const auto& g = sections_[std::size_t(section)];
    return {0, g.top + g.headerHeight + g.rowsHeight(), contentWidth(), g.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point) {
    ensureGeometry();
    if (point.x < 0 || point.x >= contentWidth()) return std::nullopt;
    // The last section that starts at or above the point.
    auto it = std::upper_bound(sections_.begin(), sections_.end(), point.y,
                               [](double y, const SectionGeometry& g) { return y < g.top; });
    if (it == sections_.begin()) return std::nullopt;
    --it;
    // Points in a header or footer, or past the last row, give no row.
    const double local = point.y - it->top - it->headerHeight;
    if (local < 0 || local >= it->rowsHeight()) return std::nullopt;
    // Finds the first end greater than the point, which is the row containing it; zero-height rows
    // are passed over. With rowEnds 44, 44, 74 and local 44, the result is row 2.
    const auto row = std::upper_bound(it->rowEnds.begin(), it->rowEnds.end(), local);
    if (row == it->rowEnds.end()) return std::nullopt;
    return IndexPath{int(it - sections_.begin()), int(row - it->rowEnds.begin())};
}

// Results come section by section in row order, the order layoutVisible's std::binary_search
// searches them in.
std::vector<IndexPath> TableView::indexPathsForRowsInRect(const gfx::Rect& rect) {
    ensureGeometry();
    std::vector<IndexPath> result;
    const double top = rect.minY(), bottom = rect.maxY();
    if (rect.isEmpty()) return result;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& g = sections_[s];
        const double rowsTop = g.top + g.headerHeight;
        // Sections grow downward, so the first section whose rows start at or below the rect ends
        // the search. A section whose rows end above the rect is skipped.
        if (rowsTop >= bottom) break;
        if (rowsTop + g.rowsHeight() <= top) continue;
        // First row whose end is below the top, then on while rows start above the bottom.
        auto first = std::upper_bound(g.rowEnds.begin(), g.rowEnds.end(), top - rowsTop);
        for (auto r = first; r != g.rowEnds.end(); ++r) {
            const double start = r == g.rowEnds.begin() ? 0 : *(r - 1);
            if (rowsTop + start >= bottom) break;
            if (*r - start <= 0) continue;  // rows without height never show
            result.push_back({int(s), int(r - g.rowEnds.begin())});
        }
    }
    return result;
}

// ---------------------------------------------------------------- layout

void TableView::didScroll() {
    // Every scroll step re-lays out the rows, so cells come and go as content moves.
    ScrollView::didScroll();
    layoutVisible();
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A width change updates only the content width; row heights are not asked for again.
    if (geometryValid_ && std::fabs(contentSize().width - contentWidth()) > 1e-9) {
        setContentSize({contentWidth(), contentHeight_});
    }
    layoutVisible();
}

void TableView::placeTableViews() {
    // Both views keep their own heights and span the content width: the header at the top, the
    // footer ending at contentHeight_.
    if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, contentWidth(), tableHeaderView_->height()});
    if (tableFooterView_) {
        tableFooterView_->setFrame({0, contentHeight_ - tableFooterView_->height(), contentWidth(),
                                    tableFooterView_->height()});
    }
}

// A delegate view wins. Otherwise a data source title gives a SectionTitleView. Otherwise the
// result is null, and the section shows nothing there though automaticHeaderHeight or the delegate
// may still reserve height.
std::shared_ptr<View> TableView::makeSectionView(int section, bool footer) {
    auto d = tableDelegate();
    std::shared_ptr<View> view =
        d ? (footer ? d->tableViewViewForFooterInSection(*this, section) : d->tableViewViewForHeaderInSection(*this, section))
          : nullptr;
    if (view) return view;
    auto ds = dataSource();
    if (!ds) return nullptr;
    const auto title = footer ? ds->tableViewTitleForFooterInSection(*this, section)
                              : ds->tableViewTitleForHeaderInSection(*this, section);
    return title ? titleView(*title, style_ == TableViewStyle::grouped, footer) : nullptr;
}

// For each header or footer with height that meets the visible rect, reuses the view kept for that
// section or makes one, sets its frame and lays out a made title. Views of sections out of view
// are removed and forgotten, so makeSectionView is asked again when they return.
void TableView::placeSectionViews(const gfx::Rect& visible) {
    auto place = [&](std::map<int, std::shared_ptr<View>>& views, bool footer) {
        std::set<int> shown;
        for (int s = 0; s < int(sections_.size()); ++s) {
            const gfx::Rect r = footer ? rectForFooterInSection(s) : rectForHeaderInSection(s);
            if (r.size.height <= 0 || !r.intersects(visible)) continue;
            shown.insert(s);
            auto it = views.find(s);
            if (it == views.end()) {
                auto view = makeSectionView(s, footer);
                // Such a section is in shown but keeps no entry, so the delegate and data source
                // are asked again on every layout while it is in view.
                if (!view) continue;
                it = views.emplace(s, std::move(view)).first;
            }
            it->second->setFrame(r);
            layoutTitleView(*it->second, style_ == TableViewStyle::grouped);
            // Section views go to index 0, behind the cells inserted earlier in the same layout
            // pass.
            if (it->second->superviewPtr() != this) insertSubviewAtIndex(it->second, 0);
        }
        for (auto it = views.begin(); it != views.end();) {
            if (shown.count(it->first)) {
                ++it;
                continue;
            }
            if (it->second->superviewPtr() == this) it->second->removeFromSuperview();
            it = views.erase(it);
        }
    };
    place(headerViews_, false);
    place(footerViews_, true);
}

// Removes the cell if it is still in this table and restores full alpha after a fade. It then
// hands the cell to the reuse pool along with the count of visible cells.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    if (cell->superviewPtr() == this) cell->removeFromSuperview();
    cell->setAlpha(1);
    reusePool_.keep(cell, visible_.size());
}

// The cell waits in fadingOut_ while it fades to alpha 0, then goes to the pool through fadedOut.
// Both closures hold weak pointers, so a table or cell freed meanwhile is simply skipped.
void TableView::fadeOut(const std::shared_ptr<TableViewCell>& cell) {
    fadingOut_.push_back(cell);
    std::weak_ptr<Responder> table = weak_from_this();
    std::weak_ptr<TableViewCell> weak = cell;
    View::animate(
        kFadeDuration,
        [weak] {
            if (auto c = weak.lock()) c->setAlpha(0);
        },
        [table, weak](bool) {
            // weak_from_this gives a Responder; this object is the table, so the cast back is
            // exact.
            auto t = std::static_pointer_cast<TableView>(table.lock());
            auto c = weak.lock();
            if (t && c) t->fadedOut(c);
        });
}

// fadingOut_ is the proof the cell still awaits recycling, so each cell reaches the pool at most
// once.
void TableView::fadedOut(const std::shared_ptr<TableViewCell>& cell) {
    auto it = std::find(fadingOut_.begin(), fadingOut_.end(), cell);
    if (it == fadingOut_.end()) return;  // dropped by a reload meanwhile
    fadingOut_.erase(it);
    recycle(cell);
}

void TableView::layoutVisible() {
    // Re-entry guard: layout set off by a data source or delegate call during this pass returns at
    // once. A geometry change made meanwhile stops the loops below, and setNeedsLayout at the end
    // schedules a fresh pass.
    if (layingOut_) return;
    layingOut_ = true;
    auto keep = weak_from_this().lock();
    ensureGeometry();
    placeTableViews();
    const gfx::Rect visible = bounds();
    const auto rows = indexPathsForRowsInRect(visible);

    // Cells leaving first, so that the rows coming in can take them from the queue.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::binary_search(rows.begin(), rows.end(), it->first)) {
            ++it;
            continue;
        }
        // A row scrolled off screen loses its delete button state.
        if (deleteRow_ == it->first) deleteRow_.reset();
        auto cell = it->second;
        it = visible_.erase(it);
        recycle(cell);
    }

    auto ds = dataSource();
    for (const IndexPath& ip : rows) {
        const gfx::Rect frame = rectForRowAtIndexPath(ip);
        auto it = visible_.find(ip);
        // A row already showing only gets its frame set again, since heights above it may have
        // changed; the data source is not asked.
        if (it != visible_.end()) {
            it->second->setFrame(frame);
            continue;
        }
        std::shared_ptr<TableViewCell> cell = ds ? ds->tableViewCellForRowAtIndexPath(*this, ip) : nullptr;
        // A missing cell is logged and replaced by a blank TableViewCell, so layout goes on.
        if (!cell) {
            fnd::log("TableView: no cell for row {} of section {}", ip.row, ip.section);
            cell = std::make_shared<TableViewCell>();
        }
        // The data source may have changed the table while it was asked.
        if (!geometryValid_) break;
        cell->setFrame(frame);
        // A reused cell may carry another row's selection or separator, so both are set for this
        // row.
        cell->setSelected(selected_ == ip, false);
        configureSeparator(*cell);
        // Rows queued by an animated update start transparent and fade in once; a row not reached
        // in this pass loses its fade when fadeIn_ is cleared below.
        auto fade = std::find(fadeIn_.begin(), fadeIn_.end(), ip);
        if (fade != fadeIn_.end()) {
            fadeIn_.erase(fade);
            cell->setAlpha(0);
            std::weak_ptr<TableViewCell> weak = cell;
            View::animate(kFadeDuration, [weak] {
                if (auto c = weak.lock()) c->setAlpha(1);
            });
        }
        if (cell->superviewPtr() != this) insertSubviewAtIndex(cell, 0);
        visible_[ip] = cell;
        // The cell is laid out and in the table before the delegate's will-display call sees it.
        cell->layoutIfNeeded();
        if (auto d = tableDelegate()) d->tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, ip);
        // The delegate may also change the table; the pass stops and the final setNeedsLayout
        // redoes it.
        if (!geometryValid_) break;
    }
    fadeIn_.clear();
    placeSectionViews(visible);
    layingOut_ = false;
    if (!geometryValid_) setNeedsLayout();
}

// ---------------------------------------------------------------- data

void TableView::reloadData() {
    // Drops every visible, fading and section view, along with the selection, delete button, touch
    // and queued updates. Nothing is asked of the data source until the next layout.
    auto keep = weak_from_this().lock();
    for (auto& [ip, cell] : visible_) recycle(cell);
    visible_.clear();
    // Taken out first: recycling stops a fade, whose end then finds nothing to do.
    auto fading = std::move(fadingOut_);
    fadingOut_.clear();
    for (auto& cell : fading) recycle(cell);
    for (auto* views : {&headerViews_, &footerViews_}) {
        for (auto& [s, view] : *views) {
            if (view->superviewPtr() == this) view->removeFromSuperview();
        }
        views->clear();
    }
    selected_.reset();
    deleteRow_.reset();
    clearTouch();
    pending_ = {};
    fadeIn_.clear();
    invalidateGeometry();
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return reusePool_.take(identifier);
}

// Nested begin and end pairs apply once, at the outermost endUpdates; an endUpdates without a
// matching begin is ignored.
void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    if (updateDepth_ > 0 && --updateDepth_ == 0) applyUpdates();
}

// Outside an update block the change applies at once. Any animation other than none makes every
// new or reloaded row of the batch fade in, not just these.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    pending_.inserts.insert(pending_.inserts.end(), paths.begin(), paths.end());
    if (animation != TableViewRowAnimation::none) pending_.animated = true;
    if (updateDepth_ == 0) applyUpdates();
}

// Any animation other than none makes visible cells of deleted rows fade out instead of vanishing.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    pending_.deletes.insert(pending_.deletes.end(), paths.begin(), paths.end());
    if (animation != TableViewRowAnimation::none) pending_.fadeDeletes = true;
    if (updateDepth_ == 0) applyUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    pending_.reloads.insert(pending_.reloads.end(), paths.begin(), paths.end());
    if (animation != TableViewRowAnimation::none) pending_.animated = true;
    if (updateDepth_ == 0) applyUpdates();
}

// The batch is taken out first, so updates queued by callbacks during it form a new batch.
void TableView::applyUpdates() {
    auto keep = weak_from_this().lock();
    PendingUpdate update = std::move(pending_);
    pending_ = {};
    // Without the counts from before the change there is nothing to map the cells from.
    if (!geometryValid_) {
        reloadData();
        return;
    }
    auto ds = dataSource();
    const int sectionCount = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    // A change in the number of sections cannot be mapped, so the table reloads everything.
    if (sectionCount != int(sections_.size())) {
        fnd::log("TableView: the sections changed from {} to {} in a row update; reloading", sections_.size(),
                 sectionCount);
        reloadData();
        return;
    }
    // Per section: the old rows that go (deleted or reloaded) and the new rows that come.
    const std::size_t n = static_cast<std::size_t>(sectionCount);
    std::vector<std::set<int>> gone(n), come(n);
    // Paths with a bad section or a negative row are dropped silently; rows past the counts are
    // caught below.
    auto valid = [&](const IndexPath& p) { return p.section >= 0 && p.section < sectionCount && p.row >= 0; };
    for (const auto& p : update.deletes) {
        if (valid(p)) gone[std::size_t(p.section)].insert(p.row);
    }
    for (const auto& p : update.reloads) {
        if (!valid(p)) continue;
        gone[std::size_t(p.section)].insert(p.row);
        come[std::size_t(p.section)].insert(p.row);
    }
    for (const auto& p : update.inserts) {
        if (valid(p)) come[std::size_t(p.section)].insert(p.row);
    }
    // old row -> new row (or -1) for every section.
    std::vector<std::vector<int>> mapping(n);
    for (int s = 0; s < sectionCount; ++s) {
        const int oldCount = int(sections_[std::size_t(s)].rowEnds.size());
        const int newCount = std::max(0, ds->tableViewNumberOfRowsInSection(*this, s));
        const auto& g = gone[std::size_t(s)];
        const auto& c = come[std::size_t(s)];
        const bool inRange = (g.empty() || *g.rbegin() < oldCount) && (c.empty() || *c.rbegin() < newCount);
        // Counts must agree: 5 old rows with 1 deleted and 2 inserted must leave 6 new rows. A
        // mismatch, or an index past its count, reloads the whole table.
        if (!inRange || oldCount - int(g.size()) + int(c.size()) != newCount) {
            fnd::log("TableView: section {} has {} rows after an update that expects {}; reloading", s, newCount,
                     oldCount - int(g.size()) + int(c.size()));
            reloadData();
            return;
        }
        auto& m = mapping[std::size_t(s)];
        m.assign(std::size_t(oldCount), -1);
        int next = 0;
        // Surviving old rows take, in order, the new indices not claimed by inserts or reloads.
        // With old rows 0 to 3, row 1 deleted and new row 0 inserted: old 0 goes to 1, old 2 to 2,
        // old 3 to 3, and old 1 to -1. A reloaded row is both gone and come, so its old cell is
        // never mapped.
        for (int r = 0; r < oldCount; ++r) {
            if (g.count(r)) continue;
            while (c.count(next)) ++next;
            m[std::size_t(r)] = next++;
        }
    }
    // Gives null for rows that went or lie outside the old counts.
    auto remap = [&](const IndexPath& p) -> std::optional<IndexPath> {
        const auto& m = mapping[std::size_t(p.section)];
        if (p.row < 0 || p.row >= int(m.size()) || m[std::size_t(p.row)] < 0) return std::nullopt;
        return IndexPath{p.section, m[std::size_t(p.row)]};
    };

    // Done before visible_ is replaced, while deleteRow_ and the touched row still name cells by
    // their old paths.
    hideDeleteConfirmation();
    clearTouch();
    const std::set<IndexPath> reloaded(update.reloads.begin(), update.reloads.end());
    std::set<IndexPath> fading;
    // Only deleted rows that are not also reloaded fade out.
    if (update.fadeDeletes) {
        for (const auto& p : update.deletes) {
            if (!reloaded.count(p)) fading.insert(p);
        }
    }
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    // Surviving cells move to their new paths without asking the data source again; the rest fade
    // out or go straight to the pool.
    for (auto& [ip, cell] : visible_) {
        if (auto to = remap(ip)) {
            moved[*to] = cell;
        } else if (fading.count(ip)) {
            fadeOut(cell);
        } else {
            recycle(cell);
        }
    }
    visible_ = std::move(moved);
    // A selected row that went leaves no selection, and the delegate is not told.
    if (selected_) selected_ = remap(*selected_);
    // Section views keep their sections; their places are set again below.
    if (update.animated) {
        for (int s = 0; s < sectionCount; ++s) {
            for (int r : come[std::size_t(s)]) fadeIn_.push_back({s, r});
        }
    }
    geometryValid_ = false;
    ensureGeometry();
    // Rows that went may leave the offset past the end.
    const gfx::Point max = maximumContentOffset();
    // Skipped while the finger is on the content, so the offset does not jump under it.
    if (!isTracking() && contentOffset().y > max.y) setContentOffset({contentOffset().x, max.y});
    layoutVisible();
}

// ---------------------------------------------------------------- what is on screen

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    // Lays out first, so the answer reflects pending geometry and scroll changes; the same holds
    // for the queries below.
    layoutIfNeeded();
    std::vector<IndexPath> result;
    for (const auto& [ip, cell] : visible_) result.push_back(ip);
    return result;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> result;
    for (const auto& [ip, cell] : visible_) result.push_back(cell);
    return result;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    layoutIfNeeded();
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

// Looks only at cells on screen and does not lay out first; a cell off screen or in the pool gives
// null.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    for (const auto& [ip, c] : visible_) {
        if (c.get() == &cell) return ip;
    }
    return std::nullopt;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    layoutIfNeeded();
    auto it = headerViews_.find(section);
    // Section views exist only while on screen, so a section out of view gives null.
    return it == headerViews_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    layoutIfNeeded();
    auto it = footerViews_.find(section);
    return it == footerViews_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- selection and scrolling

void TableView::selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                                     TableViewScrollPosition scrollPosition) {
    ensureGeometry();
    // A path outside the table becomes no selection, so a bad path clears the selection just as
    // nullopt does.
    if (indexPath && (indexPath->row < 0 || indexPath->row >= numberOfRowsInSection(indexPath->section))) {
        indexPath.reset();
    }
    // The old cell is unselected only when the selection actually changes. No delegate call is
    // made here; touchesEnded makes those.
    if (selected_ && selected_ != indexPath) {
        if (auto it = visible_.find(*selected_); it != visible_.end()) it->second->setSelected(false, animated);
    }
    selected_ = indexPath;
    if (!indexPath) return;
    if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true, animated);
    if (scrollPosition != TableViewScrollPosition::none) scrollToRowAtIndexPath(*indexPath, scrollPosition, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    // Does nothing unless this exact row is the selected one.
    if (selected_ != indexPath) return;
    selected_.reset();
    if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false, animated);
}

// Rows outside the table are ignored. Example for middle: a row at y 400 and 44 high in bounds 600
// high gives y = 422 - 300 = 122, clamped to the scrollable range.
void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    const gfx::Rect row = rectForRowAtIndexPath(indexPath);
    const double h = bounds().size.height;
    const gfx::Point o = contentOffset();
    double y = o.y;
    switch (position) {
        case TableViewScrollPosition::top:
            y = row.minY();
            break;
        case TableViewScrollPosition::middle:
            y = row.midY() - h / 2;
            break;
        case TableViewScrollPosition::bottom:
            y = row.maxY() - h;
            break;
        case TableViewScrollPosition::none:
            // The least movement that shows the whole row.
            if (row.maxY() > o.y + h) y = row.maxY() - h;
            if (row.minY() < y) y = row.minY();
            break;
    }
    const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
    y = std::clamp(y, min.y, max.y);
    if (y != o.y) setContentOffset({o.x, y}, animated);
}

// ---------------------------------------------------------------- touches

std::shared_ptr<TableViewCell> TableView::visibleCellAt(gfx::Point point, IndexPath& indexPath) {
    // Only rows with a cell on screen count, and indexPath is written only then.
    auto ip = indexPathForRowAtPoint(point);
    if (!ip) return nullptr;
    auto it = visible_.find(*ip);
    if (it == visible_.end()) return nullptr;
    indexPath = *ip;
    return it->second;
}

void TableView::clearTouch() {
    // Takes the followed row out of touch_ and unhighlights its cell if that cell is still on
    // screen.
    if (auto ip = touch_.release()) {
        if (auto it = visible_.find(*ip); it != visible_.end()) it->second->setHighlighted(false, false);
    }
}

std::shared_ptr<View> TableView::hitTest(gfx::Point point) {
    touch_.noteContentMoving(isDecelerating() || isScrollAnimating());
    return ScrollView::hitTest(point);
}

// While a delete button shows, a touch only hides it and selects nothing. Otherwise the row under
// the touch is highlighted and followed.
void TableView::touchesBegan(const TouchSet& touches, const Event&) {
    if (!touch_.mayBegin(touches)) return;
    const auto& touch = touches.front();
    if (deleteRow_) {
        // This touch only puts the delete button away.
        hideDeleteConfirmation();
        return;
    }
    if (!allowsSelection_) return;
    IndexPath ip;
    auto cell = visibleCellAt(touch->locationInView(this), ip);
    if (!cell) return;
    touch_.follow(touch.get(), ip);
    cell->setHighlighted(true, false);
}

void TableView::touchesMoved(const TouchSet& touches, const Event&) {
    for (const auto& t : touches) {
        if (t.get() != touch_.touch()) continue;
        IndexPath ip;
        // Moving off the row, or onto another, drops the highlight for good; coming back does not
        // restore it, and the later end then selects nothing.
        if (!visibleCellAt(t->locationInView(this), ip) || ip != touch_.item()) clearTouch();
    }
}

// A tap deselects any other selected row and tells the delegate. It then selects the tapped row
// without scrolling and tells the delegate. Tapping the selected row again reports didSelect
// again.
void TableView::touchesEnded(const TouchSet& touches, const Event&) {
    if (!touch_.isAmong(touches)) return;
    const IndexPath ip = *touch_.item();
    clearTouch();
    auto keep = weak_from_this().lock();
    auto d = tableDelegate();
    if (selected_ && selected_ != ip) {
        const IndexPath old = *selected_;
        deselectRowAtIndexPath(old, false);
        if (d) d->tableViewDidDeselectRowAtIndexPath(*this, old);
    }
    selectRowAtIndexPath(ip, false, TableViewScrollPosition::none);
    if (d) d->tableViewDidSelectRowAtIndexPath(*this, ip);
}

void TableView::touchesCancelled(const TouchSet& touches, const Event&) {
    if (touch_.isAmong(touches)) clearTouch();
}

// ---------------------------------------------------------------- swipe to delete

bool TableView::swipeShouldBegin(PanGestureRecognizer& pan) {
    // Only moves wider than tall begin. A rightward move begins only while a delete button shows,
    // so it can hide it. A leftward move begins only on a visible row the data source lets be
    // edited, found at the start point: the present location minus the translation.
    const gfx::Point t = pan.translationInView(this);
    if (std::fabs(t.x) <= std::fabs(t.y)) return false;
    if (t.x > 0) return deleteRow_.has_value();  // a swipe back puts the button away
    const gfx::Point now = pan.locationInView(this);
    auto ip = indexPathForRowAtPoint({now.x - t.x, now.y - t.y});
    auto ds = dataSource();
    return ip && ds && visible_.count(*ip) && ds->tableViewCanEditRowAtIndexPath(*this, *ip);
}

void TableView::handleSwipe(PanGestureRecognizer& pan) {
    // Acts once, when the pan begins; later movement does not change the button.
    if (pan.state() != GestureState::began) return;
    const gfx::Point t = pan.translationInView(this);
    if (t.x > 0) {
        hideDeleteConfirmation();
        return;
    }
    const gfx::Point now = pan.locationInView(this);
    if (auto ip = indexPathForRowAtPoint({now.x - t.x, now.y - t.y})) showDeleteConfirmation(*ip);
}

// Only one row shows the button at a time, and a row without a visible cell shows none. The commit
// closure holds weak pointers and passes the cell, not the path, so commitDelete finds the cell's
// row at tap time.
void TableView::showDeleteConfirmation(const IndexPath& indexPath) {
    if (deleteRow_ == indexPath) return;
    hideDeleteConfirmation();
    auto it = visible_.find(indexPath);
    if (it == visible_.end()) return;
    deleteRow_ = indexPath;
    std::weak_ptr<TableView> weakTable = sharedAs<TableView>();
    std::weak_ptr<TableViewCell> weakCell = it->second;
    it->second->setShowingDeleteConfirmation(true, [weakTable, weakCell] {
        auto table = weakTable.lock();
        auto cell = weakCell.lock();
        if (table && cell) table->commitDelete(*cell);
    });
    it->second->layoutIfNeeded();
}

void TableView::hideDeleteConfirmation() {
    if (!deleteRow_) return;
    if (auto it = visible_.find(*deleteRow_); it != visible_.end()) it->second->setShowingDeleteConfirmation(false);
    deleteRow_.reset();
}

void TableView::commitDelete(const TableViewCell& cell) {
    auto keep = weak_from_this().lock();
    // The row the cell shows now: rows above it may have come or gone since the swipe.
    const auto ip = indexPathForCell(cell);
    // Ignored if the cell is off screen or is no longer the row showing the button. The table
    // removes nothing itself; the row stays until the data source updates the table.
    if (!ip || deleteRow_ != ip) return;
    hideDeleteConfirmation();
    if (auto ds = dataSource()) {
        ds->tableViewCommitEditingStyleForRowAtIndexPath(*this, TableViewCellEditingStyle::deleteStyle, *ip);
    }
}

}  // namespace ui
