#pragma once
// A scrolling grid of items placed by a flow layout, fed by a data source. Cells are built by the
// factories registered under reuse identifiers and only for the items in view; items that scroll
// out hand their cells back for dequeueReusableCellWithReuseIdentifierForIndexPath. A tap on an
// item selects it when the finger lifts, unless the touch turned into a scroll or only
// stopped content that was still coasting.

#include "platform/ui/CellRecycler.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ItemTouch.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

class CollectionView;

// Held weakly by the collection.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource();
    virtual int numberOfSectionsInCollectionView(CollectionView& collectionView);  // 1
    virtual int collectionViewNumberOfItemsInSection(CollectionView& collectionView, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                                    const IndexPath& indexPath) = 0;
};

// Held weakly by the collection (as its scroll view delegate). Every operation has a default; the
// layout ones answer the flow layout's own values.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    ~CollectionViewDelegate() override;
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath);
    virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath);
    virtual gfx::Size collectionViewLayoutSizeForItemAtIndexPath(CollectionView& collectionView,
                                                                 CollectionViewFlowLayout& layout,
                                                                 const IndexPath& indexPath);
    virtual gfx::EdgeInsets collectionViewLayoutInsetForSectionAtIndex(CollectionView& collectionView,
                                                                       CollectionViewFlowLayout& layout, int section);
    virtual double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(CollectionView& collectionView,
                                                                           CollectionViewFlowLayout& layout,
                                                                           int section);
    virtual double collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(CollectionView& collectionView,
                                                                                CollectionViewFlowLayout& layout,
                                                                                int section);
};

class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>(const gfx::Rect& frame)>;

    CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    ~CollectionView() override;

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);
    // Reads the layout's values and the delegate's sizes again at the next layout.
    void invalidateLayout();

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const;
    // Hides ScrollView::setDelegate: a collection's delegate is a collection delegate.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    // Cells for an identifier are made by the factory, with the item's frame.
    void registerCellWithReuseIdentifier(const std::string& identifier, CellFactory factory);
    template <typename T>
    void registerClassForCellWithReuseIdentifier(const std::string& identifier) {
        registerCellWithReuseIdentifier(identifier, [](const gfx::Rect& frame) { return std::make_shared<T>(frame); });
    }
    // A cell that left the screen under the identifier (prepared for reuse), else a new one from the
    // registered factory. Never none: an identifier without a factory gives a plain cell (logged).
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& identifier,
                                                                                          const IndexPath& indexPath);

    // Drops the cells on screen and the selection; asks again at the next layout.
    void reloadData();
    int numberOfSections();
    int numberOfItemsInSection(int section);

    // Content coordinates.
    gfx::Rect layoutFrameForItemAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point point);

    std::vector<IndexPath> indexPathsForVisibleItems();
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    std::optional<IndexPath> indexPathForSelectedItem() const { return selected_; }
    // From code: the delegate hears nothing.
    void selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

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
    void ensureGeometry();
    void layoutVisible();
    void recycle(const std::shared_ptr<CollectionViewCell>& cell);
    void clearTouch();
    std::optional<IndexPath> visibleItemAt(gfx::Point point);

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::unordered_map<std::string, CellFactory> factories_;
    CellRecycler<CollectionViewCell> reusePool_;

    bool geometryValid_ = false;
    double geometryWidth_ = 0;
    std::vector<std::vector<gfx::Rect>> frames_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    bool layingOut_ = false;

    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    ItemTouch touch_;
};

}  // namespace ui
