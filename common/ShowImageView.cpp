/*
 * Builds a picture preview on top of SuoFangImage. showImage lets presentOn enlarge the picture
 * over the preview, then adds a delete button and a tap recognizer. Both handlers find the preview
 * again through the view they came from and let SuoFangImage::dismiss shrink the picture back to
 * returnRect_.
 */
#include "common/ShowImageView.h"

#include "common/SuoFangImage.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace zt {

ShowImageView::ShowImageView(const gfx::Rect& frame) : ui::View(frame) {}

ShowImageView::~ShowImageView() = default;

std::shared_ptr<ShowImageView> ShowImageView::showImage(const std::shared_ptr<ui::ImageView>& imageView) {
    if (!imageView) return nullptr;
    auto preview = ui::View::create<ShowImageView>();
    if (!SuoFangImage::presentOn(preview, *imageView, preview->returnRect_)) return nullptr;

    // This must follow presentOn: before it the preview has the empty default frame, after it the
    // screen's width, so the 60-wide button sits against the right edge.
    auto remove = ui::View::create<ui::Button>(gfx::Rect{preview->width() - 60, 10, 60, 40});
    remove->setTitle("删除");
    remove->setTitleColor(gfx::Color::white());
    remove->addAction(ui::ControlEvent::touchUpInside,
                      [](ui::Control& sender) { deleteButtonClicked(static_cast<ui::Button&>(sender)); });
    preview->addSubview(remove);
    preview->deleteButton_ = remove;

    preview->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        [](ui::TapGestureRecognizer& tap) { hideImage(tap); }));
    return preview;
}

void ShowImageView::deleteButtonClicked(ui::Button& button) {
    if (auto preview = std::dynamic_pointer_cast<ShowImageView>(button.superview())) {
        SuoFangImage::dismiss(preview, preview->returnRect_);
    }
    // The notification is posted even when the button has no preview as superview.
    fnd::NotificationCenter::defaultCenter().post(deleteButtonClickedNotification);
}

void ShowImageView::hideImage(ui::GestureRecognizer& tap) {
    if (auto preview = std::dynamic_pointer_cast<ShowImageView>(tap.view())) {
        SuoFangImage::dismiss(preview, preview->returnRect_);
    }
}

}  // namespace zt
