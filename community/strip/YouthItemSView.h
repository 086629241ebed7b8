#pragma once
// The second page of the filter strip: items with smaller rounded corners, and the item that adds
// a picture, which a tap does not select.

#include "community/strip/YouthItemPageView.h"

#include <memory>

namespace zt {

class YouthItemSView : public YouthItemPageView {
public:
    static constexpr double itemCornerRadius = 5;

    static std::shared_ptr<YouthItemSView> initWithFrame(const gfx::Rect& frame);
    explicit YouthItemSView(const gfx::Rect& frame);

protected:
    void prepareCell(YouthItemCell& cell, const YouthItemModel& item) override;
    bool canSelect(const YouthItemModel& item) const override;
};

}  // namespace zt
