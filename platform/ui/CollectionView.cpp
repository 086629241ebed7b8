/*
 * Implements the collection view's default delegate answers, which echo the flow layout, and the
 * placing of cells for the items in view. ensureGeometry asks the data source and delegate for
 * counts, sizes, insets and spacings, and the layout turns them into frames per item. Those frames
 * are cached until the layout is invalidated or the width changes. layoutVisible runs on each
 * scroll and layout pass; it recycles cells whose frames have left the bounds and asks the data
 * source for cells newly in view. Touches go through touch_, which highlights an item and, when
 * the finger lifts, moves the selection and tells the delegate.
 */
#include "platform/ui/CollectionView.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

CollectionViewDataSource::~CollectionViewDataSource() = default;
// The default of one section means a data source need only count items.
int CollectionViewDataSource::numberOfSectionsInCollectionView(CollectionView&) { return 1; }

CollectionViewDelegate::~CollectionViewDelegate() = default;
void CollectionViewDelegate::collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
void CollectionViewDelegate::collectionViewDidDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
gfx::Size CollectionViewDelegate::collectionViewLayoutSizeForItemAtIndexPath(CollectionView&,
                                                                             CollectionViewFlowLayout& layout,
                                                                             const IndexPath&) {
    return layout.itemSize;
}
gfx::EdgeInsets CollectionViewDelegate::collectionViewLayoutInsetForSectionAtIndex(CollectionView&,
                                                                                   CollectionViewFlowLayout& layout, int) {
    return layout.sectionInset;
}
double CollectionViewDelegate::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(CollectionView&,
                                                                                       CollectionViewFlowLayout& layout,
                                                                                       int) {
    return layout.minimumLineSpacing;
}
double CollectionViewDelegate::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.minimumInteritemSpacing;
}

CollectionView::CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
    if (!layout) return;
    layout_ = std::move(layout);
    invalidateLayout();
}

