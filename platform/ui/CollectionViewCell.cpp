/*
 * Builds a cell whose content view fills its bounds, with the two optional background views placed
 * beneath it. setHighlighted and setSelected only record the flag and call updateLook. updateLook
 * shows the selected background while either flag is set and removes it otherwise. layoutSubviews
 * keeps both backgrounds sized to the bounds.
 */
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell() : CollectionViewCell(gfx::Rect{0, 0, 50, 50}) {}

CollectionViewCell::CollectionViewCell(const gfx::Rect& frame) : View(frame) {
    // The content view is sized to the bounds and has a flexible-size mask, so it follows the cell
    // when the cell's frame changes.
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(AutoresizingMask::flexibleSize);
    addSubview(contentView_);
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    // The old view is detached only while it is still this cell's subview, so a view the caller
    // moved elsewhere is left where it is.
    if (backgroundView_ && backgroundView_->superviewPtr() == this) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 keeps it behind the content view and behind the selected background, which goes
        // directly below the content view.
        insertSubviewAtIndex(backgroundView_, 0);
    }
    updateLook();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_ && selectedBackgroundView_->superviewPtr() == this) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_ = std::move(view);
    updateLook();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateLook();
}

void CollectionViewCell::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    updateLook();
}

void CollectionViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
}

void CollectionViewCell::updateLook() {
    // Without a selected background, highlight and selection change nothing visible here.
    if (!selectedBackgroundView_) return;
    if (highlighted_ || selected_) {
        selectedBackgroundView_->setFrame(bounds());
        if (selectedBackgroundView_->superviewPtr() != this) insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    } else if (selectedBackgroundView_->superviewPtr() == this) {
        selectedBackgroundView_->removeFromSuperview();
    }
}

void CollectionViewCell::layoutSubviews() {
    View::layoutSubviews();
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
}

}  // namespace ui
