#pragma once
// A cell of the about page's share grid (the layout of "MenuItemCell", built in code): the icon above and the
// title under it. On a screen 320 points wide the title sits at (0, 48, 90, 20) in the system font
// of 12 and the icon at (0, 0, 40, 40); on wider screens the file's layout stands.

#include "account/about/UnitMenuItem.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

namespace zt {

class MenuItemCell : public ui::CollectionViewCell {
public:
    static constexpr const char* file = "MenuItemCell";

    explicit MenuItemCell(const gfx::Rect& frame);

    std::shared_ptr<ui::Label> lab_title;
    std::shared_ptr<ui::ImageView> imgView_icon;

    void showDataOnViewWithModel(const UnitMenuItem& item);
};

}  // namespace zt
