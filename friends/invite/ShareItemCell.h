#pragma once
// A cell of the invitation page's grid: the target's icon, fitted into a square w - 10 wide at
// the top, and its title centred under it (w is the cell's width when it is made). The title's
// font is the system font of 16 on a screen 320 points wide and 17 on any other.

#include "friends/invite/ShareModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>

namespace zt {

class ShareItemCell : public ui::CollectionViewCell {
public:
    explicit ShareItemCell(const gfx::Rect& frame);

    const std::shared_ptr<ui::ImageView>& shareIV();
    const std::shared_ptr<ui::Label>& shareLabel();
    const std::optional<ShareModel>& model() const { return model_; }

    // Builds the icon and the title in place of whatever the cell held.
    void creatChildView();
    void updateWithModel(const ShareModel& model);

    static double titleFontSize();

private:
    double width_;
    std::shared_ptr<ui::ImageView> shareIV_;
    std::shared_ptr<ui::Label> shareLabel_;
    std::optional<ShareModel> model_;
};

}  // namespace zt
