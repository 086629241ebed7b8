#pragma once
// A row of the friend picker: the friend's round picture, his name (or phone) and the toggle that
// marks him to be asked for support ("请求支持" off, "已发送" on). Laid out from the screen width
// without the layout scale; rows are a quarter of the width high.

#include "friends/invite/SupportDelegate.h"
#include "net/FriendModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class ZhuliFriendCell : public ui::TableViewCell {
public:
    ZhuliFriendCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::weak_ptr<SupportDelegate> delegate;

    const std::shared_ptr<ui::ImageView>& headerPhotoImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Button>& supportBtn();
    const std::optional<FriendModel>& model() const { return model_; }

    void initView();
    // Shows the record; the toggle is on exactly when the record is marked.
    void updateDataWithModel(const FriendModel& model);
    // The toggle's action: flips it, marks or unmarks the shown record and tells the delegate.
    void supportClick();

private:
    std::shared_ptr<ui::ImageView> headerPhotoImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Button> supportBtn_;
    std::optional<FriendModel> model_;
};

}  // namespace zt
