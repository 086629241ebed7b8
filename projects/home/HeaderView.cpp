/*
 * Builds and rebuilds the home banner from a list of picture addresses. updateDataWithList stores
 * the list; aboutScrollViewAction then drops any old pager and makes a new one as wide as the
 * screen. The new pager's fetch callback builds a fresh image view per slot through
 * pictureViewAtIndex. The hold flag is kept on the header as well, so a pager built later starts
 * held too.
 */
#include "projects/home/HeaderView.h"

#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace zt {

double HeaderView::headerHeightForScreenHeight(double screenHeight) {
    // Heights are matched exactly: 736 gives 190 and a 185 banner, 667 gives 155 and 150, and any
    // other height, such as 568, gives 135.
    if (screenHeight == 736) return 190;
    if (screenHeight == 667) return 155;
    return 135;
}

double HeaderView::bannerHeightForScreenHeight(double screenHeight) {
    return headerHeightForScreenHeight(screenHeight) - 5;
}

HeaderView::HeaderView(const gfx::Rect& frame) : ui::View(frame) { setUserInteractionEnabled(true); }

HeaderView::~HeaderView() = default;

void HeaderView::updateDataWithList(std::vector<std::string> list) {
    headerIVNames = std::move(list);
    aboutScrollViewAction();
}

void HeaderView::aboutScrollViewAction() {
    if (mainScorllView) {
        mainScorllView->removeFromSuperview();
        mainScorllView.reset();
    }
    const int count = static_cast<int>(headerIVNames.size());
    if (count == 0) return;

    const gfx::Size screen = ui::Screen::main().size();
    // A negative duration makes make() create no timer, so a single picture never slides.
    const double duration = count >= 2 ? autoScrollInterval : -1;
    auto pager = HeaderScrollView::make({0, 0, screen.width, bannerHeightForScreenHeight(screen.height)}, duration);
    mainScorllView = pager;
    pager->pageControl()->setNumberOfPages(count);
    pager->setUserInteractionEnabled(true);
    // Set before setTotalPagesCount, whose resume is then skipped while the pager is held.
    pager->setAutoScrollHeld(held_);

    std::weak_ptr<HeaderView> weak = sharedAs<HeaderView>();
    // The weak capture stops the pager's callback from owning the header that owns the pager; once
    // the header is gone, every slot gets null.
    pager->fetchContentViewAtIndex = [weak](int index) -> std::shared_ptr<ui::View> {
        auto self = weak.lock();
        return self ? self->pictureViewAtIndex(index) : nullptr;
    };
    pager->setTotalPagesCount([count] { return count; });
    pager->TapActionBlock = fnd::weakCall(weak, &HeaderView::tapped);
    addSubview(pager);
}

std::shared_ptr<ui::ImageView> HeaderView::pictureViewAtIndex(int index) {
    // An out-of-range index gives null, which configContentViews skips.
    if (index < 0 || index >= static_cast<int>(headerIVNames.size())) return nullptr;
    const gfx::Size screen = ui::Screen::main().size();
    auto picture = ui::View::create<ui::ImageView>(
        gfx::Rect{0, 0, screen.width, bannerHeightForScreenHeight(screen.height)});
    picture->setContentMode(gfx::ContentMode::scaleToFill);
    picture->setTag(index);
    picture->setUserInteractionEnabled(true);
    picture->setImageWithURL(headerIVNames[static_cast<std::size_t>(index)], gfx::Assets::named(placeholderPicture));
    headerIV = picture;
    return picture;
}

void HeaderView::setAutoScrollHeld(bool held) {
    held_ = held;
    if (mainScorllView) mainScorllView->setAutoScrollHeld(held);
}

void HeaderView::tapped(int index) {
    // The toast shows the bare index as its detail text, with no title.
    kqManager_.showAndHideHUDWithTitleDetailTextInView(std::nullopt, std::to_string(index), sharedAs<HeaderView>());
}

}  // namespace zt
