/*
 * Runs the chat input bar: a row with the style switch, the text view or the record button, and
 * the face and more buttons, with the face panel or the caller's more view under it. The bar's
 * height is the row's height plus the height of the panel shown, with the keyboard counting as a
 * panel. The row is fixed at its default while talking and otherwise follows the text. showPanel
 * and applyHeight keep that sum, grow the bar upwards and tell the delegate. Keyboard
 * notifications, button actions and the text view and face page callbacks all end in those two,
 * while the record button's events go to a RecordView and the delegate.
 */
#include "chat/views/MessageToolBar.h"

#include "chat/ChatStrings.h"
#include "chat/YKMessageTextView.h"
#include "chat/views/ChatPictures.h"
#include "chat/views/RecordView.h"
#include "platform/foundation/Graphemes.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"

#include <algorithm>
#include <limits>

namespace zt {

namespace {

constexpr double kButtonSide = 36;
constexpr double kEdge = 5;
const gfx::Color kBarColor = gfx::Color::rgb(244, 244, 246);
const gfx::Color kLineColor = gfx::Color::rgb(210, 210, 214);

std::shared_ptr<ui::Button> barButton(gfx::PictureRef picture, const char* label) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom, gfx::Rect{0, 0, kButtonSide, kButtonSide});
    button->setImage(std::move(picture));
    button->setAccessibilityLabel(label);
    return button;
}

}  // namespace

// setup runs only once the bar is owned by a shared pointer, because it hands weak pointers to
// itself to actions and observers. A bar made by the constructor alone has no subviews.
std::shared_ptr<MessageToolBar> MessageToolBar::make(gfx::Rect frame) {
    auto bar = std::make_shared<MessageToolBar>(frame);
    bar->setup();
    return bar;
}

MessageToolBar::MessageToolBar(gfx::Rect frame) : ui::View(frame) {}

MessageToolBar::~MessageToolBar() = default;

void MessageToolBar::setup() {
    setBackgroundColor(kBarColor);
    setClipsToBounds(true);
    const double width = bounds().size.width;
    const std::weak_ptr<MessageToolBar> weak = sharedAs<MessageToolBar>();
    // Turns a member function into a button action that holds the bar only weakly and does nothing
    // once the bar is gone.
    const auto on = [weak](void (MessageToolBar::*member)()) {
        return [weak, member](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*member)();
        };
    };

    bar_ = std::make_shared<ui::View>(gfx::Rect{0, 0, width, kDefaultHeight});
    bar_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth);
    addSubview(bar_);

    styleButton_ = barButton(ChatPictures::voiceButton(), "voice");
    styleButton_->setImage(ChatPictures::keyboardButton(), ui::ControlState::selected);
    styleButton_->addAction(ui::ControlEvent::touchUpInside, on(&MessageToolBar::styleChangePressed));
    bar_->addSubview(styleButton_);

    textView_ = std::make_shared<YKMessageTextView>(gfx::Rect{0, 0, 100, kTextMinHeight});
    textView_->setReturnKeyType(ui::ReturnKeyType::send);
    textView_->setEnablesReturnKeyAutomatically(true);
    textView_->setPlaceHolder(ChatStrings::localizedString("请输入消息"));
    textView_->setCornerRadius(6);
    textView_->setBorderWidth(0.5);
    textView_->setBorderColor(kLineColor);
    textView_->setTextViewDelegate(weak);
    // Measured before any text is typed, at a width of 100, as the height one line wants;
    // updateTextHeight subtracts it.
    oneLineTextHeight_ = textView_->sizeThatFits({100, std::numeric_limits<double>::max()}).height;
    bar_->addSubview(textView_);

    recordButton_ = std::make_shared<ui::Button>(ui::ButtonType::custom, gfx::Rect{0, 0, 100, kTextMinHeight});
    recordButton_->setTitle(ChatStrings::localizedString("chat.holdToTalk"));
    recordButton_->setTitle(ChatStrings::localizedString("chat.releaseToSend"), ui::ControlState::highlighted);
    recordButton_->setTitleColor(gfx::Color::darkGray());
    recordButton_->titleLabel()->setFont(gfx::Font::boldSystem(15));
    recordButton_->setBackgroundColor(gfx::Color::white());
    recordButton_->setCornerRadius(6);
    recordButton_->setBorderWidth(0.5);
    recordButton_->setBorderColor(kLineColor);
    recordButton_->setHidden(true);
    recordButton_->addAction(ui::ControlEvent::touchDown, on(&MessageToolBar::recordTouchDown));
    recordButton_->addAction(ui::ControlEvent::touchUpInside, on(&MessageToolBar::recordTouchUpInside));
    recordButton_->addAction(ui::ControlEvent::touchUpOutside | ui::ControlEvent::touchCancel,
                             on(&MessageToolBar::recordTouchUpOutside));
    recordButton_->addAction(ui::ControlEvent::touchDragExit | ui::ControlEvent::touchDragOutside,
                             on(&MessageToolBar::recordDragOutside));
    recordButton_->addAction(ui::ControlEvent::touchDragEnter | ui::ControlEvent::touchDragInside,
                             on(&MessageToolBar::recordDragInside));
    bar_->addSubview(recordButton_);

    faceButton_ = barButton(ChatPictures::faceButton(), "face");
    faceButton_->setImage(ChatPictures::keyboardButton(), ui::ControlState::selected);
    faceButton_->addAction(ui::ControlEvent::touchUpInside, on(&MessageToolBar::facePressed));
    bar_->addSubview(faceButton_);

    moreButton_ = barButton(ChatPictures::moreButton(), "more");
    moreButton_->addAction(ui::ControlEvent::touchUpInside, on(&MessageToolBar::morePressed));
    bar_->addSubview(moreButton_);

    // The face panel starts hidden just below the default row. applyHeight shows it, and
    // layoutSubviews keeps it under the row.
    facePanel_ = std::make_shared<ui::View>(gfx::Rect{0, kDefaultHeight, width, kFacePanelHeight});
    facePanel_->setBackgroundColor(kBarColor);
    facePanel_->setHidden(true);
    faceView_ = std::make_shared<FacialView>(gfx::Rect{5, 5, width - 10, kFacePanelHeight - 10});
    faceView_->delegate = weak;
    facePanel_->addSubview(faceView_);
    addSubview(facePanel_);

    auto& center = fnd::NotificationCenter::defaultCenter();
    // Both observers capture the bar weakly and ignore notifications once it is gone.
    keyboardShow_ = center.addObserver(ui::Keyboard::willShowNotification, nullptr, [weak](const fnd::Notification& note) {
        if (auto self = weak.lock()) self->keyboardWillShow(ui::Keyboard::endHeight(note));
    });
    keyboardHide_ = center.addObserver(ui::Keyboard::willHideNotification, nullptr, [weak](const fnd::Notification&) {
        if (auto self = weak.lock()) self->keyboardWillHide();
    });
    setNeedsLayout();
}

