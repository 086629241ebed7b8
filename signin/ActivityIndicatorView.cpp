/*
 * Builds the overlay in show() and steps its picture from a repeating timer. The timer holds the
 * view weakly and invalidates itself once the view is gone, and the destructor also invalidates
 * it.
 */
#include "signin/ActivityIndicatorView.h"

#include "platform/foundation/Timer.h"
#include "platform/gfx/Assets.h"

#include <fmt/format.h>

namespace zt {

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::initWithFrame(const gfx::Rect& frame) {
    // Passkey is private, so only initWithFrame can construct the view. The shared_ptr must exist
    // before show(), because show() takes a weak pointer to the view.
    auto view = std::make_shared<ActivityIndicatorView>(Passkey{}, frame);
    view->show();
    return view;
}

ActivityIndicatorView::ActivityIndicatorView(Passkey, const gfx::Rect& frame) : ui::View(frame) {}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer) timer->invalidate();
}

void ActivityIndicatorView::show() {
    // Stops any earlier timer and drops the old children, so a second show() rebuilds the overlay
    // instead of stacking a second cycle.
    if (timer) timer->invalidate();
    removeAllSubviews();

    const double w = bounds().size.width;
    const double h = bounds().size.height;
    setBackgroundColor(gfx::Color::clear());

    auto box = ui::View::create(bounds());
    box->setBackgroundColor(gfx::Color::black());
    box->setCornerRadius(10);
    box->setAlpha(0.7);
    addSubview(box);

    nameCount = 0;
    loadImageView = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, w / 2, h / 2});
    loadImageView->setCenter({w / 2, h / 2 - 10});
    addSubview(loadImageView);

    std::weak_ptr<ActivityIndicatorView> weak = sharedAs<ActivityIndicatorView>();
    timer = fnd::Timer::schedule(rollInterval, true, [weak](fnd::Timer& t) {
        if (auto self = weak.lock()) {
            self->rollLoadIV();
        } else {
            t.invalidate();
        }
    });

    textLabel = ui::View::create<ui::Label>(gfx::Rect{0, 0, w, h / 4});
    const gfx::Rect picture = loadImageView->frame();
    textLabel->setCenter({w / 2, picture.origin.y + picture.size.height + 15});
    textLabel->setText("正在加载");
    textLabel->setTextColor(gfx::Color::white());
    textLabel->setAlpha(0.6);
    textLabel->setTextAlignment(gfx::TextAlignment::center);
    textLabel->setFont(gfx::Font::system(12));
    addSubview(textLabel);
}

void ActivityIndicatorView::rollLoadIV() {
    ++nameCount;
    if (loadImageView) loadImageView->setPicture(gfx::Assets::named(fmt::format("加载{}", nameCount)));
    // The count is incremented before the name is built, so the pictures run 1 to 8. After 8 the
    // count returns to 0, and the next tick shows 1 again.
    if (nameCount >= pictureCount) nameCount = 0;
}

}  // namespace zt
