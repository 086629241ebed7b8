/*
 * Builds and lays out the table row for one chat message. The model's body type picks one of five
 * bubble kinds. build keeps the current bubble when it already has that kind and otherwise swaps
 * in a new one, so setMessageModel can be called again on a reused cell. setMessageModel fills the
 * head, name and bubble, and updateState shows the spinner or the resend button for the user's own
 * messages. layoutSubviews mirrors the row to the right for the user's own messages, and the
 * static height and identifier helpers work from the model alone.
 */
#include "chat/views/MessageCell.h"

#include "chat/ResponderRouter.h"
#include "chat/views/ChatAudioBubbleView.h"
#include "chat/views/ChatBaseBubbleView.h"
#include "chat/views/ChatImageBubbleView.h"
#include "chat/views/ChatLocationBubbleView.h"
#include "chat/views/ChatPictures.h"
#include "chat/views/ChatRouterEvents.h"
#include "chat/views/ChatTextBubbleView.h"
#include "chat/views/ChatVideoBubbleView.h"
#include "platform/gfx/Font.h"
#include "platform/kits/im/ImMessage.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace zt {

namespace {

// Horizontal space between the head and the bubble, and between the bubble and the delivery state.
constexpr double kBubbleGap = 5;

enum class Kind { text, image, video, location, voice };

Kind kindOf(const MessageModel& model) {
    switch (model.type) {
    case kits::ImBodyType::image: return Kind::image;
    case kits::ImBodyType::video: return Kind::video;
    case kits::ImBodyType::location: return Kind::location;
    case kits::ImBodyType::voice: return Kind::voice;
    default: return Kind::text;  // text, and bodies the chat draws no picture for
    }
}

// Text, and any value not listed, falls through to the text bubble.
std::shared_ptr<ChatBaseBubbleView> makeBubble(Kind kind) {
    switch (kind) {
    case Kind::image: return std::make_shared<ChatImageBubbleView>();
    case Kind::video: return std::make_shared<ChatVideoBubbleView>();
    case Kind::location: return std::make_shared<ChatLocationBubbleView>();
    case Kind::voice: return std::make_shared<ChatAudioBubbleView>();
    case Kind::text: break;
    }
    return std::make_shared<ChatTextBubbleView>();
}

// The image test rejects a bubble that also passes the video cast, so an image row never keeps a
// video bubble.
bool isKind(const ChatBaseBubbleView& bubble, Kind kind) {
    switch (kind) {
    case Kind::image:
        return dynamic_cast<const ChatImageBubbleView*>(&bubble) && !dynamic_cast<const ChatVideoBubbleView*>(&bubble);
    case Kind::video: return dynamic_cast<const ChatVideoBubbleView*>(&bubble) != nullptr;
    case Kind::location: return dynamic_cast<const ChatLocationBubbleView*>(&bubble) != nullptr;
    case Kind::voice: return dynamic_cast<const ChatAudioBubbleView*>(&bubble) != nullptr;
    case Kind::text: return dynamic_cast<const ChatTextBubbleView*>(&bubble) != nullptr;
    }
    return false;
}

// The name shows only for messages that are not the user's own and whose messageType is non-zero.
// The row height and the layout both use this test, so they agree.
bool showsName(const MessageModel& model) { return model.messageType != 0 && !model.isSender; }

// Starts at the view itself and walks up its superviews to the nearest MessageCell. Returns null
// when the view is not inside one.
MessageCell* cellAbove(ui::View* view) {
    for (ui::View* v = view; v; v = v->superviewPtr())
        if (auto* cell = dynamic_cast<MessageCell*>(v)) return cell;
    return nullptr;
}

}  // namespace

std::shared_ptr<MessageCell> MessageCell::make(std::shared_ptr<MessageModel> model, std::string reuseIdentifier) {
    return std::make_shared<MessageCell>(std::move(model), std::move(reuseIdentifier));
}

// Example: a received voice message gives chatCellReceiverAudio, so cells sharing an identifier
// need neither a new bubble nor a new side on reuse.
std::string MessageCell::cellIdentifierForMessageModel(const MessageModel& model) {
    std::string identifier = model.isSender ? "chatCellSender" : "chatCellReceiver";
    switch (kindOf(model)) {
    case Kind::text: return identifier + "Text";
    case Kind::image: return identifier + "Image";
    case Kind::video: return identifier + "Video";
    case Kind::location: return identifier + "Location";
    case Kind::voice: return identifier + "Audio";
    }
    return identifier;
}

double MessageCell::tableViewHeightForRowAtIndexPathWithObject(const ui::TableView&, const ui::IndexPath&,
                                                               const MessageModel& model) {
    // Example: a received group message with a 60-high bubble gives 60 + 16 = 76, so the row is
    // max(40, 76) + 2 × 10 = 96. A bubble shorter than the head still gets a 60-high row.
    const double bubble = ChatBaseBubbleView::bubbleSizeForModel(model).height + (showsName(model) ? kNameHeight : 0);
    return std::max(kHeadSize, bubble) + 2 * kCellPadding;
}

gfx::PictureRef MessageCell::defaultHeadPicture() { return ChatPictures::defaultHead(); }

