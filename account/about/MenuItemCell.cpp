/*
 * Builds a share-grid cell in code: the constructor sizes the icon and title from the cell's
 * width, and showDataOnViewWithModel fills them from a menu item.
 */
#include "account/about/MenuItemCell.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

namespace zt {

MenuItemCell::MenuItemCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    // The file's layout: the icon centred in the upper part, the title under it.
    const double w = frame.width();
    // The icon is 45% of the cell's width, capped at 44. A 90-wide cell gets a 40.5 icon; a
    // 100-wide cell gets 44, and its title then starts at y 18 + 44 + 8 = 70.
    const double icon = std::min(44.0, w * 0.45);
    imgView_icon = ui::View::create<ui::ImageView>(gfx::Rect{(w - icon) / 2, w * 0.18, icon, icon});
    lab_title = ui::View::create<ui::Label>(gfx::Rect{0, w * 0.18 + icon + 8, w, 20});
    lab_title->setFont(gfx::Font::system(14));
    lab_title->setTextAlignment(gfx::TextAlignment::center);
    lab_title->setTextColor(gfx::Color::rgb(102, 102, 102));
    contentView()->addSubview(imgView_icon);
    contentView()->addSubview(lab_title);
}

void MenuItemCell::showDataOnViewWithModel(const UnitMenuItem& item) {
    lab_title->setText(item.umi_title);
    imgView_icon->setPicture(gfx::Assets::named(item.umi_img_bg));
    imgView_icon->setContentMode(gfx::ContentMode::aspectFit);
    // This is checked on every fill, so a reused cell also gets the fixed frames and the smaller
    // font.
    if (ui::Screen::main().size().width == 320) {
        lab_title->setFrame({0, 48, 90, 20});
        lab_title->setFont(gfx::Font::system(12));
        imgView_icon->setFrame({0, 0, 40, 40});
    }
}

}  // namespace zt
