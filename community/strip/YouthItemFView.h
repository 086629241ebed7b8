#pragma once
// The first page of the filter strip: its items show the red border of the selected one whenever
// the grid hands them out.

#include "community/strip/YouthItemPageView.h"

#include <memory>

namespace zt {

class YouthItemFView : public YouthItemPageView {
public:
    static std::shared_ptr<YouthItemFView> initWithFrame(const gfx::Rect& frame);
    explicit YouthItemFView(const gfx::Rect& frame);

protected:
    void prepareCell(YouthItemCell& cell, const YouthItemModel& item) override;
    bool canSelect(const YouthItemModel& item) const override;
};

}  // namespace zt
