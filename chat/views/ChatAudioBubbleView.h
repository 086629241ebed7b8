#pragma once
// A voice message: the sound waves and the length in seconds ("%d'"); the waves move while the
// model plays; a received voice that was never played carries a red dot. A tap raises
// kRouterEventAudioBubbleTapEventName.

#include "chat/views/ChatBaseBubbleView.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
}

namespace zt {

class ChatAudioBubbleView : public ChatBaseBubbleView {
public:
    static constexpr double kHeight = 24;
    static constexpr double kMinWidth = 60;
    static constexpr double kMaxWidth = 180;
    static constexpr int kAnimationFrames = 3;

    ChatAudioBubbleView();
    ~ChatAudioBubbleView() override;

    void setModel(std::shared_ptr<MessageModel> model) override;
    // Longer voices give wider bubbles, up to kMaxWidth at 60 s.
    static gfx::Size contentSizeForModel(const MessageModel& model);

    const std::shared_ptr<ui::ImageView>& wavesView() const { return waves_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return time_; }
    // Whether the unplayed dot shows.
    bool showsUnplayedDot() const;

    std::optional<std::string> tapEventName() const override;
    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    std::shared_ptr<ui::ImageView> waves_;
    std::shared_ptr<ui::Label> time_;
};

}  // namespace zt
