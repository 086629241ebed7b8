#pragma once
// The box shown over the chat while the user holds the record button: a microphone, bars of the
// voice level, and a hint that tells how to cancel ("手指上滑，取消发送" while the finger is on the
// button, "松开手指，取消发送" once it left it).

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

namespace zt {

class RecordView : public ui::View {
public:
    static constexpr const char* kSlideUpText = "手指上滑，取消发送";
    static constexpr const char* kReleaseText = "松开手指，取消发送";
    static constexpr double kSide = 140;
    static constexpr int kLevelBars = 6;

    explicit RecordView(const gfx::Rect& frame);
    ~RecordView() override;

    static std::shared_ptr<RecordView> make(const gfx::Rect& frame);

    // 0 (silence) to 1; other values are clamped.
    void setVoiceLevel(double level);
    double voiceLevel() const { return level_; }
    // The number of level bars lit.
    int litBars() const;

    void recordButtonTouchDown();
    void recordButtonTouchUpInside();
    void recordButtonTouchUpOutside();
    void recordButtonDragInside();
    void recordButtonDragOutside();

    const std::shared_ptr<ui::Label>& textLabel() const { return text_; }
    // Whether a release now cancels.
    bool isOutside() const { return outside_; }

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    std::shared_ptr<ui::Label> text_;
    double level_ = 0;
    bool outside_ = false;
};

}  // namespace zt
