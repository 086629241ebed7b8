/*
 * Builds the location bubble from a word-wrapped address label and a painted map. The constructor
 * adds a two-line label, and setModel fills its text and colour before passing the model on to the
 * base view. layoutSubviews puts the label under the map band of the content rectangle, and draw
 * paints the cached map tile into that band. The content size ignores the model, so every location
 * bubble has the same size.
 */
#include "chat/views/ChatLocationBubbleView.h"

#include "chat/views/ChatPictures.h"
#include "chat/views/ChatRouterEvents.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Label.h"

namespace zt {

ChatLocationBubbleView::ChatLocationBubbleView() {
    address_ = std::make_shared<ui::Label>();
    address_->setFont(gfx::Font::system(12));
    address_->setNumberOfLines(2);
    address_->setLineBreakMode(gfx::LineBreakMode::wordWrap);
    addSubview(address_);
}

ChatLocationBubbleView::~ChatLocationBubbleView() = default;

// The model is not read: every message gets 150 by 128 points, which is kMapHeight 90 plus
// kAddressHeight 38.
gfx::Size ChatLocationBubbleView::contentSizeForModel(const MessageModel&) { return {kWidth, kMapHeight + kAddressHeight}; }

void ChatLocationBubbleView::setModel(std::shared_ptr<MessageModel> model) {
    // A null model keeps the label's previous text and colour, and the base view still receives
    // it.
    if (model) {
        address_->setText(model->address);
        address_->setTextColor(model->isSender ? gfx::Color::white() : gfx::Color::darkGray());
    }
    ChatBaseBubbleView::setModel(std::move(model));
}

std::optional<std::string> ChatLocationBubbleView::tapEventName() const {
    return kRouterEventLocationBubbleTapEventName;
}

void ChatLocationBubbleView::layoutSubviews() {
    ChatBaseBubbleView::layoutSubviews();
    const auto content = contentRect();
    // The label starts one point below the map and is one point shorter, so it still ends at the
    // content's bottom: with content at y 0, it spans 91 to 128.
    address_->setFrame({content.minX(), content.minY() + kMapHeight + 1, content.size.width, kAddressHeight - 1});
}

void ChatLocationBubbleView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    ChatBaseBubbleView::draw(painter, rect);
    const auto content = contentRect();
    const gfx::Rect map{content.minX(), content.minY(), content.size.width, kMapHeight};
    // Saving and restoring keeps the rounded clip off whatever is drawn after the map; the tile is
    // cached per whole-point width and height.
    painter.save();
    painter.clipToRoundedRect(map, 4);
    painter.drawPicture(*ChatPictures::mapTile(map.size.width, map.size.height), map);
    painter.restore();
}

}  // namespace zt
