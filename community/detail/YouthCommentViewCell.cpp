/*
 * Draws one comment row: avatar, name, time, wrapping text and a vertical strip of pictures, all
 * placed on the cell itself. Each layout pass rebuilds the content from model. The pictures are
 * sized with commentPictureHeights, the same function commentRowHeight sums, and then their loads
 * start. When one picture's height changes, resetScrollViewFrame restacks the pictures below it,
 * resizes the strip and tells the delegate. Pictures are found by tag, firstPictureTag plus their
 * index, and pictureCount_ bounds which indexes count.
 */
#include "community/detail/YouthCommentViewCell.h"

#include "community/core/YouthLayout.h"
#include "community/core/YouthMetrics.h"
#include "net/ToolOperationUi.h"
#include "platform/gfx/Assets.h"

namespace zt {

YouthCommentViewCell::YouthCommentViewCell(std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    setBackgroundColor(rowBackground());
    initView();
}

YouthCommentViewCell::~YouthCommentViewCell() = default;

void YouthCommentViewCell::initView() {
    const YouthMetrics m = YouthMetrics::current();
    const double sx = m.sx, sy = m.sy;
    const double w = YouthLayout::commentTextWidth(m.W, sx);
    // The row draws everything itself, on the row, in place of the platform's content view.
    removeAllSubviews();

    headImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{15 * sx, 25 * sy, 24.5 * sx, 24.5 * sy});
    // Half the width rounds the square avatar into a circle, which the clipping on the next line
    // enforces.
    headImageView_->setCornerRadius(headImageView_->width() / 2);
    headImageView_->setClipsToBounds(true);
    addSubview(headImageView_);

    titleLabel_ = ui::View::create<ui::Label>(
        gfx::Rect{headImageView_->frame().maxX() + 10 * sx, 25 * sy, 161 * sx, 11 * sy});
    titleLabel_->setFont(gfx::Font::boldSystem(12));
    addSubview(titleLabel_);

    // Right-aligned in a box 100 scaled points wide, set 15 points in from the screen's right
    // edge.
    timeLabel_ = ui::View::create<ui::Label>(gfx::Rect{m.W - 100 * sx - 15 * sx, 25 * sy, 100 * sx, 11 * sy});
    timeLabel_->setFont(gfx::Font::system(12));
    timeLabel_->setTextColor(greyText());
    timeLabel_->setTextAlignment(gfx::TextAlignment::right);
    addSubview(timeLabel_);

    // The height of 30 is only a starting value; each layout sets it to the measured text.
    desLabel_ = ui::View::create<ui::Label>(gfx::Rect{titleLabel_->x(), timeLabel_->frame().maxY() + 10 * sy, w, 30});
    desLabel_->setNumberOfLines(0);
    desLabel_->setTextColor(greyText());
    desLabel_->setFont(gfx::Font::system(12));
    addSubview(desLabel_);

    imagelistView_ = ui::View::create<ui::ScrollView>(
        gfx::Rect{desLabel_->x(), desLabel_->frame().maxY() + 10 * sy, w, 100});
    imagelistView_->setDirectionalLockEnabled(true);
    imagelistView_->setShowsHorizontalScrollIndicator(false);
    imagelistView_->setShowsVerticalScrollIndicator(false);
    addSubview(imagelistView_);
}

std::shared_ptr<ui::ImageView> YouthCommentViewCell::picture(int i) const {
    // Out of range, including −1 when there are no pictures, gives null instead of whatever view
    // happens to hold that tag.
    if (i < 0 || i >= pictureCount_) return nullptr;
    return std::dynamic_pointer_cast<ui::ImageView>(imagelistView_->viewWithTag(firstPictureTag + i));
}

// Every layout pass reloads the model, so assigning model and asking for layout is enough to
// redraw the row.
void YouthCommentViewCell::layoutSubviews() { updateDataWithModel(); }

void YouthCommentViewCell::updateDataWithModel() {
    const double sy = YouthMetrics::current().sy;
    headImageView_->setImageWithURL(model.userPic.value_or(""), gfx::Assets::named(avatarPlaceholder));
    titleLabel_->setText(model.nickName.value_or(""));
    timeLabel_->setText(model.commentTime.value_or(""));
    const std::string text = model.commentContent.value_or("");
    desLabel_->setText(text);
    // The text's height as measured at the label's fixed width, with font size 12 to match the
    // label.
    desLabel_->setHeight(ToolOperationUi::getSizeWithStrWidthFont(text, desLabel_->width(), 12).height);

    // One picture per size the comment carries, at the address in the same place (none left: the
    // placeholder), so that the row always matches the height the detail gave it.
    const double w = imagelistView_->width();
    const auto heights = YouthLayout::commentPictureHeights(model, w);
    const auto addresses = YouthLayout::pieces(model.commentPicUrl);
    // Iterates over a copy because removing a view changes subviews(); only image views are
    // removed.
    for (const auto& old : std::vector<std::shared_ptr<ui::View>>(imagelistView_->subviews())) {
        if (std::dynamic_pointer_cast<ui::ImageView>(old)) old->removeFromSuperview();
    }
    pictureCount_ = static_cast<int>(heights.size());
    if (heights.empty()) {
        imagelistView_->setHidden(true);
        setHeight(desLabel_->frame().maxY() + 25 * sy);
        return;
    }
    imagelistView_->setHidden(false);
    imagelistView_->setY(desLabel_->frame().maxY() + 10 * sy);
    // With gap g, heights 100 and 50 are placed at g and 100 + 2g, and the strip ends at 150 + 2g.
    double y = pictureGap;
    for (int i = 0; i < pictureCount_; ++i) {
        auto view = ui::View::create<ui::ImageView>(gfx::Rect{0, y, w, heights[static_cast<std::size_t>(i)]});
        view->setTag(firstPictureTag + i);
        view->setContentMode(gfx::ContentMode::scaleToFill);
        view->setBackgroundColor(gfx::Color::lightGray());
        imagelistView_->addSubview(view);
        y = view->frame().maxY() + pictureGap;
    }
    lastLayoutView();

    auto placeholder = gfx::Assets::named(placeholderImage);
    for (int i = 0; i < pictureCount_; ++i) {
        const auto piece = static_cast<std::size_t>(i);
        // picture(i) finds a view here, because each of these tags was added just above.
        picture(i)->setImageWithURL(piece < addresses.size() ? addresses[piece] : std::string(), placeholder);
    }
}

void YouthCommentViewCell::lastLayoutView() {
    const auto last = picture(pictureCount_ - 1);
    // The strip ends at the last picture's bottom edge; with no pictures its height is 0.
    imagelistView_->setHeight(last ? last->frame().maxY() : 0);
}

void YouthCommentViewCell::resetScrollViewFrame(ui::ImageView& changed) {
    // The changed view's tag gives its index; the pictures after it move, and those above it stay
    // where they are.
    YouthMetrics::restackPicturesAfter(changed.tag() - firstPictureTag, pictureCount_, pictureGap,
                                       [this](int i) { return picture(i); });
    lastLayoutView();
    // The delegate is told last, after the strip already has its new height.
    if (auto d = delegate()) d->refreshCommentCellCell(indexPath, *this);
}

}  // namespace zt