void MessageToolBar::setMoreView(std::shared_ptr<ui::View> moreView) {
    // Setting the same view again does nothing. A new view replaces the old one in the view tree
    // and stays hidden unless the more panel is up.
    if (moreView_ == moreView) return;
    if (moreView_) moreView_->removeFromSuperview();
    moreView_ = std::move(moreView);
    if (moreView_) {
        moreView_->setHidden(panel_ != Panel::more);
        addSubview(moreView_);
    }
    // The more panel takes the view's own height, so a new view changes the bar's height only
    // while that panel is up.
    if (panel_ == Panel::more) applyHeight();
    setNeedsLayout();
}

double MessageToolBar::panelHeight() const {
    switch (panel_) {
    case Panel::keyboard: return keyboardHeight_;
    case Panel::face: return kFacePanelHeight;
    case Panel::more: return moreView_ ? moreView_->bounds().size.height : kMorePanelHeight;
    case Panel::none: break;
    }
    return 0;
}

void MessageToolBar::applyHeight() {
    // Example: a 46 row with the face panel gives 246. A bar 46 high with its bottom at 546 moves
    // to y = 300.
    const double height = (talking_ ? kDefaultHeight : barHeight_) + panelHeight();
    facePanel_->setHidden(panel_ != Panel::face);
    if (moreView_) moreView_->setHidden(panel_ != Panel::more);
    faceButton_->setSelected(panel_ == Panel::face);
    setNeedsLayout();
    const auto f = frame();
    // Visibility is set before this check, so switching between panels of equal height still shows
    // the right one. The delegate hears only a real change of height.
    if (height == f.size.height) return;
    // The bottom edge stays; the bar grows upwards.
    setFrame({f.origin.x, f.maxY() - height, f.size.width, height});
    // Subviews take the new size before the delegate reacts to it.
    layoutIfNeeded();
    if (auto target = delegate_.lock()) target->didChangeFrameToHeight(height);
}

void MessageToolBar::showPanel(Panel panel) {
    panel_ = panel;
    applyHeight();
}

