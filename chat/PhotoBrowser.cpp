/*
 * Shows one photo at a time from a weakly held data source, with a counter, swipes between photos,
 * pinch zoom and a tap to close. reloadData fetches the count and the current photo into count_
 * and shown_, and show draws them. reloadData can run before the view loads, so viewDidLoad calls
 * show once its views exist.
 */
#include "chat/PhotoBrowser.h"

#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Label.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace zt {

PhotoBrowser::PhotoBrowser(std::weak_ptr<PhotoBrowserDataSource> dataSource) : dataSource_(std::move(dataSource)) {}

void PhotoBrowser::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(gfx::Color::black());
    root->setClipsToBounds(true);
    imageView_ = std::make_shared<ui::ImageView>(root->bounds());
    // A whole photo shows; zooming brings in its detail.
    imageView_->setContentMode(gfx::ContentMode::aspectFit);
    imageView_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    root->addSubview(imageView_);

    counter_ = std::make_shared<ui::Label>(gfx::Rect{0, 30, root->bounds().size.width, 24});
    counter_->setFont(gfx::Font::system(15));
    counter_->setTextColor(gfx::Color::white());
    counter_->setTextAlignment(gfx::TextAlignment::center);
    counter_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth);
    root->addSubview(counter_);

    addGestures();
    show();
}

void PhotoBrowser::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (const auto container = navigationController()) container->setNavigationBarHidden(true, false);
}

void PhotoBrowser::addGestures() {
    auto root = view();
    // Gesture handlers hold the browser weakly, so the recognizers owned by its view form no cycle
    // with it. A left swipe goes forward and a right swipe goes back.
    const std::weak_ptr<PhotoBrowser> weak = sharedAs<PhotoBrowser>();
    for (const auto direction : {ui::SwipeDirection::left, ui::SwipeDirection::right}) {
        auto swipe = ui::GestureRecognizer::make<ui::SwipeGestureRecognizer>(
            [weak, direction](ui::SwipeGestureRecognizer&) {
                if (auto self = weak.lock())
                    direction == ui::SwipeDirection::left ? self->showNextPhoto() : self->showPreviousPhoto();
            });
        swipe->direction = direction;
        root->addGestureRecognizer(swipe);
    }
    auto pinch = ui::GestureRecognizer::make<ui::PinchGestureRecognizer>([weak](ui::PinchGestureRecognizer& g) {
        auto self = weak.lock();
        if (!self) return;
        // The scale is relative to the zoom at the start of the pinch: from zoom 2, a pinch scale
        // of 1.5 asks for 3 before clamping.
        if (g.state() == ui::GestureState::began) self->pinchStart_ = self->zoom_;
        self->setZoomScale(self->pinchStart_ * g.scale());
    });
    root->addGestureRecognizer(pinch);
    auto tap = ui::GestureRecognizer::make<ui::TapGestureRecognizer>([weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock()) self->close();
    });
    root->addGestureRecognizer(tap);
}

void PhotoBrowser::reloadData() {
    const auto source = dataSource_.lock();
    count_ = source ? source->numberOfPhotosInPhotoBrowser() : 0;
    // Clamps a stale index to the last photo, so index 5 with 3 photos becomes 2. With no photos,
    // the index is kept and nothing is shown.
    if (count_ > 0 && currentIndex_ >= count_) currentIndex_ = count_ - 1;
    shown_ = source && count_ > 0 ? source->photoBrowserPhotoAtIndex(currentIndex_) : std::nullopt;
    show();
}

void PhotoBrowser::setCurrentPhotoIndex(std::size_t index) {
    currentIndex_ = index;
    reloadData();
}

void PhotoBrowser::showNextPhoto() {
    if (currentIndex_ + 1 < count_) setCurrentPhotoIndex(currentIndex_ + 1);
}

void PhotoBrowser::showPreviousPhoto() {
    if (currentIndex_ > 0) setCurrentPhotoIndex(currentIndex_ - 1);
}

void PhotoBrowser::setZoomScale(double scale) {
    // A NaN or infinite scale resets to the minimum instead of reaching the transform.
    zoom_ = std::isfinite(scale) ? std::clamp(scale, kMinZoom, kMaxZoom) : kMinZoom;
    if (imageView_) imageView_->setTransform(gfx::AffineTransform::scale(zoom_, zoom_));
}

std::string PhotoBrowser::counterText() const {
    if (count_ == 0) return {};
    // The count is one-based for display, so index 0 of 3 reads "1 / 3".
    return std::to_string(currentIndex_ + 1) + " / " + std::to_string(count_);
}

void PhotoBrowser::close() {
    setZoomScale(kMinZoom);
    // Dismisses the navigation container when it was presented, as showBrowserWithImages does, or
    // else this controller if it was presented itself. Otherwise nothing happens.
    if (const auto container = navigationController(); container && container->presentingViewController())
        container->dismissViewController(true);
    else if (presentingViewController())
        dismissViewController(true);
}

void PhotoBrowser::show() {
    // Each photo starts whole.
    setZoomScale(kMinZoom);
    if (counter_) counter_->setText(counterText());
    if (!imageView_) return;
    // A held picture wins over the URL, and with no photo the view is cleared.
    if (!shown_) {
        imageView_->setPicture(nullptr);
    } else if (shown_->image) {
        imageView_->setPicture(shown_->image);
    } else {
        imageView_->setImageWithURL(shown_->url);
    }
}

}  // namespace zt
