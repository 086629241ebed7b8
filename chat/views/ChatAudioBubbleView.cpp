/*
 * Draws a voice bubble on top of ChatBaseBubbleView. setModel fills the length label and the wave
 * picture. layoutSubviews places both inside the base's content rect, mirrored by sender. draw
 * adds the unplayed dot after the base bubble.
 */
#include "chat/views/ChatAudioBubbleView.h"

#include "chat/views/ChatPictures.h"
#include "chat/views/ChatRouterEvents.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <vector>

namespace zt {

namespace {

constexpr double kWaveSide = 20;
constexpr double kDotSide = 8;

}  // namespace

ChatAudioBubbleView::ChatAudioBubbleView() {
    waves_ = std::make_shared<ui::ImageView>();
    waves_->setContentMode(gfx::ContentMode::center);
    waves_->setAnimationDuration(1.0);
    addSubview(waves_);
    time_ = std::make_shared<ui::Label>();
    time_->setFont(gfx::Font::system(14));
    addSubview(time_);
}

ChatAudioBubbleView::~ChatAudioBubbleView() = default;

gfx::Size ChatAudioBubbleView::contentSizeForModel(const MessageModel& model) {
    // Lengths are clamped to 0–60 s and mapped linearly: 30 s gives 60 + 120 × 30 / 60 = 120
    // points wide, 90 s gives 180, and a negative length gives 60.
    const double seconds = double(std::clamp<std::int64_t>(model.time, 0, 60));
    return {std::round(kMinWidth + (kMaxWidth - kMinWidth) * seconds / 60), kHeight};
}

void ChatAudioBubbleView::setModel(std::shared_ptr<MessageModel> model) {
    if (model) {
        const bool sender = model->isSender;
        // A null model leaves the subviews as they were but still reaches the base class.
        time_->setText(std::to_string(model->time) + "'");
        time_->setTextColor(sender ? gfx::Color::white() : gfx::Color::darkGray());
        time_->setTextAlignment(sender ? gfx::TextAlignment::left : gfx::TextAlignment::right);
        // The still picture is the last frame (index 2 of 3); while playing, frames 0 to 2 cycle
        // over the 1-second duration set in the constructor.
        waves_->setPicture(ChatPictures::voiceWaves(sender, kAnimationFrames - 1));
        if (model->isPlaying) {
            std::vector<gfx::PictureRef> frames;
            for (int step = 0; step < kAnimationFrames; ++step) frames.push_back(ChatPictures::voiceWaves(sender, step));
            waves_->setAnimationPictures(std::move(frames));
            waves_->startAnimating();
        } else {
            waves_->stopAnimating();
        }
    }
    ChatBaseBubbleView::setModel(std::move(model));
}

bool ChatAudioBubbleView::showsUnplayedDot() const {
    return model() && !model()->isSender && !model()->isPlayed;
}

std::optional<std::string> ChatAudioBubbleView::tapEventName() const { return kRouterEventAudioBubbleTapEventName; }

void ChatAudioBubbleView::layoutSubviews() {
    ChatBaseBubbleView::layoutSubviews();
    const auto content = contentRect();
    const bool sender = model() && model()->isSender;
    // The waves sit at the content's right edge for the user's own voices and at the left for
    // received ones; the label takes the other side.
    const double waveX = sender ? content.maxX() - kWaveSide : content.minX();
    waves_->setFrame({waveX, content.midY() - kWaveSide / 2, kWaveSide, kWaveSide});
    // A 4-point gap separates label and waves: content 100 wide leaves a label 76 wide, and the
    // width never goes below zero.
    const double labelWidth = std::max(0.0, content.size.width - kWaveSide - 4);
    const double labelX = sender ? content.minX() : content.minX() + kWaveSide + 4;
    time_->setFrame({labelX, content.minY(), labelWidth, content.size.height});
}

void ChatAudioBubbleView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    ChatBaseBubbleView::draw(painter, rect);
    // An 8-point dot sits 2 points in from the top right corner, drawn over the bubble.
    if (showsUnplayedDot())
        painter.fillEllipse({bounds().size.width - kDotSide - 2, 2, kDotSide, kDotSide}, gfx::Color::rgb(235, 60, 50));
}

}  // namespace zt
