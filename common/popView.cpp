/*
 * A pop-up menu view. The constructor builds a cover button and, above it, an image view for the
 * frame picture; content is only attached in showInRect. showInRect fills the key window, places
 * the container at the rect, insets the content inside it, then notifies the delegate. A cover tap
 * or dismiss notifies the delegate and removes the menu. Only weak references to the cover and
 * container are kept, because the view hierarchy owns them.
 */
#include "common/popView.h"

#include "common/ImageZB.h"
#include "common/ViewFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace zt {

popView::popView(const gfx::Rect& frame) : ui::View(frame) {
    // The cover lies below the frame, so that only taps outside the frame reach it.
    auto cover = std::make_shared<ui::Button>(ui::ButtonType::custom);
    cover->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& sender) {
        // The cover finds its menu through its superview, so it holds no reference to the menu
        // itself.
        if (auto menu = std::dynamic_pointer_cast<popView>(sender.superview())) menu->coverClick();
    });
    addSubview(cover);
    cover_ = cover;

    auto container = std::make_shared<ui::ImageView>();
    // Enabled so that taps inside the frame reach the content instead of falling through to the
    // cover.
    container->setUserInteractionEnabled(true);
    container->setPicture(ImageZB::resizedImageWithName("popover_background"));
    addSubview(container);
    container_ = container;
}

// The delegated constructor builds the cover and container with an empty frame. The content is
// only stored here; it is added to the container in showInRect.
popView::popView(std::shared_ptr<ui::View> contentView) : popView(gfx::Rect{}) {
    contentView_ = std::move(contentView);
}

popView::popView(const std::shared_ptr<ui::ViewController>& contentVc)
    : popView(contentVc ? contentVc->view() : std::shared_ptr<ui::View>{}) {}

popView::~popView() = default;

std::shared_ptr<popView> popView::popMenuWithContentView(std::shared_ptr<ui::View> contentView) {
    return std::make_shared<popView>(std::move(contentView));
}

std::shared_ptr<popView> popView::popMenuWithContentVc(const std::shared_ptr<ui::ViewController>& contentVc) {
    return std::make_shared<popView>(contentVc);
}

void popView::setDimBackground(bool dim) {
    dimBackground_ = dim;
    // The setting is kept even when the cover no longer exists.
    auto cover = cover_.lock();
    if (!cover) return;
    if (dim) {
        cover->setBackgroundColor(gfx::Color::black());
        cover->setAlpha(0.3);
    } else {
        cover->setBackgroundColor(gfx::Color::clear());
        cover->setAlpha(1.0);
    }
}

void popView::setArrowPosition(std::int32_t position) {
    arrowPosition_ = position;
    auto container = container_.lock();
    if (!container) return;
    switch (position) {
        case 0:
            container->setPicture(ImageZB::resizedImageWithName("bankList"));
            break;
        case 1:
        case 2:
            container->setPicture(ImageZB::resizedImageWithName("listImage"));
            break;
        default:
            // Any other value keeps the current frame picture, but it is still stored as
            // arrowPosition.
            break;
    }
}

void popView::setBackground(gfx::PictureRef picture) {
    if (auto container = container_.lock()) container->setPicture(std::move(picture));
}

void popView::showInRect(const gfx::Rect& rect) {
    // Taken before the window adds the menu. When the menu is not owned by a shared_ptr this is
    // null, and the menu is sized but never added.
    auto self = sharedAs<popView>();
    if (auto window = ui::Window::keyWindow()) {
        setFrame(window->bounds());
        if (self) window->addSubview(self);
    }

    if (auto container = container_.lock()) {
        container->setFrame(rect);
        if (contentView_) {
            container->addSubview(contentView_);
            ui::View& content = *contentView_;
            ViewFrame::setX(content, contentInset.left);
            ViewFrame::setY(content, contentInset.top);
            // For a 200 by 120 container, the content sits at (5, 17) and is 190 by 95.
            ViewFrame::setWidth(content, ViewFrame::width(*container) - contentInset.left - contentInset.right);
            ViewFrame::setHeight(content, ViewFrame::height(*container) - contentInset.top - contentInset.bottom);
        }
    }

    if (auto d = delegate.lock()) d->popMenuDidShow(*this);
}

void popView::dismiss() {
    // The window may hold the last reference; stay alive until the end.
    auto self = sharedAs<popView>();
    if (auto d = delegate.lock()) d->popMenuDidDismissed(*this);
    removeFromSuperview();
}

void popView::coverClick() { dismiss(); }

void popView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The cover follows the menu's bounds on every layout, so it spans the window once showInRect
    // sets the frame.
    if (auto cover = cover_.lock()) cover->setFrame(bounds());
}

}  // namespace zt
