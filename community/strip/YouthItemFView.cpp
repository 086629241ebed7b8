/*
 * Makes the first page and runs initView once the page is held by a shared pointer. Each cell's
 * border follows its record's selection, and every item can be selected.
 */
#include "community/strip/YouthItemFView.h"

namespace zt {

std::shared_ptr<YouthItemFView> YouthItemFView::initWithFrame(const gfx::Rect& frame) {
    auto page = std::make_shared<YouthItemFView>(frame);
    page->initView();
    return page;
}

YouthItemFView::YouthItemFView(const gfx::Rect& frame) : YouthItemPageView(frame) {}

void YouthItemFView::prepareCell(YouthItemCell& cell, const YouthItemModel& item) { showBorder(cell, item.isSelected); }

bool YouthItemFView::canSelect(const YouthItemModel&) const { return true; }

}  // namespace zt
