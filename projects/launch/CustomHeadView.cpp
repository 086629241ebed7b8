/*
 * Builds the strip's background, icon and title once, back to front, so later updates change only
 * the picture and the text.
 */
#include "projects/launch/CustomHeadView.h"

#include "platform/gfx/Font.h"

namespace zt {

CustomHeadView::CustomHeadView(const gfx::Rect& frame) : ui::View(frame) {
    // The background fills the strip's bounds and is added first, so it lies behind the icon and
    // the title.
    backView_ = ui::View::create(bounds());
    backView_->setBackgroundColor(groupedBackground());
    addSubview(backView_);
    imageView_ = ui::View::create<ui::ImageView>(gfx::Rect{5, 5, 30, 20});
    imageView_->setContentMode(gfx::ContentMode::aspectFit);
    addSubview(imageView_);
    // The title runs from x 40 to the strip's right edge.
    title_ = ui::View::create<ui::Label>(gfx::Rect{40, 5, frame.width() - 40, 20});
    title_->setFont(gfx::Font::system(17));
    addSubview(title_);
}

void CustomHeadView::updataWithImageTitle(gfx::PictureRef image, const std::string& title) {
    imageView_->setPicture(std::move(image));
    title_->setText(title);
}

}  // namespace zt
