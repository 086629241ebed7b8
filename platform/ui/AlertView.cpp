/*
 * Builds a fixed-width, centred box that holds a title, a message and either a row or a column of
 * buttons, and shows it over the key window. The constructor fixes the button indexes. build()
 * recreates the box, the labels and the buttons from the current texts. layoutSubviews measures
 * the wrapped labels to find the box's height and then centres the box. A tap goes through
 * tapped() to the delegate and then to dismissWithClickedButtonIndex, which sends willDismiss
 * before the alert leaves the window and didDismiss after.
 */
#include "platform/ui/AlertView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
constexpr gfx::Color kSeparator = gfx::Color::white(0.8);

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    // The cancel button takes index 0 when present. A cancel title and one other title give the
    // cancel button index 0 and the other button index 1.
    if (cancelButtonTitle) {
        cancelIndex_ = 0;
        titles_.push_back(std::move(*cancelButtonTitle));
    }
    for (auto& t : otherButtonTitles) titles_.push_back(std::move(t));
}

AlertView::~AlertView() = default;

void AlertView::setTitle(std::string title) {
    title_ = std::move(title);
    // The labels exist only after build(). Before that the text is only stored, and build() uses
    // it.
    if (titleLabel_) titleLabel_->setText(title_);
    setNeedsLayout();
}

void AlertView::setMessage(std::string message) {
    message_ = std::move(message);
    if (messageLabel_) messageLabel_->setText(message_);
    setNeedsLayout();
}

void AlertView::build() {
    if (box_) box_->removeFromSuperview();
    box_ = View::create(gfx::Rect(0, 0, boxWidth, 100));
    box_->setBackgroundColor(gfx::Color::white(0.97));
    box_->setCornerRadius(12);
    box_->setClipsToBounds(true);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::boldSystem(17));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    titleLabel_->setText(title_);
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->setFont(gfx::Font::system(13));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextAlignment(gfx::TextAlignment::center);
    messageLabel_->setText(message_);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);

    buttons_.clear();
    // The sheet is captured weakly and the index by value, so a button never keeps the alert
    // alive.
    std::weak_ptr<AlertView> weak = sharedAs<AlertView>();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto button = std::make_shared<Button>(ButtonType::system);
        button->setTitle(titles_[static_cast<std::size_t>(i)]);
        button->titleLabel()->setFont(i == cancelIndex_ ? gfx::Font::boldSystem(17) : gfx::Font::system(17));
        button->setBorderWidth(0.5);
        button->setBorderColor(kSeparator);
        button->addAction(ControlEvent::touchUpInside, [weak, i](Control&) {
            if (auto self = weak.lock()) self->tapped(i);
        });
        buttons_.push_back(button);
        box_->addSubview(button);
    }
    addSubview(box_);
    layoutSubviews();
}

void AlertView::layoutSubviews() {
    if (!box_) return;
    const double inner = boxWidth - 2 * kPadding;
    // Content starts 4 points below the top padding, and the title leaves 4 points beneath it. An
    // empty title or message takes no room.
    double y = kPadding + 4;
    if (!title_.empty()) {
        const double h = titleLabel_->sizeThatFits({inner, 0}).height;
        titleLabel_->setFrame({kPadding, y, inner, h});
        y += h + 4;
    }
    if (!message_.empty()) {
        const double h = messageLabel_->sizeThatFits({inner, 0}).height;
        messageLabel_->setFrame({kPadding, y, inner, h});
        y += h;
    }
    y += kPadding;

    // Two buttons side by side, the cancel one on the left; otherwise one row each, cancel last.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (static_cast<int>(i) != cancelIndex_) order.push_back(i);
    }
    // With cancel 0 and others 1 and 2, the order becomes 1, 2, 0, stacked. With cancel 0 and one
    // other button, it becomes 0, 1, side by side with cancel on the left.
    if (cancelIndex_ >= 0) {
        const auto cancel = static_cast<std::size_t>(cancelIndex_);
        if (buttons_.size() == 2) {
            order.insert(order.begin(), cancel);
        } else {
            order.push_back(cancel);
        }
    }
    // Exactly two buttons each take half the box width. Any other count, including one or none,
    // gives full-width rows.
    if (buttons_.size() == 2) {
        for (std::size_t k = 0; k < 2; ++k) {
            buttons_[order[k]]->setFrame({boxWidth / 2 * static_cast<double>(k), y, boxWidth / 2, kButtonHeight});
        }
        y += kButtonHeight;
    } else {
        for (std::size_t k : order) {
            buttons_[k]->setFrame({0, y, boxWidth, kButtonHeight});
            y += kButtonHeight;
        }
    }
    const gfx::Rect b = bounds();
    // The box is as tall as the final y and is centred in the alert's bounds, which show() sets to
    // the window's bounds.
    box_->setFrame({(b.width() - boxWidth) / 2, (b.height() - y) / 2, boxWidth, y});
}

void AlertView::show() {
    if (isVisible()) return;
    auto window = Window::keyWindow();
    if (!window) {
        fnd::log("ui: an alert needs a key window");
        return;
    }
    setFrame(window->bounds());
    // build() runs on every show, so texts changed since an earlier show take effect.
    build();
    window->addSubview(sharedAs<View>());
}

void AlertView::tapped(int index) {
    auto keep = sharedAs<AlertView>();
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

// animated is ignored. An alert that is not shown does nothing, so a repeated dismissal sends no
// second pair of calls.
void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!isVisible()) return;
    auto keep = sharedAs<AlertView>();
    if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
    removeFromSuperview();
    if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

}  // namespace ui
