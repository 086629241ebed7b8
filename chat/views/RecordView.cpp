/*
 * Draws the box shown while a voice message is recorded: a translucent rounded square with a
 * microphone, a column of level bars and a hint label. The toolbar calls the recordButton methods
 * as the touch moves. These switch the label between the slide-up hint and the release hint on its
 * coloured background, and setVoiceLevel lights the bars.
 */
#include "chat/views/RecordView.h"

#include "chat/views/ChatPictures.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace zt {

namespace {

const gfx::Color kBox = gfx::Color::white(0, 0.6);
const gfx::Color kCancelBack = gfx::Color::rgb(160, 40, 40, 0.9);

}  // namespace

std::shared_ptr<RecordView> RecordView::make(const gfx::Rect& frame) { return std::make_shared<RecordView>(frame); }

RecordView::RecordView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    // The box takes no touches itself.
    setUserInteractionEnabled(false);
    text_ = std::make_shared<ui::Label>();
    text_->setFont(gfx::Font::system(13));
    text_->setTextColor(gfx::Color::white());
    text_->setTextAlignment(gfx::TextAlignment::center);
    text_->setCornerRadius(3);
    text_->setText(kSlideUpText);
    addSubview(text_);
}

RecordView::~RecordView() = default;

void RecordView::setVoiceLevel(double level) {
    // A NaN or infinite level counts as 0, others are clamped to 0–1, and the box redraws only on
    // a change.
    level = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
    if (level == level_) return;
    level_ = level;
    setNeedsDisplay();
}

// Rounding up lights at least one bar for any level above zero and all bars at 1. The tiny
// tolerance keeps a product a hair above a whole number from lighting one bar too many.
int RecordView::litBars() const { return int(std::ceil(level_ * kLevelBars - 1e-9)); }

void RecordView::recordButtonTouchDown() {
    outside_ = false;
    setVoiceLevel(0);
    text_->setText(kSlideUpText);
    text_->setBackgroundColor(gfx::Color::clear());
}

void RecordView::recordButtonTouchUpInside() { setVoiceLevel(0); }

void RecordView::recordButtonTouchUpOutside() { setVoiceLevel(0); }

void RecordView::recordButtonDragInside() {
    outside_ = false;
    text_->setText(kSlideUpText);
    text_->setBackgroundColor(gfx::Color::clear());
}

void RecordView::recordButtonDragOutside() {
    outside_ = true;
    text_->setText(kReleaseText);
    text_->setBackgroundColor(kCancelBack);
}

void RecordView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto b = bounds();
    text_->setFrame({8, b.size.height - 30, b.size.width - 16, 22});
}

void RecordView::draw(gfx::Painter& painter, const gfx::Rect&) {
    const auto b = bounds();
    painter.fillRoundedRect(b, 10, kBox);
    const double side = b.size.height * 0.5;
    const gfx::Rect mic{b.size.width * 0.22, b.size.height * 0.14, side * 0.7, side};
    painter.drawPicture(*ChatPictures::microphone(side), mic, gfx::ContentMode::aspectFit);
    // Level bars beside the microphone, growing in length from the bottom one up.
    const double barX = mic.maxX() + 10;
    const double barH = 4;
    // The gap spreads the bars evenly over the microphone's height.
    const double gap = (side - kLevelBars * barH) / (kLevelBars - 1);
    const int lit = litBars();
    for (int i = 0; i < kLevelBars; ++i) {
        const double y = mic.maxY() - barH - i * (barH + gap);
        // Bar i sits i steps above the bottom one and is 8 + 5i long: 8, 13, 18 and so on.
        const double w = 8 + i * 5;
        painter.fillRoundedRect({barX, y, w, barH}, 1, i < lit ? gfx::Color::white() : gfx::Color::white(1, 0.25));
    }
}

}  // namespace zt
