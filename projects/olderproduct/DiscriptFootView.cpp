/*
 * Builds the three children once, in the constructor, placing each one below the last by the
 * previous frame's maxY. Widths come from the main screen, not from the frame passed in.
 */
#include "projects/olderproduct/DiscriptFootView.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

constexpr gfx::Color kGrey = gfx::Color::rgb(170, 170, 170);

}  // namespace

DiscriptFootView::DiscriptFootView(const gfx::Rect& frame) : ui::View(frame) { creatChildView(); }

DiscriptFootView::~DiscriptFootView() = default;

void DiscriptFootView::creatChildView() {
    const double W = ui::Screen::main().size().width;
    seeMoreLabel_ = ui::View::create<ui::Label>(gfx::Rect{0, 0, W, 30});
    seeMoreLabel_->setText("查看更多");
    seeMoreLabel_->setTextAlignment(gfx::TextAlignment::center);
    seeMoreLabel_->setFont(gfx::Font::system(20));
    seeMoreLabel_->setTextColor(kGrey);
    addSubview(seeMoreLabel_);
    // The line sits 5 below the bottom of the 30-high label, at y 35.
    lineView_ = ui::View::create<ui::View>(gfx::Rect{0, seeMoreLabel_->frame().maxY() + 5, W, 1});
    lineView_->setBackgroundColor(kGrey);
    addSubview(lineView_);
    seeMoreBtn_ = ui::View::create<ui::Button>(gfx::Rect{0, 0, 50, 50});
    // Centred 30 below the line's bottom (36), at y 66, so the 50-high button spans y 41 to 91.
    seeMoreBtn_->setCenter({W / 2, lineView_->frame().maxY() + 30});
    seeMoreBtn_->setBackgroundColor(gfx::Color::rgb(255, 217, 22));
    addSubview(seeMoreBtn_);
}

}  // namespace zt
