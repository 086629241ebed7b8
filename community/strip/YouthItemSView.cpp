#include "community/strip/YouthItemSView.h"

namespace zt {

std::shared_ptr<YouthItemSView> YouthItemSView::initWithFrame(const gfx::Rect& frame) {
    auto page = std::make_shared<YouthItemSView>(frame);
    page->initView();
    return page;
}

YouthItemSView::YouthItemSView(const gfx::Rect& frame) : YouthItemPageView(frame) {}

void YouthItemSView::prepareCell(YouthItemCell& cell, const YouthItemModel& item) {
    cell.setCornerRadius(itemCornerRadius);
    // The border follows the record here too, so that a reload keeps the selection visible and a
    // reused cell never shows the border of the item it showed before.
    showBorder(cell, item.isSelected);
}

bool YouthItemSView::canSelect(const YouthItemModel& item) const { return !item.ifaddBtn; }

}  // namespace zt
