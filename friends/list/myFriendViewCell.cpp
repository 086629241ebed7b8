#include "friends/list/myFriendViewCell.h"

#include "friends/FriendScreens.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"

#include <utility>

namespace zt {

myFriendViewCell::myFriendViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    addSubview(headerImageView());
    addSubview(nameLabel());
}

const std::shared_ptr<ui::ImageView>& myFriendViewCell::headerImageView() {
    if (!headerImageView_) headerImageView_ = friendscreens::roundPicture(19, 12, 49);
    return headerImageView_;
}

const std::shared_ptr<ui::Label>& myFriendViewCell::nameLabel() {
    if (!nameLabel_) {
        const auto s = friendscreens::layoutScale();
        nameLabel_ = friendscreens::rowLabel(
            gfx::Rect{headerImageView()->frame().maxX() + 12 * s.x, 26.5 * s.y, 120 * s.x, 20 * s.y}, 18,
            gfx::Color::rgb(85, 85, 85));
    }
    return nameLabel_;
}

void myFriendViewCell::updataWithModel(const FriendModel& model) {
    model_ = model;
    headerImageView()->setImageWithURL(model.friend_picurl.value_or(""), gfx::Assets::named("people"));
    nameLabel()->setText(model.displayName());
}

}  // namespace zt
