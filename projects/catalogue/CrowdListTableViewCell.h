#pragma once
// One product of the catalogue as a white card with rounded corners on the page grey: its cover
// (the first picture of picurl) 200 high, its name, and its description in grey below. W is the
// main screen's width: the card is (8, 8, W - 16, 280) in a row 300 high; the name's line is 24
// high (a 20-point font needs that much to stand whole).

#include "net/CrowdBeganListModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class CrowdListTableViewCell : public ui::TableViewCell {
public:
    static constexpr double rowHeight = 300;
    static constexpr const char* placeholderPicture = "图片加载失败-无";

    CrowdListTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Shows the product; again for the next product when the card is reused.
    void updateDataWithModel(const CrowdBeganListModel& model);
    // The product shown, none before the first.
    const std::optional<CrowdBeganListModel>& model() const { return model_; }

    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

private:
    void initView();

    std::optional<CrowdBeganListModel> model_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};

}  // namespace zt
