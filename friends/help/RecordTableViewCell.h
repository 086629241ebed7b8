#pragma once
// A row of the "我已支持" and "支持我的" lists: the list's icon (set by the owner), the name (or
// phone) over the time the guarantee was made, and the amount. Laid out from the screen width
// without the layout scale; rows are 80 points high.

#include "friends/help/HelpModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class RecordTableViewCell : public ui::TableViewCell {
public:
    RecordTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<ui::ImageView>& supportImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& timeLabel();
    const std::shared_ptr<ui::Label>& moneyLabel();
    const std::optional<HelpModel>& model() const { return model_; }

    // Shows the record; with none the row stays as it was.
    void updataWithModel(const HelpModel* model);

private:
    std::shared_ptr<ui::ImageView> supportImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> moneyLabel_;
    std::optional<HelpModel> model_;
};

}  // namespace zt
