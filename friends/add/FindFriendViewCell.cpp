/*
 * Builds a search result row from lazily made subviews and fills it from a FriendModel each time
 * the row is reused. updataWithModel keeps a copy of the record. A tap on the button, routed
 * through addClick, therefore hands the delegate the record the row shows now. The button's title,
 * colour and state come only from the record's type, whether the record is the logged-in user, and
 * the asking flag.
 */
#include "friends/add/FindFriendViewCell.h"

#include "friends/FriendScreens.h"
#include "friends/add/FriendSearch.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace zt {

FindFriendViewCell::FindFriendViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    addSubview(headerImageView());
    addSubview(nameLabel());
    addSubview(IDLabel());
    addSubview(addFriendBtn());
}

const std::shared_ptr<ui::ImageView>& FindFriendViewCell::headerImageView() {
    if (!headerImageView_) headerImageView_ = friendscreens::roundPicture(19, 10, 50);
    return headerImageView_;
}

const std::shared_ptr<ui::Label>& FindFriendViewCell::nameLabel() {
    if (!nameLabel_) {
        const auto s = friendscreens::layoutScale();
        nameLabel_ = friendscreens::rowLabel(
            gfx::Rect{headerImageView()->frame().maxX() + 11 * s.x, 18 * s.y, 120 * s.x, 20 * s.y}, 16,
            gfx::Color::rgb(84, 84, 84));
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& FindFriendViewCell::IDLabel() {
    if (!IDLabel_) IDLabel_ = friendscreens::phoneLabelUnder(*nameLabel());
    return IDLabel_;
}

const std::shared_ptr<ui::Button>& FindFriendViewCell::addFriendBtn() {
    if (!addFriendBtn_) {
        const auto s = friendscreens::layoutScale();
        const double W = ui::Screen::main().size().width;
        // The button sits 20 design points from the right edge: it starts at W − 86 and is 66
        // wide. Its 13-point radius is half its 26-point height, which makes it a pill.
        addFriendBtn_ = ui::View::create<ui::Button>(gfx::Rect{W - 86 * s.x, 21.5 * s.y, 66 * s.x, 26 * s.y});
        for (auto state : {ui::ControlState::normal, ui::ControlState::highlighted}) {
            addFriendBtn_->setTitle(std::string("添加好友"), state);
            addFriendBtn_->setTitleColor(gfx::Color::white(), state);
        }
        addFriendBtn_->titleLabel()->setFont(gfx::Font::system(16));
        addFriendBtn_->setBackgroundColor(addColor());
        addFriendBtn_->setCornerRadius(13 * s.y);
        addFriendBtn_->setClipsToBounds(true);
        // The action captures nothing. It reaches the row by walking up from the button, so the
        // button keeps no reference to its cell.
        addFriendBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto cell = friendscreens::enclosing<FindFriendViewCell>(button)) cell->addClick();
        });
    }
    return addFriendBtn_;
}

void FindFriendViewCell::updataWithModel(const FriendModel& model, const std::string& userId, bool asking) {
    model_ = model;
    // Every field is set on each call, so a reused row keeps nothing of the record it showed
    // before.
    headerImageView()->setImageWithURL(model.friend_picurl.value_or(""), gfx::Assets::named("people"));
    // When the name is missing or empty, the phone moves up into the name label and the lower
    // label is cleared.
    if (model.friend_username && !model.friend_username->empty()) {
        nameLabel()->setText(*model.friend_username);
        IDLabel()->setText(model.friend_phone.value_or(""));
    } else {
        nameLabel()->setText(model.friend_phone.value_or(""));
        IDLabel()->setText("");
    }
    // The user's own row hides the button and returns early. Its title and enabled state stay as
    // last set, but they are not visible.
    if (FriendSearch::isSelf(model, userId)) {
        addFriendBtn()->setHidden(true);
        return;
    }
    addFriendBtn()->setHidden(false);
    // The type compared here is the one FriendSearch::rebuild writes, "1" for a user whose request
    // succeeded.
    const bool asked = model.type == FriendSearch::askedType;
    addFriendBtn()->setTitle(std::string(asked ? "已发送" : "添加好友"), ui::ControlState::normal);
    // The button is inactive while a request is under way, so a second tap cannot send a second
    // request. During that time it still reads "添加好友".
    addFriendBtn()->setEnabled(!asked && !asking);
    addFriendBtn()->setAlpha(asked ? 0.6 : 1.0);
    addFriendBtn()->setBackgroundColor(asked ? sentColor() : addColor());
}

void FindFriendViewCell::addClick() {
    auto target = delegate.lock();
    // Nothing happens when the delegate is gone or the row has never been filled.
    if (target && model_) target->addFriendWithMode(*model_);
}

}  // namespace zt