void CollectionView::invalidateLayout() {
    // Clearing the flag makes ensureGeometry ask again even when the width is unchanged.
    geometryValid_ = false;
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

std::shared_ptr<CollectionViewDelegate> CollectionView::collectionDelegate() const {
    return std::dynamic_pointer_cast<CollectionViewDelegate>(delegate());
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    auto strong = delegate.lock();
    // The delegate is stored in ScrollView's own delegate slot, and collectionDelegate() reads it
    // back with a dynamic cast. Sizes and spacings come from the delegate, so the layout is
    // invalidated.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(std::shared_ptr<ScrollViewDelegate>(strong)));
    invalidateLayout();
}

void CollectionView::registerCellWithReuseIdentifier(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifierForIndexPath(
    const std::string& identifier, const IndexPath& indexPath) {
    // A recycled cell keeps the frame it last had; layoutVisible sets the new one.
    if (auto cell = reusePool_.take(identifier)) return cell;
    const gfx::Rect frame = layoutFrameForItemAtIndexPath(indexPath);
    std::shared_ptr<CollectionViewCell> cell;
    auto factory = factories_.find(identifier);
    if (factory != factories_.end() && factory->second) {
        cell = factory->second(frame);
    } else {
        fnd::log("CollectionView: no cell registered for \"{}\"", identifier);
    }
    // A factory that returns null also falls back to a plain cell, so the caller always gets one.
    if (!cell) cell = std::make_shared<CollectionViewCell>(frame);
    cell->setReuseIdentifier(identifier);
    return cell;
}

void CollectionView::reloadData() {
    // recycle() runs while visible_ still holds every cell, so each pool queue may keep up to that
    // count plus two, and at least eight.
    for (auto& [ip, cell] : visible_) recycle(cell);
    visible_.clear();
    selected_.reset();
    clearTouch();
    invalidateLayout();
}

void CollectionView::ensureGeometry() {
    const double width = bounds().size.width;
    // Of the bounds, only the width feeds the frames, so scrolling, which moves the bounds'
    // origin, does not rebuild them.
    if (geometryValid_ && width == geometryWidth_) return;
    geometryValid_ = true;
    geometryWidth_ = width;
    // Holds this view alive while data source and delegate code runs, in case that code drops the
    // last other reference.
    auto keep = weak_from_this().lock();
    auto ds = dataSource();
    auto d = collectionDelegate();
    std::vector<CollectionViewFlowLayout::Section> sections;
    // Negative counts from the data source are read as zero.
    const int count = ds ? std::max(0, ds->numberOfSectionsInCollectionView(*this)) : 0;
    for (int s = 0; s < count; ++s) {
        CollectionViewFlowLayout::Section section;
        const int items = std::max(0, ds->collectionViewNumberOfItemsInSection(*this, s));
        section.itemSizes.reserve(std::size_t(items));
        for (int i = 0; i < items; ++i) {
            gfx::Size size = d ? d->collectionViewLayoutSizeForItemAtIndexPath(*this, *layout_, {s, i}) : layout_->itemSize;
            // Negative sizes are clamped to zero: {-5, 40} becomes {0, 40}.
            size = {std::max(0.0, size.width), std::max(0.0, size.height)};
            section.itemSizes.push_back(size);
        }
        section.inset = d ? d->collectionViewLayoutInsetForSectionAtIndex(*this, *layout_, s) : layout_->sectionInset;
        section.lineSpacing =
            d ? d->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(*this, *layout_, s) : layout_->minimumLineSpacing;
        section.interitemSpacing = d ? d->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(*this, *layout_, s)
                                     : layout_->minimumInteritemSpacing;
        sections.push_back(std::move(section));
    }
    // frames_ is indexed by section and then by item, as every lookup below assumes.
    auto result = layout_->layout(sections, width);
    frames_ = std::move(result.frames);
    setContentSize(result.contentSize);
}

int CollectionView::numberOfSections() {
    ensureGeometry();
    return int(frames_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    ensureGeometry();
    return section >= 0 && section < int(frames_.size()) ? int(frames_[std::size_t(section)].size()) : 0;
}

gfx::Rect CollectionView::layoutFrameForItemAtIndexPath(const IndexPath& ip) {
    ensureGeometry();
    if (ip.section < 0 || ip.section >= int(frames_.size())) return {};
    const auto& f = frames_[std::size_t(ip.section)];
    return ip.row >= 0 && ip.row < int(f.size()) ? f[std::size_t(ip.row)] : gfx::Rect{};
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point point) {
    ensureGeometry();
    for (std::size_t s = 0; s < frames_.size(); ++s) {
        for (std::size_t i = 0; i < frames_[s].size(); ++i) {
            if (frames_[s][i].contains(point)) return IndexPath{int(s), int(i)};
        }
    }
    return std::nullopt;
}

void CollectionView::didScroll() {
    ScrollView::didScroll();
    layoutVisible();
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    layoutVisible();
}

void CollectionView::recycle(const std::shared_ptr<CollectionViewCell>& cell) {
    if (cell->superviewPtr() == this) cell->removeFromSuperview();
    reusePool_.keep(cell, visible_.size());
}

void CollectionView::layoutVisible() {
    // A nested call made while this pass runs returns at once.
    if (layingOut_) return;
    layingOut_ = true;
    auto keep = weak_from_this().lock();
    ensureGeometry();
    // bounds() is compared with the frames, which are in content coordinates.
    const gfx::Rect visible = bounds();
    std::vector<IndexPath> items;
    for (std::size_t s = 0; s < frames_.size(); ++s) {
        for (std::size_t i = 0; i < frames_[s].size(); ++i) {
            if (frames_[s][i].intersects(visible)) items.push_back({int(s), int(i)});
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        // binary_search treats items as sorted; items is built in section-then-item order.
        if (std::binary_search(items.begin(), items.end(), it->first)) {
            ++it;
            continue;
        }
        // The cell is copied out before erase so that it outlives the map entry while recycle()
        // removes it from the view.
        auto cell = it->second;
        it = visible_.erase(it);
        recycle(cell);
    }
    auto ds = dataSource();
    for (const IndexPath& ip : items) {
        const gfx::Rect frame = frames_[std::size_t(ip.section)][std::size_t(ip.row)];
        // A cell already on screen only moves to its new frame; the data source is not asked for
        // it again.
        if (auto it = visible_.find(ip); it != visible_.end()) {
            it->second->setFrame(frame);
            continue;
        }
        auto cell = ds ? ds->collectionViewCellForItemAtIndexPath(*this, ip) : nullptr;
        // A false flag here means reloadData or invalidateLayout ran during the call, so frames_
        // may be stale. The pass stops, and a new layout is requested at the end.
        if (!geometryValid_) break;  // the data source reloaded while it was asked
        if (!cell) {
            fnd::log("CollectionView: no cell for item {} of section {}", ip.row, ip.section);
            cell = std::make_shared<CollectionViewCell>(frame);
        }
        cell->setFrame(frame);
        // A reused cell may still show an old selection, so its state is set either way.
        cell->setSelected(selected_ == ip);
        // Index 0 puts the cells behind any other subviews of the scroll view.
        if (cell->superviewPtr() != this) insertSubviewAtIndex(cell, 0);
        visible_[ip] = cell;
    }
    layingOut_ = false;
    if (!geometryValid_) setNeedsLayout();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    // Brings visible_ up to date first, so the answer follows the current bounds and data.
    layoutIfNeeded();
    std::vector<IndexPath> result;
    for (const auto& [ip, cell] : visible_) result.push_back(ip);
    return result;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> result;
    for (const auto& [ip, cell] : visible_) result.push_back(cell);
    return result;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) {
    layoutIfNeeded();
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool) {
    // An index path outside the data clears the selection instead, for example row 5 of a section
    // with 3 items.
    if (indexPath && (indexPath->row < 0 || indexPath->row >= numberOfItemsInSection(indexPath->section))) {
        indexPath.reset();
    }
    // Only a cell in view changes its look here; an off-screen cell gets its state when
    // layoutVisible places it.
    if (selected_ && selected_ != indexPath) {
        if (auto it = visible_.find(*selected_); it != visible_.end()) it->second->setSelected(false);
    }
    selected_ = indexPath;
    if (indexPath) {
        if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true);
    }
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool) {
    if (selected_ != indexPath) return;
    selected_.reset();
    if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false);
}

std::optional<IndexPath> CollectionView::visibleItemAt(gfx::Point point) {
    auto ip = indexPathForItemAtPoint(point);
    // Only items with a cell on screen count, since a touch needs a cell to highlight.
    return ip && visible_.count(*ip) ? ip : std::nullopt;
}

void CollectionView::clearTouch() {
    if (auto ip = touch_.release()) {
        if (auto it = visible_.find(*ip); it != visible_.end()) it->second->setHighlighted(false);
    }
}

std::shared_ptr<View> CollectionView::hitTest(gfx::Point point) {
    // Recorded here, ahead of touchesBegan, so touch_ can judge the touch by whether the content
    // was moving when the finger landed.
    touch_.noteContentMoving(isDecelerating() || isScrollAnimating());
    return ScrollView::hitTest(point);
}

void CollectionView::touchesBegan(const TouchSet& touches, const Event&) {
    if (!touch_.mayBegin(touches) || !allowsSelection_) return;
    auto ip = visibleItemAt(touches.front()->locationInView(this));
    if (!ip) return;
    touch_.follow(touches.front().get(), *ip);
    visible_[*ip]->setHighlighted(true);
}

void CollectionView::touchesMoved(const TouchSet& touches, const Event&) {
    for (const auto& t : touches) {
        // Sliding off the item, or onto another one, drops the highlight and the pending
        // selection.
        if (t.get() == touch_.touch() && visibleItemAt(t->locationInView(this)) != touch_.item()) clearTouch();
    }
}

void CollectionView::touchesEnded(const TouchSet& touches, const Event&) {
    if (!touch_.isAmong(touches)) return;
    // The item is read before clearTouch(), which releases it.
    const IndexPath ip = *touch_.item();
    clearTouch();
    auto keep = weak_from_this().lock();
    auto d = collectionDelegate();
    // The old selection is deselected and reported first, so the delegate hears deselect before
    // select. Tapping the selected item again only repeats the select.
    if (selected_ && selected_ != ip) {
        const IndexPath old = *selected_;
        deselectItemAtIndexPath(old, false);
        if (d) d->collectionViewDidDeselectItemAtIndexPath(*this, old);
    }
    selectItemAtIndexPath(ip, false);
    if (d) d->collectionViewDidSelectItemAtIndexPath(*this, ip);
}

void CollectionView::touchesCancelled(const TouchSet& touches, const Event&) {
    if (touch_.isAmong(touches)) clearTouch();
}

}  // namespace ui
