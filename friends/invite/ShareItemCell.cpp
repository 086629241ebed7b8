#include "friends/invite/ShareItemCell.h"

#include "friends/FriendScreens.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

namespace zt {

ShareItemCell::ShareItemCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame), width_(frame.width()) {
    creatChildView();
}

double ShareItemCell::titleFontSize() { return ui::Screen::main().size().width == 320 ? 16 : 17; }

const std::shared_ptr<ui::ImageView>& ShareItemCell::shareIV() {
    if (!shareIV_) {
        shareIV_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 5, width_ - 10, width_ - 10});
        shareIV_->setContentMode(gfx::ContentMode::aspectFit);
    }
    return shareIV_;
}

const std::shared_ptr<ui::Label>& ShareItemCell::shareLabel() {
    if (!shareLabel_) {
        // The title's line is centred where a 10-point band under the icon would be, but tall enough
        // for the font: a label here cuts what does not fit its bounds.
        const double band = 10 * friendscreens::layoutScale().y;
        const double height = titleFontSize() + 6;
        const double top = shareIV()->frame().maxY() + 10 + band / 2 - height / 2;
        shareLabel_ = ui::View::create<ui::Label>(gfx::Rect{0, top, width_, height});
        shareLabel_->setTextAlignment(gfx::TextAlignment::center);
    }
    shareLabel_->setFont(gfx::Font::system(titleFontSize()));
    return shareLabel_;
}

void ShareItemCell::creatChildView() {
    const auto children = subviews();  // a copy: removing changes the list
    for (const auto& child : children) child->removeFromSuperview();
    addSubview(shareIV());
    addSubview(shareLabel());
}

void ShareItemCell::updateWithModel(const ShareModel& model) {
    model_ = model;
    shareIV()->setPicture(gfx::Assets::named(model.shareIV));
    shareLabel()->setText(model.shareTitle);
}

}  // namespace zt