MessageCell::MessageCell(std::shared_ptr<MessageModel> model, std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);

    head_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, kHeadSize, kHeadSize});
    head_->setContentMode(gfx::ContentMode::aspectFill);
    head_->setClipsToBounds(true);
    head_->setCornerRadius(4);
    head_->setUserInteractionEnabled(true);
    head_->setAccessibilityLabel("head");
    // The actions find their cell through the view tree, so a head or a button kept elsewhere
    // never reaches a cell that is gone.
    head_->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>([](ui::TapGestureRecognizer& r) {
        if (auto* cell = cellAbove(r.viewPtr())) cell->headPressed();
    }));
    contentView()->addSubview(head_);

    name_ = std::make_shared<ui::Label>();
    name_->setFont(gfx::Font::system(12));
    name_->setTextColor(gfx::Color::gray());
    contentView()->addSubview(name_);

    activity_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::gray);
    activity_->setHidesWhenStopped(true);
    contentView()->addSubview(activity_);

    retry_ = std::make_shared<ui::Button>(ui::ButtonType::custom, gfx::Rect{0, 0, kStateSize, kStateSize});
    retry_->setImage(ChatPictures::resend());
    retry_->setAccessibilityLabel("resend");
    retry_->setHidden(true);
    retry_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& sender) {
        if (auto* cell = cellAbove(&sender)) cell->retryPressed();
    });
    contentView()->addSubview(retry_);

    // Without a model no bubble is made. setMessageModel and layoutSubviews both allow a missing
    // bubble.
    if (model) build(*model);
    setMessageModel(std::move(model));
}

MessageCell::~MessageCell() = default;

void MessageCell::build(const MessageModel& model) {
    const Kind kind = kindOf(model);
    // A bubble of the wanted kind is kept; otherwise the old one leaves the content view before
    // the new one is added.
    if (bubble_ && isKind(*bubble_, kind)) return;
    if (bubble_) bubble_->removeFromSuperview();
    bubble_ = makeBubble(kind);
    contentView()->addSubview(bubble_);
}

void MessageCell::setMessageModel(std::shared_ptr<MessageModel> model) {
    model_ = std::move(model);
    // A null model resets the head to the default picture, empties the name and stops any delivery
    // state, but the bubble view stays for the next model.
    if (!model_) {
        if (bubble_) bubble_->setModel(nullptr);
        head_->setPicture(defaultHeadPicture());
        name_->setText("");
        updateState();
        return;
    }
    // A reused cell may get a model of another kind than it was made for, so build runs again
    // here.
    build(*model_);
    bubble_->setModel(model_);
    // A missing or empty URL shows the default head directly; otherwise the default is passed
    // along with the URL.
    if (model_->headImageURL && !model_->headImageURL->empty())
        head_->setImageWithURL(*model_->headImageURL, defaultHeadPicture());
    else
        head_->setPicture(defaultHeadPicture());
    name_->setText(showsName(*model_) ? model_->nickName : std::string());
    name_->setHidden(!showsName(*model_));
    updateState();
    setNeedsLayout();
}

std::shared_ptr<ui::View> MessageCell::bubbleView() const { return bubble_; }

void MessageCell::updateState() {
    // Only the user's own messages show a state. The spinner runs while the status is pending or
    // delivering, and the resend button shows only on failed; any other status, or no model, shows
    // neither.
    const bool own = model_ && model_->isSender;
    const auto status = model_ ? model_->status() : 0;
    const bool sending = own && (status == kits::ImDeliveryState::pending || status == kits::ImDeliveryState::delivering);
    if (sending)
        activity_->startAnimating();
    else
        activity_->stopAnimating();
    retry_->setHidden(!(own && status == kits::ImDeliveryState::failed));
}

void MessageCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The delivery state can change without a new model (a resend in place).
    updateState();
    if (!model_ || !bubble_) return;
    const double width = contentView()->bounds().size.width;
    const bool own = model_->isSender;
    // Example: in a 320-wide cell the user's own head sits at x = 320 - 10 - 40 = 270, and a
    // received one at x = 10.
    const double headX = own ? width - kHeadMargin - kHeadSize : kHeadMargin;
    head_->setFrame({headX, kCellPadding, kHeadSize, kHeadSize});

    const double nameHeight = showsName(*model_) ? kNameHeight : 0;
    const auto size = bubble_->bubbleSize();
    // With a 200-wide bubble, an own message puts it at 270 - 5 - 200 = 65, and a received one at
    // 10 + 40 + 5 = 55. When the name shows, the bubble moves down by its height.
    const double bubbleX = own ? headX - kBubbleGap - size.width : headX + kHeadSize + kBubbleGap;
    bubble_->setFrame({bubbleX, kCellPadding + nameHeight, size.width, size.height});
    // The name is always placed on the received side, past half the bubble's pointer, 2 above the
    // padding. In a 320-wide cell it is 320 - 2 × 50 = 220 wide.
    name_->setFrame({headX + kHeadSize + kBubbleGap + ChatBaseBubbleView::kMarginPointer / 2, kCellPadding - 2,
                     std::max(0.0, width - 2 * (kHeadSize + kHeadMargin)), kNameHeight});

    // The state is centred 15 left of the bubble at half its height, e.g. x = 65 - 15 = 50. Only
    // own messages show it, and for them that side is free.
    const gfx::Point state{bubbleX - kBubbleGap - kStateSize / 2, kCellPadding + nameHeight + size.height / 2};
    activity_->setCenter(state);
    retry_->setCenter(state);
}

void MessageCell::headPressed() {
    // A head tap on a cell without a model raises nothing.
    if (!model_) return;
    ResponderRouter::routerEventWithNameUserInfo(*this, kRouterEventChatHeadImageTapEventName, {{kMessageKey, model_}});
}

void MessageCell::retryPressed() {
    // The event carries the cell itself as well as the model, so a handler can reach this row.
    ResponderRouter::routerEventWithNameUserInfo(
        *this, kResendButtonTapEventName, {{kShouldResendCell, sharedAs<MessageCell>()}, {kMessageKey, model_}});
}

}  // namespace zt
