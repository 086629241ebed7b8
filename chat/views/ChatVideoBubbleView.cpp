/*
 * Builds the video bubble on top of the image bubble. The constructor adds a 40-point play mark
 * view; layoutSubviews lets the image bubble lay out first and then centres the mark on the
 * bounds. A tap raises the video event in place of the image one.
 */
#include "chat/views/ChatVideoBubbleView.h"

#include "chat/views/ChatPictures.h"
#include "chat/views/ChatRouterEvents.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/ImageView.h"

namespace zt {

namespace {

// The play mark over the poster: a dark disc with a white triangle.
class PlayMarkView : public ui::View {
public:
    PlayMarkView() {
        setBackgroundColor(gfx::Color::clear());
        // With interaction off, touches pass through the mark to the bubble beneath it.
        setUserInteractionEnabled(false);
    }
    void draw(gfx::Painter& painter, const gfx::Rect&) override {
        // The mark is drawn at its own width, which the constructor sets to 40, so the picture
        // cached as play40 is reused.
        painter.drawPicture(*ChatPictures::playMark(bounds().size.width), bounds());
    }
};

}  // namespace

ChatVideoBubbleView::ChatVideoBubbleView() {
    playMark_ = std::make_shared<PlayMarkView>();
    playMark_->setFrame({0, 0, 40, 40});
    addSubview(playMark_);
}

ChatVideoBubbleView::~ChatVideoBubbleView() = default;

std::optional<std::string> ChatVideoBubbleView::tapEventName() const { return kRouterEventChatCellVideoTapEventName; }

void ChatVideoBubbleView::layoutSubviews() {
    ChatImageBubbleView::layoutSubviews();
    playMark_->setCenter(bounds().center());
}

}  // namespace zt
