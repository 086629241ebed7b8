/*
 * Shows one picture across the cell: the image view is made on first use, held here only weakly
 * and owned by the content view, and layoutSubviews stretches it to the cell's bounds after every
 * resize.
 */
#include "projects/olderhome/HomeHeaderViewCell.h"

#include "platform/ui/ImageView.h"

namespace zt {

HomeHeaderViewCell::~HomeHeaderViewCell() = default;

std::shared_ptr<ui::ImageView> HomeHeaderViewCell::imageView() {
    if (auto shown = imageView_.lock()) return shown;
    auto made = ui::View::create<ui::ImageView>(gfx::Rect{});
    contentView()->addSubview(made);
    imageView_ = made;
    return made;
}

void HomeHeaderViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    imageView()->setFrame(bounds());
}

void HomeHeaderViewCell::setImage(gfx::PictureRef picture) {
    image_ = std::move(picture);
    imageView()->setPicture(image_);
}

}  // namespace zt
