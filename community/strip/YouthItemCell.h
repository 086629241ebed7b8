#pragma once
// A square item of the filter strip: its picture over the whole item and, unless it is the item
// that adds a picture, a caption on a pale band along the bottom. The delete button stays hidden.

#include "community/core/YouthItemModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

namespace zt {

class YouthItemCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "YouthItemCell";
    static constexpr double itemCornerRadius = 15;
    static constexpr double captionBand = 20;  // design points, scaled by sy

    explicit YouthItemCell(const gfx::Rect& frame);
    ~YouthItemCell() override;

    // Keeps the record and shows it.
    void updateWithModel(std::shared_ptr<YouthItemModel> item);
    const std::shared_ptr<YouthItemModel>& model() const { return model_; }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }

    void layoutSubviews() override;

    // The delete button's action; the button never shows and deletes nothing.
    void deleCell(ui::Button& sender);

private:
    void initView();

    std::shared_ptr<YouthItemModel> model_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> deleteBtn_;
};

}  // namespace zt
