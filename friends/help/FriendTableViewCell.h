#pragma once
// A row of the "我要支持" list: the friend's round picture, the name (or phone), the amount and the
// "确认支持" image. The image takes no touches, so a touch on it is a tap on the row. Laid out
// from the screen width without the layout scale; rows are 80 points high.

#include "friends/help/HelpModel.h"
#include "friends/help/supportDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class FriendTableViewCell : public ui::TableViewCell {
public:
    FriendTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::weak_ptr<supportDelegate> delegate;

    const std::shared_ptr<ui::ImageView>& headerPhotoImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& moneyLabel();
    const std::shared_ptr<ui::Button>& supportBtn();
    const std::optional<HelpModel>& model() const { return model_; }

    // Shows the record: every text and the picture are set each time, so a reused row keeps
    // nothing of the record it showed before.
    void updataWithModel(const HelpModel& model);
    // Tells the delegate about the shown record; nothing is wired to it.
    void supportClick();

private:
    std::shared_ptr<ui::ImageView> headerPhotoImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> moneyLabel_;
    std::shared_ptr<ui::Button> supportBtn_;
    std::optional<HelpModel> model_;
};

}  // namespace zt
