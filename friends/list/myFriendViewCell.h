#pragma once
// A row of the friends list: the friend's round picture ("people" until it arrives) and his name,
// or his phone when he has no name. Laid out in design coordinates times the layout scale.

#include "net/FriendModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class myFriendViewCell : public ui::TableViewCell {
public:
    myFriendViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<ui::ImageView>& headerImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::optional<FriendModel>& model() const { return model_; }

    void updataWithModel(const FriendModel& model);

private:
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::optional<FriendModel> model_;
};

}  // namespace zt
