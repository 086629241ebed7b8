/*
 * Builds the card drawn in each row of the consignment list. It is a white rounded card inset 8
 * points in a light grey cell, holding a header picture, a round seller photo with a name beside
 * it, a hairline, and four grey text lines in two columns. Each subview comes from a getter that
 * makes it on the first call and returns the same view afterwards. Later getters read the frames
 * of the views above them, so creating one creates those first. Every size comes from the main
 * screen width at the moment of creation, not from the cell's own bounds, and a frame never
 * changes once made.
 */
#include "projects/SellingCell.h"

#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace zt {

namespace {

double screenWidth() { return ui::Screen::main().size().width; }

}  // namespace

SellingCell::SellingCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    // backView() must run first, because the loop below adds to backView_ directly. The braced
    // list is evaluated left to right, so the header exists before the photo reads its frame.
    addSubview(backView());
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{headerImageView(), photoImageView(), nameLabel(), lineView(),
                                                          projectLabel(), priceLabel(), additionalCopiesLabel(),
                                                          earningsLabel()}) {
        backView_->addSubview(view);
    }
    setBackgroundColor(gfx::Color::rgb(240, 240, 240));
}

SellingCell::~SellingCell() = default;

const std::shared_ptr<ui::View>& SellingCell::backView() {
    if (!backView_) {
        const double W = screenWidth();
        // Keeps a 298:320 proportion: at W = 320 the card is 304 x 298, and the row height of 306
        // in SellingViewController adds the 8-point top inset.
        backView_ = ui::View::create(gfx::Rect{8, 8, W - 16, W * 298 / 320});
        backView_->setBackgroundColor(gfx::Color::white());
        backView_->setCornerRadius(8);
        backView_->setClipsToBounds(true);
    }
    return backView_;
}

const std::shared_ptr<ui::ImageView>& SellingCell::headerImageView() {
    if (!headerImageView_) {
        const double W = screenWidth();
        headerImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, W - 16, W * 356 / 640});
    }
    return headerImageView_;
}

const std::shared_ptr<ui::ImageView>& SellingCell::photoImageView() {
    if (!photoImageView_) {
        // Sits 10 below the header: at W = 320 the header is 320 x 356 / 640 = 178 high, so the
        // photo spans y 188 to 218.
        photoImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{10, headerImageView()->frame().maxY() + 10, 30, 30});
        photoImageView_->setCornerRadius(15);
        photoImageView_->setClipsToBounds(true);
    }
    return photoImageView_;
}

const std::shared_ptr<ui::Label>& SellingCell::nameLabel() {
    if (!nameLabel_) {
        const auto photo = photoImageView()->frame();
        // Centred on the photo's middle: at W = 320 this gives x = 10 + 30 + 10 = 50 and y = 203 -
        // 10 = 193.
        nameLabel_ = ui::View::create<ui::Label>(gfx::Rect{photo.maxX() + 10, photo.midY() - 10, 200, 20});
        nameLabel_->setFont(gfx::Font::system(18));
    }
    return nameLabel_;
}

const std::shared_ptr<ui::View>& SellingCell::lineView() {
    if (!lineView_) {
        lineView_ = ui::View::create(
            gfx::Rect{10, photoImageView()->frame().maxY() + 10, backView()->frame().width() - 20, 0.5});
        lineView_->setBackgroundColor(gfx::Color::rgb(226, 226, 226));
    }
    return lineView_;
}

std::shared_ptr<ui::Label> SellingCell::textLabelAt(const gfx::Rect& frame) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::rgb(94, 94, 94));
    return label;
}

const std::shared_ptr<ui::Label>& SellingCell::projectLabel() {
    if (!projectLabel_) projectLabel_ = textLabelAt({10, lineView()->frame().maxY() + 10, screenWidth() / 2, 20});
    return projectLabel_;
}

const std::shared_ptr<ui::Label>& SellingCell::priceLabel() {
    if (!priceLabel_) priceLabel_ = textLabelAt({10, projectLabel()->frame().maxY() + 10, screenWidth() / 2, 20});
    return priceLabel_;
}

const std::shared_ptr<ui::Label>& SellingCell::additionalCopiesLabel() {
    if (!additionalCopiesLabel_) {
        const double W = screenWidth();
        // Right column, a third of the screen wide and flush with the card's right edge: at W =
        // 320, x = 304 - 106.7 = 197.3, level with projectLabel.
        additionalCopiesLabel_ =
            textLabelAt({backView()->frame().width() - W / 3, lineView()->frame().maxY() + 10, W / 3, 20});
    }
    return additionalCopiesLabel_;
}

const std::shared_ptr<ui::Label>& SellingCell::earningsLabel() {
    if (!earningsLabel_) {
        const double W = screenWidth();
        // Level with priceLabel, because both sit 10 below projectLabel.
        earningsLabel_ = textLabelAt({backView()->frame().width() - W / 3, projectLabel()->frame().maxY() + 10, W / 3, 20});
    }
    return earningsLabel_;
}

}  // namespace zt
