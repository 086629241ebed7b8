/*
 * Builds the friend picker's row with lazy accessors: each one creates its view on the first call
 * and returns the same view afterwards, so initView, updateDataWithModel and supportClick all work
 * on one set of subviews. updateDataWithModel keeps its own copy of the shown record. supportClick
 * flips the toggle, writes the new mark into that copy's helpType and hands the copy to the weakly
 * held delegate.
 */
#include "friends/invite/ZhuliFriendCell.h"

#include "friends/FriendScreens.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace zt {

namespace {

double screenWidth() { return ui::Screen::main().size().width; }

}  // namespace

ZhuliFriendCell::ZhuliFriendCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    initView();
}

void ZhuliFriendCell::initView() {
    addSubview(headerPhotoImageView());
    addSubview(nameLabel());
    addSubview(supportBtn());
}

const std::shared_ptr<ui::ImageView>& ZhuliFriendCell::headerPhotoImageView() {
    if (!headerPhotoImageView_) {
        // The picture is 5/32 of the screen width square. On a 320-wide screen that is 50 by 50 at
        // (15, 15), and the corner radius of 5/64 of the width, 25, is half the side, so the
        // picture shows as a circle.
        const double side = screenWidth() * 5 / 32;
        headerPhotoImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{15, 15, side, side});
        headerPhotoImageView_->setPicture(gfx::Assets::named("people"));
        headerPhotoImageView_->setCornerRadius(screenWidth() * 5 / 64);
        headerPhotoImageView_->setClipsToBounds(true);
    }
    return headerPhotoImageView_;
}

const std::shared_ptr<ui::Label>& ZhuliFriendCell::nameLabel() {
    if (!nameLabel_) {
        // The name sits 15 points right of the picture and is centred on it. With the 50-point
        // picture at (15, 15), midY is 40, so the label is at x 80, y 25 and is 30 high.
        const auto picture = headerPhotoImageView()->frame();
        nameLabel_ = ui::View::create<ui::Label>(gfx::Rect{picture.maxX() + 15, picture.midY() - 15, 120, 30});
        nameLabel_->setFont(gfx::Font::system(22));
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Button>& ZhuliFriendCell::supportBtn() {
    if (!supportBtn_) {
        const auto picture = headerPhotoImageView()->frame();
        supportBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom,
                                                   gfx::Rect{screenWidth() * 4 / 5, picture.midY() - 15, 30, 30});
        supportBtn_->setBackgroundImage(gfx::Assets::named("请求支持"), ui::ControlState::normal);
        supportBtn_->setBackgroundImage(gfx::Assets::named("已发送"), ui::ControlState::selected);
        // The action captures nothing and looks up its row at tap time, so the button keeps no
        // reference to the cell.
        supportBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto row = friendscreens::enclosing<ZhuliFriendCell>(button)) row->supportClick();
        });
    }
    return supportBtn_;
}

void ZhuliFriendCell::updateDataWithModel(const FriendModel& model) {
    model_ = model;
    headerPhotoImageView()->setImageWithURL(model.friend_picurl.value_or(""), gfx::Assets::named("people"));
    nameLabel()->setText(model.displayName());
    // The toggle is on only when helpType is exactly "1"; a missing value or any other string
    // shows it off.
    supportBtn()->setSelected(model.helpType == std::optional<std::string>("1"));
}

void ZhuliFriendCell::supportClick() {
    auto& toggle = *supportBtn();
    // The toggle flips before the record check, so a row that never got a record still changes its
    // look but reports nothing.
    toggle.setSelected(!toggle.isSelected());
    if (!model_) return;
    model_->helpType = toggle.isSelected() ? "1" : "0";
    // The delegate receives the row's copy with its new helpType, not the list's own record.
    if (auto target = delegate.lock()) target->friendSupport(*model_);
}

}  // namespace zt
