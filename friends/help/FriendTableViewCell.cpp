/*
 * Builds a row of the help lists from lazily made subviews laid out in one line from the screen
 * width. Each label and the button take their x from the right edge of the view before them. Each
 * takes its y from the picture's middle, so all of them centre on the picture. updataWithModel
 * keeps the record so that supportClick can hand it to the delegate.
 */
#include "friends/help/FriendTableViewCell.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace zt {

namespace {

constexpr gfx::Color textGrey = gfx::Color::rgb(94, 94, 94);

double screenWidth() { return ui::Screen::main().size().width; }

}  // namespace

FriendTableViewCell::FriendTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    addSubview(headerPhotoImageView());
    addSubview(nameLabel());
    addSubview(moneyLabel());
    addSubview(supportBtn());
}

const std::shared_ptr<ui::ImageView>& FriendTableViewCell::headerPhotoImageView() {
    if (!headerPhotoImageView_) {
        // The picture's side is 5/32 of the screen width: 50 on a 320-point screen. Its middle is
        // then at 15 + 25 = 40, the centre of the 80-point row.
        const double side = screenWidth() * 5 / 32;
        headerPhotoImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{15, 15, side, side});
        headerPhotoImageView_->setCornerRadius(side / 2);
        headerPhotoImageView_->setClipsToBounds(true);
    }
    return headerPhotoImageView_;
}

const std::shared_ptr<ui::Label>& FriendTableViewCell::nameLabel() {
    if (!nameLabel_) {
        const auto& picture = headerPhotoImageView()->frame();
        nameLabel_ = ui::View::create<ui::Label>(
            gfx::Rect{picture.maxX(), picture.midY() - 15, screenWidth() * 10 / 32, 30});
        nameLabel_->setFont(gfx::Font::system(16));
        nameLabel_->setTextColor(textGrey);
        nameLabel_->setTextAlignment(gfx::TextAlignment::center);
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& FriendTableViewCell::moneyLabel() {
    if (!moneyLabel_) {
        const auto& picture = headerPhotoImageView()->frame();
        moneyLabel_ = ui::View::create<ui::Label>(
            gfx::Rect{nameLabel()->frame().maxX(), picture.midY() - 15, screenWidth() * 10 / 32, 30});
        moneyLabel_->setFont(gfx::Font::system(16));
        moneyLabel_->setTextColor(textGrey);
        moneyLabel_->setTextAlignment(gfx::TextAlignment::center);
    }
    return moneyLabel_;
}

const std::shared_ptr<ui::Button>& FriendTableViewCell::supportBtn() {
    if (!supportBtn_) {
        const auto& picture = headerPhotoImageView()->frame();
        supportBtn_ = ui::View::create<ui::Button>(
            gfx::Rect{moneyLabel()->frame().maxX() + 10, picture.midY() - 15, 30, 30});
        const auto image = gfx::Assets::named("确认支持");
        supportBtn_->setImage(image, ui::ControlState::normal);
        // The same image is used for the normal and selected states, so selecting the button does
        // not change how it looks.
        supportBtn_->setImage(image, ui::ControlState::selected);
        supportBtn_->setUserInteractionEnabled(false);
    }
    return supportBtn_;
}

void FriendTableViewCell::updataWithModel(const HelpModel& model) {
    model_ = model;
    headerPhotoImageView()->setImageWithURL(model.pic_url.value_or(""), gfx::Assets::named("people"));
    // The texts come from HelpModel's displayName and amountText, not from raw fields.
    nameLabel()->setText(model.displayName());
    moneyLabel()->setText(model.amountText());
}

void FriendTableViewCell::supportClick() {
    auto target = delegate.lock();
    // Nothing happens when the delegate is gone or the row has not been filled yet.
    if (target && model_) target->supportClick(*model_);
}

}  // namespace zt
