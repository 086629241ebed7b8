#pragma once
// A search result row: the user's round picture, his name over his phone (or his phone alone when
// he has no name) and, unless he is the logged-in user, the button "添加好友" (yellow), which shows
// "已发送" (grey, dimmed, inactive) once a request to him succeeded and is inactive while one is
// under way.

#include "friends/add/addFriendDelegate.h"
#include "net/FriendModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class FindFriendViewCell : public ui::TableViewCell {
public:
    static constexpr gfx::Color addColor() { return gfx::Color::rgb(252, 213, 14); }
    static constexpr gfx::Color sentColor() { return gfx::Color::rgb(78, 79, 80); }

    FindFriendViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::weak_ptr<addFriendDelegate> delegate;

    const std::shared_ptr<ui::ImageView>& headerImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& IDLabel();
    const std::shared_ptr<ui::Button>& addFriendBtn();
    const std::optional<FriendModel>& model() const { return model_; }

    // `userId`: the logged-in user; `asking`: a request to this user is under way.
    void updataWithModel(const FriendModel& model, const std::string& userId, bool asking = false);
    void addClick();

private:
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> IDLabel_;
    std::shared_ptr<ui::Button> addFriendBtn_;
    std::optional<FriendModel> model_;
};

}  // namespace zt
