/*
 * Builds the catalogue list's card in the constructor and refills it from a CrowdBeganListModel.
 * The card is white, set 8 points in from the cell's edges and 280 high. It holds a 200-high cover
 * picture, a one-line title and a grey description of any number of lines.
 */
#include "projects/catalogue/CrowdListTableViewCell.h"

#include "platform/foundation/Text.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

namespace zt {

CrowdListTableViewCell::CrowdListTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    initView();
}

void CrowdListTableViewCell::initView() {
    const double W = ui::Screen::main().size().width;
    setBackgroundColor(gfx::Color::rgb(240, 238, 243));
    backView_ = ui::View::create(gfx::Rect{8, 8, W - 16, 280});
    backView_->setBackgroundColor(gfx::Color::white());
    backView_->setClipsToBounds(true);
    backView_->setCornerRadius(10);
    addSubview(backView_);
    // Children are laid out by the card's width, W - 16, not the screen's.
    const double B = backView_->frame().width();

    headImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, B, 200});
    headImageView_->setContentMode(gfx::ContentMode::scaleToFill);
    backView_->addSubview(headImageView_);

    titleLabel_ = ui::View::create<ui::Label>(gfx::Rect{8, 203, B - 16, 24});
    titleLabel_->setFont(gfx::Font::system(20));
    backView_->addSubview(titleLabel_);

    // Runs from 230 to 230 + 50 = 280, down to the card's bottom edge.
    contentLabel_ = ui::View::create<ui::Label>(gfx::Rect{8, 230, B - 16, 50});
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setFont(gfx::Font::system(16));
    contentLabel_->setTextColor(gfx::Color::rgb(140, 140, 140));
    backView_->addSubview(contentLabel_);
}

void CrowdListTableViewCell::updateDataWithModel(const CrowdBeganListModel& model) {
    // Keeps a copy of the row the cell last showed.
    model_ = model;
    // The first entry of the ';'-separated picurl list is the cover. With no picurl, an empty URL
    // is passed along with the placeholder.
    const std::string cover = model.picurl ? fnd::Text::split(*model.picurl, ";").front() : std::string();
    headImageView_->setImageWithURL(cover, gfx::Assets::named(placeholderPicture));
    titleLabel_->setText(model.name.value_or(""));
    contentLabel_->setText(model.skudesc.value_or(""));
}

}  // namespace zt
