/*
 * Builds the picture, the pale band, the caption and the hidden delete button once, and lays them
 * out over the cell's frame on every layout pass. updateWithModel keeps a record and shows it,
 * hiding the band and caption for the item that adds a picture. The delete button reaches its cell
 * only through its superview.
 */
#include "community/strip/YouthItemCell.h"

#include "community/core/YouthMetrics.h"
#include "platform/gfx/Assets.h"

namespace zt {

YouthItemCell::YouthItemCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) { initView(); }

YouthItemCell::~YouthItemCell() = default;

void YouthItemCell::initView() {
    // The item's views lie on the cell itself, not in the platform's content view.
    removeAllSubviews();
    imageView_ = ui::View::create<ui::ImageView>();
    imageView_->setContentMode(gfx::ContentMode::scaleToFill);
    imageView_->setUserInteractionEnabled(true);
    addSubview(imageView_);

    backView_ = ui::View::create();
    // White at 0.8 opacity lets the picture show through under the caption.
    backView_->setBackgroundColor(gfx::Color::white(1, 0.8));
    addSubview(backView_);

    titleLabel_ = ui::View::create<ui::Label>();
    titleLabel_->setTextColor(gfx::Color::black());
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(titleLabel_);

    deleteBtn_ = ui::View::create<ui::Button>();
    deleteBtn_->setBackgroundColor(gfx::Color::red());
    deleteBtn_->setTitle("--");
    deleteBtn_->setCornerRadius(15);
    deleteBtn_->setClipsToBounds(true);
    deleteBtn_->setHidden(true);
    // Made in the constructor, before the cell can be held weakly: the button finds its cell
    // through its superview, which it only knows weakly.
    deleteBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& sender) {
        // If the superview is not a YouthItemCell, the tap does nothing.
        if (auto cell = std::dynamic_pointer_cast<YouthItemCell>(sender.superview())) {
            cell->deleCell(static_cast<ui::Button&>(sender));
        }
    });
    addSubview(deleteBtn_);

    setClipsToBounds(true);
    setCornerRadius(itemCornerRadius);
    // Gives the views frames at once, before the first layout pass.
    layoutSubviews();
}

void YouthItemCell::layoutSubviews() {
    const double w = width(), h = height();
    // The band scales with sy: 20 design points at sy 1.2 give 24 points.
    const double band = captionBand * YouthMetrics::current().sy;
    imageView_->setFrame({0, 0, w, h});
    backView_->setFrame({0, h - band, w, band});
    titleLabel_->setFrame({0, h - band, w, band});
    // A 30-point square in the top-right corner; its radius of 15 makes it round.
    deleteBtn_->setFrame({w - 30, 0, 30, 30});
}

void YouthItemCell::deleCell(ui::Button&) {}

void YouthItemCell::updateWithModel(std::shared_ptr<YouthItemModel> item) {
    model_ = std::move(item);
    // A null record is stored, but the views keep what they showed.
    if (!model_) return;
    backView_->setHidden(model_->ifaddBtn);
    titleLabel_->setHidden(model_->ifaddBtn);
    // Without imgstr the picture is cleared.
    imageView_->setPicture(model_->imgstr ? gfx::Assets::named(*model_->imgstr) : nullptr);
    titleLabel_->setText(model_->title.value_or(""));
}

}  // namespace zt
