#include "chat/PhotoBrowser.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace zt {

PhotoBrowser::PhotoBrowser(std::weak_ptr<PhotoBrowserDataSource> dataSource) : dataSource_(std::move(dataSource)) {}

void PhotoBrowser::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(gfx::Color::black());
    imageView_ = std::make_shared<ui::ImageView>(root->bounds());
    imageView_->setContentMode(zoomPhotosToFill ? gfx::ContentMode::aspectFill : gfx::ContentMode::aspectFit);
    imageView_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    root->addSubview(imageView_);
    show();
}

void PhotoBrowser::reloadData() {
    const auto source = dataSource_.lock();
    count_ = source ? source->numberOfPhotosInPhotoBrowser() : 0;
    if (count_ > 0 && currentIndex_ >= count_) currentIndex_ = count_ - 1;
    shown_ = source && count_ > 0 ? source->photoBrowserPhotoAtIndex(currentIndex_) : std::nullopt;
    show();
}

void PhotoBrowser::setCurrentPhotoIndex(std::size_t index) {
    currentIndex_ = index;
    reloadData();
}

void PhotoBrowser::show() {
    if (!imageView_) return;
    if (!shown_) {
        imageView_->setPicture(nullptr);
    } else if (shown_->image) {
        imageView_->setPicture(shown_->image);
    } else {
        imageView_->setImageWithURL(shown_->url);
    }
}

}  // namespace zt
