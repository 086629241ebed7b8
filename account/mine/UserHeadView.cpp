/*
 * Builds the profile header lazily: each accessor creates its child on its first call and returns
 * the same stored pointer on later calls. The head picture, name and phone line are all placed
 * inside the background picture, so each of their accessors calls headbackview() first. Positions
 * chain: the name sits right of the head picture's frame and the phone line copies the name's
 * frame, so any call order gives the same layout. A tap on the head picture reaches tapHeadImage
 * through a weak reference and is passed to the delegate only while it is alive.
 */
#include "account/mine/UserHeadView.h"

#include "account/mine/MineLayout.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace zt {

UserHeadView::UserHeadView(const gfx::Rect& frame) : ui::View(frame) {}

UserHeadView::~UserHeadView() = default;

// Each accessor builds what it depends on, so this order is not required; a second call creates
// nothing because of the null checks.
void UserHeadView::initView() {
    headbackview();
    headview();
    username();
    phonelabel();
}

const std::shared_ptr<ui::ImageView>& UserHeadView::headbackview() {
    if (!headbackview_) {
        // Full screen width and the header's own height, so with the creators' frame (0, 0, W, 133
        // * sy) the background covers the whole header.
        headbackview_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, minelayout::screen().width, frame().size.height});
        headbackview_->setPicture(gfx::Assets::named(backgroundPicture));
        headbackview_->setContentMode(gfx::ContentMode::scaleToFill);
        headbackview_->setUserInteractionEnabled(true);
        addSubview(headbackview_);
    }
    return headbackview_;
}

const std::shared_ptr<ui::ImageView>& UserHeadView::headview() {
    if (!headview_) {
        const auto s = minelayout::scale();
        // Both sides use the horizontal scale so the picture stays square; half its width as
        // corner radius then makes a circle (s.x = 1: 87 × 87, radius 43.5).
        headview_ = ui::View::create<ui::ImageView>(gfx::Rect{29 * s.x, 21 * s.y, 87 * s.x, 87 * s.x});
        headview_->setPicture(gfx::Assets::named(placeholderPicture));
        headview_->setContentMode(gfx::ContentMode::aspectFill);
        headview_->setUserInteractionEnabled(true);
        headview_->setClipsToBounds(true);
        headview_->setCornerRadius(headview_->frame().size.width / 2);
        headview_->setAccessibilityLabel("头像");
        // The recognizer is given a weak pointer, so the head picture the header owns holds no
        // owning reference back to the header.
        std::weak_ptr<UserHeadView> weak = sharedAs<UserHeadView>();
        headview_->addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>(fnd::weakCall(weak, &UserHeadView::tapHeadImage)));
        headbackview()->addSubview(headview_);
    }
    return headview_;
}

const std::shared_ptr<ui::Label>& UserHeadView::username() {
    if (!username_) {
        const auto s = minelayout::scale();
        // Starts 20 * s.x right of the head picture's right edge and runs to the screen's right
        // edge (s.x = 1: 29 + 87 + 20 = 136, width W - 136).
        const double x = headview()->frame().maxX() + 20 * s.x;
        username_ = ui::View::create<ui::Label>(gfx::Rect{x, 43 * s.y, minelayout::screen().width - x, 30 * s.y});
        username_->setTextColor(gfx::Color::white());
        username_->setFont(gfx::Font::system(17));
        headbackview()->addSubview(username_);
    }
    return username_;
}

const std::shared_ptr<ui::Label>& UserHeadView::phonelabel() {
    if (!phonelabel_) {
        const auto s = minelayout::scale();
        const auto name = username()->frame();
        // Directly below the name with its x and width: y = 43 * s.y + 30 * s.y = 73 * s.y.
        phonelabel_ = ui::View::create<ui::Label>(gfx::Rect{name.origin.x, name.maxY(), name.size.width, 30 * s.y});
        phonelabel_->setTextColor(gfx::Color::white());
        phonelabel_->setFont(gfx::Font::system(17));
        headbackview()->addSubview(phonelabel_);
    }
    return phonelabel_;
}

void UserHeadView::tapHeadImage() {
    // Does nothing when no delegate was set or it has already been released.
    if (auto owner = delegate.lock()) owner->headerTap();
}

}  // namespace zt
