#pragma once
// The banner above the home list: one picture per address, in list order, in an endless pager
// (HeaderScrollView) that slides on every 2 seconds when there are two or more pictures; a single
// picture stands still. A tap shows the current picture's index in a toast of the header's own.
//
// The header has no pager until updateDataWithList() brings addresses; a later list replaces the
// pager, and an empty one leaves the header empty.

#include "common/KQActionManager.h"
#include "projects/home/HeaderScrollView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace zt {

class HeaderView : public ui::View {
public:
    static constexpr double autoScrollInterval = 2;
    static constexpr const char* placeholderPicture = "图片加载失败-无";

    // The header's height on a screen of that height: 190 on 736, 155 on 667, 135 otherwise.
    static double headerHeightForScreenHeight(double screenHeight);
    // The pager's (and each picture's) height: 5 points less.
    static double bannerHeightForScreenHeight(double screenHeight);

    explicit HeaderView(const gfx::Rect& frame);
    ~HeaderView() override;

    // The last picture view built.
    std::shared_ptr<ui::ImageView> headerIV;
    // The pager; none before the first non-empty list.
    std::shared_ptr<HeaderScrollView> mainScorllView;
    // The picture addresses, in display order.
    std::vector<std::string> headerIVNames;

    void updateDataWithList(std::vector<std::string> list);
    // Builds the pager from headerIVNames.
    void aboutScrollViewAction();

    // A new picture view for the address at that index (placeholder until the picture comes).
    std::shared_ptr<ui::ImageView> pictureViewAtIndex(int index);

    // Holds the pager's sliding while the banner is not on screen (also a pager built later).
    void setAutoScrollHeld(bool held);

private:
    void tapped(int index);

    KQActionManager kqManager_;
    bool held_ = false;
};

}  // namespace zt
