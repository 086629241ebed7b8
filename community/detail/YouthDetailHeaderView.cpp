/*
 * Builds the header's views once at construction, then fills them from the model and stacks the
 * pictures down the scroll view as full-width squares. When a picture arrives, its view's height
 * is refitted through YouthMetrics, the views below it are restacked and the delegate is told.
 * lastLayoutView derives the container's height, the panel's position and the header's own height
 * from the last picture. Both the first fill and every arrival end in lastLayoutView.
 */
#include "community/detail/YouthDetailHeaderView.h"

#include "community/core/YouthLayout.h"
#include "community/core/YouthMetrics.h"
#include "net/ToolOperationUi.h"
#include "platform/gfx/Assets.h"

namespace zt {

std::shared_ptr<YouthDetailHeaderView> YouthDetailHeaderView::initWithFrame(const gfx::Rect& frame) {
    return std::make_shared<YouthDetailHeaderView>(frame);
}

YouthDetailHeaderView::YouthDetailHeaderView(const gfx::Rect& frame) : ui::View(frame) { initView(); }

YouthDetailHeaderView::~YouthDetailHeaderView() = default;

void YouthDetailHeaderView::initView() {
    const YouthMetrics m = YouthMetrics::current();
    const double sx = m.sx, sy = m.sy, W = m.W;
    // The header starts from an empty view before its own views are added.
    removeAllSubviews();

    // Height 100 is only a start. lastLayoutView sets it to the bottom of the last picture, or to
    // 0 when there are none.
    imagelistView_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, 0, W, 100});
    imagelistView_->setDirectionalLockEnabled(true);
    imagelistView_->setShowsHorizontalScrollIndicator(false);
    imagelistView_->setShowsVerticalScrollIndicator(false);
    addSubview(imagelistView_);

    // The panel starts just under the picture container. Its height W is replaced below by the
    // bottom of the text.
    panView_ = ui::View::create(gfx::Rect{0, imagelistView_->frame().maxY(), W, W});
    addSubview(panView_);

    typeLabel_ = ui::View::create<ui::Label>(gfx::Rect{15 * sx, 17 * sy, 27 * sx, 15 * sy});
    typeLabel_->setBackgroundColor(gfx::Color::red());
    typeLabel_->setTextColor(gfx::Color::white());
    typeLabel_->setTextAlignment(gfx::TextAlignment::center);
    typeLabel_->setFont(gfx::Font::system(13));
    panView_->addSubview(typeLabel_);

    const double typeRight = typeLabel_->frame().maxX();
    // The title takes the rest of the row right of the tag. With W 375 and sx 1, typeRight is 42,
    // so the title sits at x 51 and is 324 wide.
    titleLabel_ = ui::View::create<ui::Label>(gfx::Rect{typeRight + 9 * sx, 17 * sy, W - typeRight - 9 * sx, 15 * sy});
    titleLabel_->setFont(gfx::Font::system(14));
    titleLabel_->setNumberOfLines(1);
    panView_->addSubview(titleLabel_);

    // Height 30 holds only until updateDataWithModel measures the text.
    desLabel_ = ui::View::create<ui::Label>(
        gfx::Rect{15 * sx, typeLabel_->frame().maxY() + 10 * sy, W - 2 * 15 * sx, 30});
    desLabel_->setFont(gfx::Font::system(14));
    desLabel_->setNumberOfLines(0);
    panView_->addSubview(desLabel_);

    panView_->setHeight(desLabel_->frame().maxY());
}

std::shared_ptr<ui::ImageView> YouthDetailHeaderView::picture(int i) const {
    // Out-of-range indexes give null. lastLayoutView relies on this when there are no pictures and
    // it asks for index -1.
    if (i < 0 || i >= pictureCount_) return nullptr;
    // Picture i carries tag firstPictureTag + i, so resetScrollViewFrame can turn a tag back into
    // an index.
    return std::dynamic_pointer_cast<ui::ImageView>(imagelistView_->viewWithTag(firstPictureTag + i));
}

void YouthDetailHeaderView::updateDataWithModel() {
    // Without a model the header keeps the empty layout from initView.
    if (!model) return;
    typeLabel_->setText(typeText);
    titleLabel_->setText(model->title.value_or(""));
    const std::string content = model->content.value_or("");
    desLabel_->setText(content);
    // The text is measured at size 14, matching the label's font, so the panel ends exactly under
    // it.
    desLabel_->setHeight(ToolOperationUi::getSizeWithStrWidthFont(content, desLabel_->width(), 14).height);
    panView_->setHeight(desLabel_->frame().maxY());

    const auto addresses = YouthLayout::pieces(model->imagestr);
    // The squares take the header's width. With width 375 and gap 5, picture i starts at y = i ×
    // 380.
    const double side = width();
    pictureCount_ = static_cast<int>(addresses.size());
    for (int i = 0; i < pictureCount_; ++i) {
        auto view = ui::View::create<ui::ImageView>(gfx::Rect{0, i * (side + pictureGap), side, side});
        view->setTag(firstPictureTag + i);
        view->setBackgroundColor(gfx::Color::lightGray());
        view->setContentMode(gfx::ContentMode::scaleToFill);
        imagelistView_->addSubview(view);
    }
    // The header gets its full height with square pictures before any load begins.
    lastLayoutView();

    auto placeholder = gfx::Assets::named(placeholderImage);
    // The callbacks hold the header and each picture weakly. A view released before its load ends
    // is left alone, and a failed load (null picture) keeps its square.
    std::weak_ptr<YouthDetailHeaderView> weak = sharedAs<YouthDetailHeaderView>();
    for (int i = 0; i < pictureCount_; ++i) {
        auto view = picture(i);
        std::weak_ptr<ui::ImageView> weakView = view;
        view->setImageWithURL(addresses[static_cast<std::size_t>(i)], placeholder, [weak, weakView](gfx::PictureRef arrived) {
            auto self = weak.lock();
            auto changed = weakView.lock();
            if (!self || !changed || !arrived) return;
            YouthMetrics::fitHeightToPicture(*changed, arrived);
            self->resetScrollViewFrame(*changed);
        });
    }
}

void YouthDetailHeaderView::resetScrollViewFrame(ui::ImageView& changed) {
    // The changed view's index comes from its tag. Only the views after it are moved.
    YouthMetrics::restackPicturesAfter(changed.tag() - firstPictureTag, pictureCount_, pictureGap,
                                       [this](int i) { return picture(i); });
    lastLayoutView();
    // With no delegate alive, the new height is simply not installed in the table.
    if (auto d = delegate()) d->refreshDetailHead(*this);
}

void YouthDetailHeaderView::lastLayoutView() {
    const auto last = picture(pictureCount_ - 1);
    imagelistView_->setHeight(last ? last->frame().maxY() : 0);
    panView_->setY(imagelistView_->frame().maxY());
    // The header ends 28 design points, scaled by sy, under the panel. With a panel bottom of 500
    // and sy 1, the height is 528.
    setHeight(panView_->frame().maxY() + 28 * YouthMetrics::current().sy);
}

}  // namespace zt
