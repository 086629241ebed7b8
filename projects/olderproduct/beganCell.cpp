/*
 * Lays out a review row in the constructor and sizes its text and separator later.
 * setContentString measures the text, makes the text label and the separator on its first call and
 * only reframes them after that, so a reused cell keeps one of each.
 */
#include "projects/olderproduct/beganCell.h"

#include "net/ToolOperationUi.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

constexpr gfx::Color kGrey = gfx::Color::rgb(140, 140, 140);
constexpr gfx::Color kLineColour = gfx::Color::rgb(220, 220, 220);

}  // namespace

// Positions chain off the photo: the like icon starts 14 past the photo's right edge, at x 114,
// and the name sits under the photo at y 120.
beganCell::beganCell() : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::string()) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    photoImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 20, 100, 100});
    contentView()->addSubview(photoImageView_);
    goodImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{photoImageView_->frame().maxX() + 14, 18, 25, 25});
    goodImageView_->setPicture(gfx::Assets::named("点赞图标"));
    contentView()->addSubview(goodImageView_);
    timeLabel_ = ui::View::create<ui::Label>(gfx::Rect{goodImageView_->frame().maxX() + 2, 20.5, 200, 20});
    timeLabel_->setTextColor(kGrey);
    contentView()->addSubview(timeLabel_);
    nameLabel_ = ui::View::create<ui::Label>(gfx::Rect{0, photoImageView_->frame().maxY(), 100, 20});
    nameLabel_->setTextColor(kGrey);
    nameLabel_->setTextAlignment(gfx::TextAlignment::center);
    contentView()->addSubview(nameLabel_);
}

beganCell::~beganCell() = default;

void beganCell::setContentString(std::string text) {
    contentString_ = std::move(text);
    const double W = ui::Screen::main().size().width;
    // The text starts at the icon's x, 114, so on a screen 375 wide it is 261 wide.
    const double x = goodImageView_->frame().minX();
    // An empty text is given height 0 without calling the measurer, which gives a label of zero
    // height.
    const double height =
        contentString_.empty() ? 0 : ToolOperationUi::getSizeWithStrWidthFont(contentString_, W - x, fontSize).height;
    if (!ContentLabel_) {
        ContentLabel_ = ui::View::create<ui::Label>();
        ContentLabel_->setNumberOfLines(0);
        ContentLabel_->setFont(gfx::Font::system(fontSize));
        ContentLabel_->setTextColor(kGrey);
        contentView()->addSubview(ContentLabel_);
    }
    // The label's top is 10 below the icon's bottom (43), so it sits at y 53.
    ContentLabel_->setFrame({x, goodImageView_->frame().maxY() + 10, W - x, height});
    ContentLabel_->setText(contentString_);
    // A short text leaves the line under the photo and its name.
    const double lineY = height <= 115 ? shortTextLine : ContentLabel_->frame().maxY() + 10;
    if (!lineView_) {
        lineView_ = ui::View::create<ui::View>();
        lineView_->setBackgroundColor(kLineColour);
        contentView()->addSubview(lineView_);
    }
    // For example, a text 100 high keeps the line at 160, while a text 200 high puts it at 53 +
    // 200 + 10 = 263.
    lineView_->setFrame({0, lineY, W, 1});
}

}  // namespace zt
