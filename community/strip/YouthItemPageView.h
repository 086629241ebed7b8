#pragma once
// One page of the filter strip: a grid of square items, two lines of three, in which the user
// selects one item (a red border). What the two pages do alike; YouthItemFView and YouthItemSView
// add what differs. A page takes the first non-empty list it is given and keeps it, so the items
// and their selection survive later lists. The selection is reported to no one.

#include "community/core/YouthItemModel.h"
#include "community/strip/YouthItemCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace zt {

class YouthItemPageView : public ui::View,
                          public ui::CollectionViewDataSource,
                          public ui::CollectionViewDelegate {
public:
    static constexpr gfx::Color selectedBorderColor() { return gfx::Color::red(); }
    static constexpr double selectedBorderWidth = 1;

    explicit YouthItemPageView(const gfx::Rect& frame);
    ~YouthItemPageView() override;

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::vector<std::shared_ptr<YouthItemModel>>& dataList() const { return dataList_; }
    // The item selected last on this page; none before the first selection.
    const std::optional<ui::IndexPath>& lastIndexPath() const { return lastIndexPath_; }

    // Takes the items while the page holds none; reloads the grid either way.
    void updateWithItemList(const std::vector<std::shared_ptr<YouthItemModel>>& items);

    int collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                                const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                         ui::CollectionViewFlowLayout& layout,
                                                         const ui::IndexPath& indexPath) override;
    gfx::EdgeInsets collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& collectionView,
                                                               ui::CollectionViewFlowLayout& layout,
                                                               int section) override;

protected:
    // Builds the grid; the derived page's maker calls it once the page is held by a shared pointer.
    void initView();
    // How the page dresses a cell before it shows the item.
    virtual void prepareCell(YouthItemCell& cell, const YouthItemModel& item) = 0;
    virtual bool canSelect(const YouthItemModel& item) const = 0;
    static void showBorder(ui::View& cell, bool selected);

private:
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::vector<std::shared_ptr<YouthItemModel>> dataList_;
    std::optional<ui::IndexPath> lastIndexPath_;
};

}  // namespace zt
