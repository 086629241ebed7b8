#pragma once
// A row of the friend requests: the sender's round picture, his name (or phone) and two buttons.
// A pending request ("0") offers "同意" and "忽略"; an ignored one ("5") hides "同意" and shows
// "已忽略" dimmed and inactive; any other status offers "同意" and "拒绝". While an action on the
// request is under way both buttons are inactive.

#include "friends/list/FriendAgreeDelegate.h"
#include "net/FriendModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class FriendAgreeViewCell : public ui::TableViewCell {
public:
    static constexpr gfx::Color agreeColor() { return gfx::Color::rgb(253, 212, 14); }
    static constexpr gfx::Color refuseColor() { return gfx::Color::rgb(78, 79, 80); }

    FriendAgreeViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::weak_ptr<FriendAgreeDelegate> delegate;

    const std::shared_ptr<ui::ImageView>& headerImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& IDLabel();
    const std::shared_ptr<ui::Button>& addFriendBtn();
    const std::shared_ptr<ui::Button>& disagreeBtn();
    const std::optional<FriendModel>& model() const { return model_; }

    // `acting`: an action on the request is under way.
    void updataWithModel(const FriendModel& model, bool acting = false);
    void agreeClick();
    void disagreeClick();

private:
    std::shared_ptr<ui::Button> makeButton(double x, const char* title, gfx::Color background);

    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> IDLabel_;
    std::shared_ptr<ui::Button> addFriendBtn_;
    std::shared_ptr<ui::Button> disagreeBtn_;
    std::optional<FriendModel> model_;
};

}  // namespace zt
