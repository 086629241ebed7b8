/*
 * Builds the header's background picture, round head picture and login button on first read; each
 * accessor adds its view to its parent as it makes it. buildChildren has to run once the header is
 * held by a shared_ptr, because the button's action refers to the header through a weak pointer
 * from sharedAs. Taps go to loginClick, which passes them to the tab only while the tab is still
 * alive.
 */
#include "account/mine/MyHeaderView.h"

#include "account/MyViewController.h"
#include "account/mine/MineLayout.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"

namespace zt {

MyHeaderView::MyHeaderView(const gfx::Rect& frame) : ZQView(frame) {}

MyHeaderView::~MyHeaderView() = default;

void MyHeaderView::buildChildren() {
    // The background comes first because the other two are added onto it.
    backImageView();
    headerImageView();
    loginOrEnd();
}

const std::shared_ptr<ui::ImageView>& MyHeaderView::backImageView() {
    if (!backImageView_) {
        backImageView_ = ui::View::create<ui::ImageView>(
            gfx::Rect{0, 0, minelayout::screen().width, 86 * minelayout::scale().y});
        // Without user interaction enabled, touches would not reach the button inside the picture.
        backImageView_->setPicture(gfx::Assets::named(backgroundPicture));
        backImageView_->setContentMode(gfx::ContentMode::scaleToFill);
        // The button inside it takes touches.
        backImageView_->setUserInteractionEnabled(true);
        addSubview(backImageView_);
    }
    return backImageView_;
}

const std::shared_ptr<ui::ImageView>& MyHeaderView::headerImageView() {
    if (!headerImageView_) {
        const auto s = minelayout::scale();
        headerImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{17 * s.x, 17 * s.y, 52 * s.x, 52 * s.y});
        headerImageView_->setPicture(gfx::Assets::named(headPicture));
        headerImageView_->setContentMode(gfx::ContentMode::aspectFill);
        headerImageView_->setUserInteractionEnabled(true);
        headerImageView_->setClipsToBounds(true);
        // A radius of half the width makes the square a circle: 26 for 52 points.
        headerImageView_->setCornerRadius(headerImageView_->frame().size.width / 2);
        backImageView()->addSubview(headerImageView_);
    }
    return headerImageView_;
}

const std::shared_ptr<ui::Button>& MyHeaderView::loginOrEnd() {
    if (!loginOrEnd_) {
        const auto s = minelayout::scale();
        const auto head = headerImageView()->frame();
        const double x = head.maxX() + 5 * s.x;
        // At sx = 1 the button starts at 17 + 52 + 5 = 74 and runs to the header's right edge.
        loginOrEnd_ = ui::View::create<ui::Button>(gfx::Rect{x, 30.5 * s.y, frame().size.width - x, 25 * s.y});
        loginOrEnd_->setTitle(loginTitle, ui::ControlState::normal);
        loginOrEnd_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
        loginOrEnd_->setTitleColor(gfx::Color::white(), ui::ControlState::normal);
        std::weak_ptr<MyHeaderView> weak = sharedAs<MyHeaderView>();
        // The action reaches the header only through a weak pointer, never a strong one.
        loginOrEnd_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &MyHeaderView::loginClick));
        backImageView()->addSubview(loginOrEnd_);
    }
    return loginOrEnd_;
}

void MyHeaderView::loginClick() {
    // The tab is held weakly; if it is gone, the tap does nothing.
    if (auto tab = myViewCtr.lock()) tab->loginClick();
}

}  // namespace zt