void MessageToolBar::styleChangePressed() {
    talking_ = !talking_;
    styleButton_->setSelected(talking_);
    textView_->setHidden(talking_);
    recordButton_->setHidden(!talking_);
    // Talking drops any panel and the keyboard, and the row shrinks to its default whatever the
    // text's height.
    if (talking_) {
        panel_ = Panel::none;
        textView_->resignFirstResponder();
        applyHeight();
    } else {
        // Back to typing, the row is sized for the text before the keyboard is asked for, so the
        // keyboard's height is added to the right row height.
        updateTextHeight();
        applyHeight();
        textView_->becomeFirstResponder();
    }
}

std::shared_ptr<FacialView> MessageToolBar::faceView() {
    // The page's keys are made when it is first wanted: measuring its 35 colour glyphs reads each
    // out of the emoji font (over a megabyte of it), which a chat that is only read never needs.
    if (faceView_->subviews().empty()) {
        faceView_->loadFacialViewSize(1, {30, 30});
        // The page's delete key has no picture in the assets; a drawn one stands in.
        if (auto remove = std::dynamic_pointer_cast<ui::Button>(faceView_->viewWithTag(FacialView::kDeleteTag));
            remove && !remove->imageForState(ui::ControlState::normal))
            remove->setImage(ChatPictures::faceDelete());
    }
    return faceView_;
}

void MessageToolBar::facePressed() {
    // A second press brings the keyboard back, and its show notification then replaces the face
    // panel.
    if (panel_ == Panel::face) {
        textView_->becomeFirstResponder();
        return;
    }
    faceView();
    // Leaving talking first restores the text row; the keyboard this raises is dismissed just
    // below.
    if (talking_) styleChangePressed();
    // Set before the keyboard goes, so that its hiding does not shrink the bar in between.
    panel_ = Panel::face;
    textView_->resignFirstResponder();
    showPanel(Panel::face);
}

void MessageToolBar::morePressed() {
    // Works like the face button, except nothing is loaded and talking mode is kept.
    if (panel_ == Panel::more) {
        textView_->becomeFirstResponder();
        return;
    }
    panel_ = Panel::more;
    textView_->resignFirstResponder();
    showPanel(Panel::more);
}

void MessageToolBar::keyboardWillShow(double keyboardHeight) {
    // A keyboard raised for another input leaves the bar alone.
    if (!textView_->isFirstResponder()) return;
    keyboardHeight_ = keyboardHeight;
    showPanel(Panel::keyboard);
}

void MessageToolBar::keyboardWillHide() {
    // Only a keyboard panel collapses; a face or more panel chosen as the keyboard leaves stays.
    if (panel_ == Panel::keyboard) showPanel(Panel::none);
}

bool MessageToolBar::endEditing(bool force) {
    const bool ended = ui::View::endEditing(force);
    // A recording under way is cancelled, and the panels collapse whether or not editing ended.
    if (recording_) cancelTouchRecord();
    showPanel(Panel::none);
    return ended;
}

void MessageToolBar::cancelTouchRecord() {
    if (!recording_) return;
    // The flag is cleared first, so a later release reaching recordTouchUpInside does nothing.
    recording_ = false;
    recordView_->recordButtonTouchUpOutside();
    if (auto target = delegate_.lock()) target->didCancelRecordingVoiceAction(recordView_);
    hideRecordView();
}

bool MessageToolBar::textViewShouldBeginEditing(ui::TextView&) {
    if (auto target = delegate_.lock()) target->inputTextViewWillBeginEditing(*textView_);
    return true;
}

bool MessageToolBar::textViewShouldChangeTextInRangeReplacementText(ui::TextView&, ui::TextRange,
                                                                    const std::string& text) {
    // Only a lone newline, as the send key gives, sends. That newline is refused, so it never
    // enters the text.
    if (text != "\n") return true;
    sendText();
    return false;
}

void MessageToolBar::textViewDidChange(ui::TextView&) { updateTextHeight(); }

void MessageToolBar::selectedFacialView(const std::string& str) {
    // Faces go to the end of the text, wherever the caret is.
    textView_->setText(textView_->text() + str);
    updateTextHeight();
}

void MessageToolBar::deleteSelected(const std::optional<std::string>&) {
    if (textView_->text().empty()) return;
    // Removes the last grapheme, so an emoji of several code points goes with one press.
    textView_->setText(fnd::Graphemes::removingLast(textView_->text()));
    updateTextHeight();
}

void MessageToolBar::sendFace() { sendText(); }

