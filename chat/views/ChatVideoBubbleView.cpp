#include "chat/views/ChatVideoBubbleView.h"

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
        setUserInteractionEnabled(false);
    }
    void draw(gfx::Painter& painter, const gfx::Rect&) override {
        const auto b = bounds();
        painter.fillEllipse(b, gfx::Color::white(0, 0.45));
        painter.strokeEllipse({1, 1, b.size.width - 2, b.size.height - 2}, gfx::Color::white(), 1.5);
        // The triangle as stacked lines, narrowing to its tip.
        const double h = b.size.height * 0.42;
        const double left = b.size.width * 0.38;
        const double tip = b.size.width * 0.72;
        for (double x = left; x <= tip; x += 0.5) {
            const double half = h / 2 * (tip - x) / (tip - left);
            painter.drawLine({x, b.size.height / 2 - half}, {x, b.size.height / 2 + half}, gfx::Color::white(), 0.6);
        }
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
