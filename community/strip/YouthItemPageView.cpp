/*
 * Holds the grid logic both strip pages share. initView builds the collection view with the page
 * as its data source and delegate, and updateWithItemList fills the list once. The data source
 * hands each cell first to the derived page's prepareCell, then to its record. A tap moves the
 * selection flag in the records from the previous item to the tapped one and redraws the borders
 * of the visible cells.
 */
#include "community/strip/YouthItemPageView.h"

#include "community/core/YouthLayout.h"
#include "community/core/YouthMetrics.h"

namespace zt {

YouthItemPageView::YouthItemPageView(const gfx::Rect& frame) : ui::View(frame) {}

YouthItemPageView::~YouthItemPageView() = default;

void YouthItemPageView::initView() {
    const YouthMetrics m = YouthMetrics::current();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    collectionView_ = ui::View::create<ui::CollectionView>(
        gfx::Rect{0, 0, m.W, YouthLayout::stripPageHeight(m.W, m.sx, m.sy)}, layout);
    collectionView_->setBackgroundColor(gfx::Color::white());
    collectionView_->registerClassForCellWithReuseIdentifier<YouthItemCell>(YouthItemCell::reuseIdentifier);
    // sharedAs needs the page to be owned by a shared pointer already, which is why the makers
    // call initView after make_shared.
    collectionView_->setDataSource(sharedAs<YouthItemPageView>());
    collectionView_->setDelegate(sharedAs<YouthItemPageView>());
    addSubview(collectionView_);
}

void YouthItemPageView::updateWithItemList(const std::vector<std::shared_ptr<YouthItemModel>>& items) {
    // Once items are held, later lists are ignored. An empty list leaves the page ready for the
    // next one.
    if (dataList_.empty()) dataList_.insert(dataList_.end(), items.begin(), items.end());
    if (collectionView_) collectionView_->reloadData();
}

int YouthItemPageView::collectionViewNumberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(dataList_.size());
}

std::shared_ptr<ui::CollectionViewCell> YouthItemPageView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<YouthItemCell>(
        collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(YouthItemCell::reuseIdentifier, indexPath));
    // If the dequeued cell is not a YouthItemCell, the grid gets no cell.
    if (!cell) return nullptr;
    const auto& item = dataList_.at(static_cast<std::size_t>(indexPath.item()));
    prepareCell(*cell, *item);
    cell->updateWithModel(item);
    return cell;
}

void YouthItemPageView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                               const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.item());
    // Rows past the end and items the page refuses leave the selection as it was.
    if (row >= dataList_.size() || !canSelect(*dataList_[row])) return;
    // Before the first tap on this page the item at row 0 counts as the selected one.
    const auto previous = static_cast<std::size_t>(lastIndexPath_ ? lastIndexPath_->item() : 0);
    // Before the first tap, this clears row 0's flag.
    if (previous < dataList_.size()) dataList_[previous]->isSelected = false;
    lastIndexPath_ = indexPath;
    dataList_[row]->isSelected = true;
    // Every visible border is cleared before the tapped cell gets one. Cells off screen take the
    // selection from their records when prepareCell dresses them.
    for (const auto& cell : collectionView.visibleCells()) showBorder(*cell, false);
    if (auto cell = collectionView.cellForItemAtIndexPath(indexPath)) showBorder(*cell, true);
}

gfx::Size YouthItemPageView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                        ui::CollectionViewFlowLayout&,
                                                                        const ui::IndexPath&) {
    const YouthMetrics m = YouthMetrics::current();
    // Both sides come from stripItemSide, so every item is square.
    const double side = YouthLayout::stripItemSide(m.W, m.sx);
    return {side, side};
}

gfx::EdgeInsets YouthItemPageView::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                             ui::CollectionViewFlowLayout&, int) {
    const YouthMetrics m = YouthMetrics::current();
    // The grid is inset 12 design points at the top and 17 at each side, scaled by sy and sx.
    return {12 * m.sy, 17 * m.sx, 0, 17 * m.sx};
}

void YouthItemPageView::showBorder(ui::View& cell, bool selected) {
    // A width of 0 and a clear colour remove the border.
    cell.setBorderWidth(selected ? selectedBorderWidth : 0);
    cell.setBorderColor(selected ? selectedBorderColor() : gfx::Color::clear());
}

}  // namespace zt