void MessageToolBar::sendText() {
    const std::string text = textView_->text();
    // The view is cleared and the row re-measured even when nothing is sent; an empty text never
    // reaches the delegate.
    textView_->setText("");
    updateTextHeight();
    if (text.empty()) return;
    if (auto target = delegate_.lock()) target->didSendText(text);
}

void MessageToolBar::updateTextHeight() {
    const double width = textView_->bounds().size.width;
    const double wanted = textView_->sizeThatFits({width, std::numeric_limits<double>::max()}).height;
    // One line keeps the bar at its default height; each further line adds its own height.
    const double height = std::clamp(std::ceil(kTextMinHeight + wanted - oneLineTextHeight_), kTextMinHeight, kTextMaxHeight);
    // Example: if one line wants 20 and three want 56, the text gets ceil(36 + 56 - 20) = 72 and
    // the row 82. One line gives 36 and the default row of 46, and the row never passes 110.
    const double bar = height + 2 * kEdge;
    // An unchanged row height skips applyHeight, so typing within one line does not resize the
    // bar.
    if (bar == barHeight_) return;
    barHeight_ = bar;
    applyHeight();
}

void MessageToolBar::recordTouchDown() {
    recording_ = true;
    const double side = RecordView::kSide;
    // Each press makes a new box. The bar never adds it to a view: the delegate gets it, and
    // hideRecordView removes it from whatever view holds it.
    recordView_ = RecordView::make({0, 0, side, side});
    recordView_->recordButtonTouchDown();
    if (auto target = delegate_.lock()) target->didStartRecordingVoiceAction(recordView_);
}

void MessageToolBar::recordTouchUpInside() {
    // After a cancel, for example from endEditing, a release sends nothing.
    if (!recording_) return;
    recording_ = false;
    recordView_->recordButtonTouchUpInside();
    if (auto target = delegate_.lock()) target->didFinishRecoingVoiceAction(recordView_);
    hideRecordView();
}

void MessageToolBar::recordTouchUpOutside() { cancelTouchRecord(); }

void MessageToolBar::recordDragInside() {
    if (recording_) recordView_->recordButtonDragInside();
}

void MessageToolBar::recordDragOutside() {
    if (recording_) recordView_->recordButtonDragOutside();
}

void MessageToolBar::hideRecordView() {
    if (recordView_) recordView_->removeFromSuperview();
}

bool MessageToolBar::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    const ui::View* owner = recognizer.viewPtr();
    // A recognizer on a view outside the bar is refused. One on the bar or its subviews gets the
    // default answer.
    if (!owner || !owner->isDescendantOfView(this)) return false;
    return ui::View::gestureRecognizerShouldBegin(recognizer);
}

void MessageToolBar::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().size.width;
    const double bar = talking_ ? kDefaultHeight : barHeight_;
    bar_->setFrame({0, 0, width, bar});
    // Buttons line up with the text's bottom line: a 46 row gives y = 46 - 5 - 36 + 0 = 5, and an
    // 82 row gives y = 41.
    const double buttonY = bar - kEdge - kButtonSide + (kButtonSide - kTextMinHeight) / 2;
    styleButton_->setFrame({kEdge, buttonY, kButtonSide, kButtonSide});
    moreButton_->setFrame({width - kEdge - kButtonSide, buttonY, kButtonSide, kButtonSide});
    faceButton_->setFrame({width - 2 * (kEdge + kButtonSide), buttonY, kButtonSide, kButtonSide});
    const double textX = 2 * kEdge + kButtonSide;
    // In a 320-wide bar the face button starts at 320 - 82 = 238, so the text runs from 46 and is
    // 187 wide; it is never negative.
    const double textWidth = std::max(0.0, faceButton_->frame().minX() - kEdge - textX);
    const bool widthChanged = textView_->bounds().size.width != textWidth;
    textView_->setFrame({textX, kEdge, textWidth, bar - 2 * kEdge});
    // The record button keeps the default row's height even when the text row is taller.
    recordButton_->setFrame({textX, kEdge, textWidth, kDefaultHeight - 2 * kEdge});
    facePanel_->setFrame({0, bar, width, kFacePanelHeight});
    if (moreView_) moreView_->setFrame({0, bar, width, moreView_->bounds().size.height});
    // A text measured at another width wraps differently here.
    if (widthChanged && !textView_->text().empty()) updateTextHeight();
}

void MessageToolBar::draw(gfx::Painter& painter, const gfx::Rect&) {
    // A 0.5-thick line centred at y = 0.25 lies just inside the top edge.
    painter.drawLine({0, 0.25}, {bounds().size.width, 0.25}, kLineColor, 0.5);
}

}  // namespace zt
