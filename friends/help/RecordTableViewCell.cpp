/*
 * Builds the row of a guarantee record. The constructor adds the four subviews through their lazy
 * getters, and each getter creates its view on first use. Each view is placed relative to one
 * built before it: the name to the right of the icon, the time under the name, and the amount to
 * the right of the name. updataWithModel keeps a copy of the record and fills the three labels;
 * the icon's picture is left to the owner.
 */
#include "friends/help/RecordTableViewCell.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace zt {

namespace {

// The one grey that all three labels use.
constexpr gfx::Color textGrey = gfx::Color::rgb(94, 94, 94);

// This is read on each call, so each view takes the width at the moment it is built.
double screenWidth() { return ui::Screen::main().size().width; }

}  // namespace

RecordTableViewCell::RecordTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    addSubview(supportImageView());
    addSubview(nameLabel());
    addSubview(timeLabel());
    addSubview(moneyLabel());
}

const std::shared_ptr<ui::ImageView>& RecordTableViewCell::supportImageView() {
    // The icon is 15 in, 25 down and 30 square, so its right edge is at 45 and both left labels
    // start at 55.
    if (!supportImageView_) supportImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{15, 25, 30, 30});
    return supportImageView_;
}

const std::shared_ptr<ui::Label>& RecordTableViewCell::nameLabel() {
    if (!nameLabel_) {
        // On a 375-point-wide screen the name runs from x 55 to 242.5, which is half the width
        // past its start, and the amount begins 5 points after that.
        nameLabel_ = ui::View::create<ui::Label>(
            gfx::Rect{supportImageView()->frame().maxX() + 10, 10, screenWidth() / 2, 30});
        nameLabel_->setFont(gfx::Font::system(16));
        nameLabel_->setTextColor(textGrey);
        nameLabel_->setTextAlignment(gfx::TextAlignment::left);
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& RecordTableViewCell::timeLabel() {
    if (!timeLabel_) {
        // Asking for nameLabel() first builds the name even when the time is requested first; the
        // time then sits right under it, at y 40 (10 + 30).
        const auto& name = nameLabel()->frame();
        timeLabel_ = ui::View::create<ui::Label>(
            gfx::Rect{supportImageView()->frame().maxX() + 10, name.maxY(), screenWidth() / 2, 30});
        // The narrowest phones take a smaller time so that a full date fits.
        timeLabel_->setFont(gfx::Font::system(screenWidth() == 320 ? 14 : 16));
        timeLabel_->setTextColor(textGrey);
        timeLabel_->setTextAlignment(gfx::TextAlignment::left);
        // Zero lines lets the time wrap over as many lines as its text needs.
        timeLabel_->setNumberOfLines(0);
    }
    return timeLabel_;
}

const std::shared_ptr<ui::Label>& RecordTableViewCell::moneyLabel() {
    if (!moneyLabel_) {
        // At 375 points wide this puts the amount at x 247.5 with a width of 117.2, which is 10/32
        // of the screen.
        moneyLabel_ =
            ui::View::create<ui::Label>(gfx::Rect{nameLabel()->frame().maxX() + 5, 25, screenWidth() * 10 / 32, 30});
        moneyLabel_->setFont(gfx::Font::system(20));
        moneyLabel_->setTextColor(textGrey);
        moneyLabel_->setTextAlignment(gfx::TextAlignment::center);
    }
    return moneyLabel_;
}

void RecordTableViewCell::updataWithModel(const HelpModel* model) {
    // A null record leaves both the shown text and the kept model as they were.
    if (!model) return;
    // The copy backs model(), so the owner can read back which record the row shows.
    model_ = *model;
    // A record without a date clears the time instead of keeping the previous record's text.
    timeLabel()->setText(model->createDate.value_or(""));
    nameLabel()->setText(model->displayName());
    moneyLabel()->setText(model->amountText());
}

}  // namespace zt
