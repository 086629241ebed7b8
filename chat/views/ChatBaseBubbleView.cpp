/*
 * Holds the model, measures bubbles of every kind and draws the shared bubble shape.
 * bubbleSizeForModel picks the kind's content size by message type and adds the margins.
 * contentRect gives subclasses the inner rect that matches those margins, mirrored by sender. A
 * tap goes from the gesture recogniser to bubbleViewPressed, then through tapEventName to raise.
 * raise adds the model and sends the event through ResponderRouter.
 */
#include "chat/views/ChatBaseBubbleView.h"

#include "chat/ResponderRouter.h"
#include "chat/views/ChatAudioBubbleView.h"
#include "chat/views/ChatImageBubbleView.h"
#include "chat/views/ChatLocationBubbleView.h"
#include "chat/views/ChatPictures.h"
#include "chat/views/ChatRouterEvents.h"
#include "chat/views/ChatTextBubbleView.h"
#include "platform/gfx/Painter.h"
#include "platform/kits/im/ImMessage.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace zt {

namespace {

const gfx::Color kSentColor = gfx::Color::rgb(10, 82, 104);
const gfx::Color kReceivedColor = gfx::Color::white();
const gfx::Color kReceivedBorder = gfx::Color::rgb(218, 218, 222);

}  // namespace

ChatBaseBubbleView::ChatBaseBubbleView() {
    setBackgroundColor(gfx::Color::clear());
    auto tap = ui::GestureRecognizer::make<ui::TapGestureRecognizer>([](ui::TapGestureRecognizer& recognizer) {
        // The recogniser's view, not a captured pointer: a recogniser outlives a view it left.
        if (auto* bubble = dynamic_cast<ChatBaseBubbleView*>(recognizer.viewPtr()))
            bubble->bubbleViewPressed(recognizer.locationInView(bubble));
    });
    addGestureRecognizer(tap);
}

ChatBaseBubbleView::~ChatBaseBubbleView() = default;

void ChatBaseBubbleView::setModel(std::shared_ptr<MessageModel> model) {
    model_ = std::move(model);
    setNeedsLayout();
    // Layout and drawing both depend on the model's sender side, so both are redone.
    setNeedsDisplay();
}

gfx::Size ChatBaseBubbleView::bubbleSizeForModel(const MessageModel& model) {
    gfx::Size content;
    switch (model.type) {
    case kits::ImBodyType::image:
    case kits::ImBodyType::video:
        // Pictures fill their bubble: no margins.
        return ChatImageBubbleView::contentSizeForModel(model);
    case kits::ImBodyType::location:
        content = ChatLocationBubbleView::contentSizeForModel(model);
        break;
    case kits::ImBodyType::voice:
        content = ChatAudioBubbleView::contentSizeForModel(model);
        break;
    // Types without a kind of their own, text included, are measured as text.
    default:
        content = ChatTextBubbleView::contentSizeForModel(model);
        break;
    }
    return withMargins(content);
}

gfx::Size ChatBaseBubbleView::withMargins(gfx::Size content) {
    // Example: text content 100 × 20 becomes 125 × 36 (15 + 10 across, 8 + 8 down).
    return {content.width + kMarginPointer + kMarginOther, content.height + kMarginTop + kMarginBottom};
}

gfx::Size ChatBaseBubbleView::bubbleSize() const { return model_ ? bubbleSizeForModel(*model_) : gfx::Size{}; }

void ChatBaseBubbleView::bubbleViewPressed(gfx::Point) {
    if (const auto name = tapEventName()) raise(*name);
}

gfx::Rect ChatBaseBubbleView::contentRect() const {
    const auto b = bounds();
    const bool sender = model_ && model_->isSender;
    // The wider pointer margin sits on the pointer's side: left for received messages, right for
    // the user's own, whose content starts 10 in.
    const double left = sender ? kMarginOther : kMarginPointer;
    return {left, kMarginTop, std::max(0.0, b.size.width - kMarginPointer - kMarginOther),
            std::max(0.0, b.size.height - kMarginTop - kMarginBottom)};
}

void ChatBaseBubbleView::raise(const std::string& eventName, fnd::UserInfo extra) const {
    // Set after the extra entries, so it replaces any entry the caller gave under the same key.
    extra[kMessageKey] = model_;
    ResponderRouter::routerEventWithNameUserInfo(*this, eventName, extra);
}

void ChatBaseBubbleView::draw(gfx::Painter& painter, const gfx::Rect&) {
    // A subclass that returns false gets no bubble drawn here.
    if (!drawsBubble()) return;
    const bool sender = model_ && model_->isSender;
    const auto b = bounds();
    // The body leaves 5 points on the pointer side for the pointer itself.
    const gfx::Rect body = sender ? gfx::Rect{0, 0, b.size.width - 5, b.size.height}
                                  : gfx::Rect{5, 0, b.size.width - 5, b.size.height};
    const gfx::Color fill = sender ? kSentColor : kReceivedColor;
    painter.fillRoundedRect(body, kCornerRadius, fill);
    // Only received bubbles get a half-point border; the user's own are only filled.
    if (!sender) painter.strokeRoundedRect(body, kCornerRadius, kReceivedBorder, 0.5);
    // The pointer towards the head, level with its middle.
    const double y = 20;
    const double baseX = sender ? b.size.width - 6 : 6;
    const double tipX = sender ? b.size.width : 0;
    // A triangle 12 points tall, with its base 6 points in from the edge and its tip on the edge,
    // filled with the body's colour so the two join.
    ChatPictures::fillPolygon(painter, {{baseX, y - 6}, {tipX, y}, {baseX, y + 6}}, fill);
}

}  // namespace zt
