/*
 * Declares the consignment card as a table cell whose nine subviews are reached only through
 * getters. Each getter builds its view on the first call and keeps it in the matching field, so a
 * field stays empty until its getter has run.
 */
#pragma once
// One card of the consignment list: picture, seller, project, price, shares on offer and yield.

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace zt {

class SellingCell : public ui::TableViewCell {
public:
    // Both arguments have defaults, so a cell can be made with no arguments.
    explicit SellingCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::defaultStyle,
                         std::optional<std::string> reuseIdentifier = std::nullopt);
    ~SellingCell() override;

    const std::shared_ptr<ui::View>& backView();
    const std::shared_ptr<ui::ImageView>& headerImageView();
    const std::shared_ptr<ui::ImageView>& photoImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::View>& lineView();
    const std::shared_ptr<ui::Label>& projectLabel();
    const std::shared_ptr<ui::Label>& priceLabel();
    const std::shared_ptr<ui::Label>& additionalCopiesLabel();
    const std::shared_ptr<ui::Label>& earningsLabel();

private:
    // Makes a new 15-point grey label at the given frame; it stores nothing, so callers keep the
    // result.
    std::shared_ptr<ui::Label> textLabelAt(const gfx::Rect& frame);

    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::ImageView> photoImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Label> projectLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> additionalCopiesLabel_;
    std::shared_ptr<ui::Label> earningsLabel_;
};

}  // namespace zt
