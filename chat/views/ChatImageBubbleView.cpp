/*
 * Shows a picture or video message as a picture that fills the whole bubble. contentSizeForModel
 * picks a size from the model and fits it; pictureTargetForModel turns that into device pixels for
 * decoding. setModel shows a picture at once when MessageModelManager has one. Otherwise it starts
 * a background decode behind the placeholder, or falls back to the remote address or the
 * placeholder. showPicture and showAddressOrPlaceholder keep the content mode in step: aspect-fill
 * for real pictures, centred for the placeholder.
 */
#include "chat/views/ChatImageBubbleView.h"

#include "chat/MessageModelManager.h"
#include "chat/views/ChatPictures.h"
#include "chat/views/ChatRouterEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace zt {

ChatImageBubbleView::ChatImageBubbleView() {
    imageView_ = std::make_shared<ui::ImageView>();
    imageView_->setContentMode(gfx::ContentMode::aspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setCornerRadius(kCornerRadius);
    imageView_->setBackgroundColor(gfx::Color::rgb(236, 236, 238));
    addSubview(imageView_);
}

ChatImageBubbleView::~ChatImageBubbleView() = default;

gfx::PictureRef ChatImageBubbleView::placeholder() { return ChatPictures::imagePlaceholder(); }

gfx::Size ChatImageBubbleView::contentSizeForModel(const MessageModel& model) {
    gfx::Size size = model.thumbnailSize;
    // Sizes are tried in order: thumbnail size, full size, then the picture itself; a zero or
    // negative side moves on to the next.
    if (size.width <= 0 || size.height <= 0) size = model.size;
    if (size.width <= 0 || size.height <= 0) {
        // Models built from messages carry sizes; one made by hand may carry only its picture.
        const auto& picture = model.isSender ? model.image : model.thumbnailImage;
        if (picture) size = picture->size();
    }
    // With no usable size the bubble is a square of the largest side.
    if (size.width <= 0 || size.height <= 0) return {kMaxSide, kMaxSide};
    // Fit the long side to kMaxSide; keep the short side readable.
    const double scale = kMaxSide / std::max(size.width, size.height);
    double w = size.width * scale;
    double h = size.height * scale;
    w = std::clamp(w, kMinSide, kMaxSide);
    h = std::clamp(h, kMinSide, kMaxSide);
    return {std::round(w), std::round(h)};
}

gfx::PictureTarget ChatImageBubbleView::pictureTargetForModel(const MessageModel& model) {
    const gfx::Size points = contentSizeForModel(model);
    const double scale = ui::Screen::main().scale();
    // Points times screen scale: 120 × 90 points at scale 2 asks for 240 × 180 pixels.
    return {{points.width * scale, points.height * scale}, true};
}

void ChatImageBubbleView::setModel(std::shared_ptr<MessageModel> model) {
    const gfx::PictureTarget target = model ? pictureTargetForModel(*model) : gfx::PictureTarget{};
    if (!model) {
        imageView_->setPicture(nullptr);
    } else if (const auto picture = MessageModelManager::pictureAtOnceOf(*model, target)) {
        // Own pictures show what was sent; received ones their thumbnail, else the address.
        showPicture(picture);
    } else {
        // A large thumbnail file is decoded and scaled to the bubble's pixels off the main thread;
        // the placeholder shows meanwhile.
        const std::weak_ptr<ChatImageBubbleView> weak = sharedAs<ChatImageBubbleView>();
        // When the view yields no live weak reference, no decode starts and the address or
        // placeholder is shown instead.
        const bool decoding = !weak.expired() && MessageModelManager::decodePictureOf(*model, target, [weak, model](gfx::PictureRef picture) {
            const auto self = weak.lock();
            // The bubble may have been given another model before the decode finished; the late
            // result is then dropped.
            if (!self || self->model() != model) return;
            if (picture) {
                self->showPicture(picture);
            } else {
                self->showAddressOrPlaceholder(*model);
            }
        });
        // The placeholder is centred, not stretched, until the decode answers.
        if (decoding) {
            imageView_->setContentMode(gfx::ContentMode::center);
            imageView_->setPicture(placeholder());
        } else {
            showAddressOrPlaceholder(*model);
        }
    }
    ChatBaseBubbleView::setModel(std::move(model));
}

void ChatImageBubbleView::showPicture(const gfx::PictureRef& picture) {
    imageView_->setContentMode(gfx::ContentMode::aspectFill);
    imageView_->setPicture(picture);
}

void ChatImageBubbleView::showAddressOrPlaceholder(const MessageModel& model) {
    imageView_->setContentMode(gfx::ContentMode::center);
    if (model.imageRemoteURL && !model.imageRemoteURL->empty()) {
        std::weak_ptr<ui::ImageView> weak = imageView_;
        // The placeholder shows centred while loading; only a picture that actually arrived
        // switches to aspect-fill. The callback holds the image view weakly and does nothing once
        // it is gone.
        imageView_->setImageWithURL(*model.imageRemoteURL, placeholder(), [weak](gfx::PictureRef loaded) {
            if (auto view = weak.lock(); view && loaded) view->setContentMode(gfx::ContentMode::aspectFill);
        });
    } else {
        // With no address, or an empty one, only the placeholder shows.
        imageView_->setPicture(placeholder());
    }
}

std::optional<std::string> ChatImageBubbleView::tapEventName() const { return kRouterEventImageBubbleTapEventName; }

void ChatImageBubbleView::layoutSubviews() {
    ChatBaseBubbleView::layoutSubviews();
    // Pictures have no margins (see bubbleSizeForModel), so the image view takes the whole bounds.
    imageView_->setFrame(bounds());
}

}  // namespace zt
