#pragma once
// A round on/off box drawn from plain views: an outer circle (blue when on, grey when off), a white
// inner circle and, when on, a blue dot. A tap inverts it; every change of state sends valueChanged.
// A RadioGroup holding several boxes keeps one of them chosen.
//
// The box is between 25 and 31 points high and at least 25 wide; frames outside that are adjusted.
// Its caption, when it has one, stands right of the circle.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Control.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace zt {

class RadioBox : public ui::Control {
public:
    static constexpr double animationDuration = 0.2;
    static constexpr gfx::Color onColor = gfx::Color::blue();

    explicit RadioBox(const gfx::Rect& frame = {});
    ~RadioBox() override;

    // The size rule: a height above 31 becomes 31, a height or width below 25 becomes 25.
    static gfx::Rect roundRect(const gfx::Rect& rect);
    // Adjusted by roundRect, then laid out again.
    void setFrame(const gfx::Rect& frame);
    void setBounds(const gfx::Rect& bounds);

    bool isOn() const { return on_; }
    // Nothing when the state does not change; otherwise animates to the new look and sends
    // valueChanged.
    void setOn(bool on);

    // Set when the user's tap (or the group) chose the box; cleared by the group.
    bool isClick = false;
    // Identifies the box within its group.
    std::int64_t value = 0;

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    std::optional<gfx::Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<gfx::Color> color);
    std::optional<gfx::Font> textFont() const { return textFont_; }
    void setTextFont(std::optional<gfx::Font> font);

    gfx::Color onTintColor() const { return onTintColor_; }
    void setOnTintColor(gfx::Color color);
    gfx::Color tintColor() const { return tintColor_; }
    void setTintColor(gfx::Color color);
    gfx::Color boxColor() const { return boxColor_; }
    void setBoxColor(gfx::Color color);
    gfx::Color boxBgColor() const { return boxBgColor_; }
    void setBoxBgColor(gfx::Color color);

    // The parts, in the container in this order: the on circle, the off circle, the inner circle
    // (offKnobView), the dot (knobView) and, right of them, the picture and the caption.
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::View>& onBoxView() const { return onBoxView_; }
    const std::shared_ptr<ui::View>& offBoxView() const { return offBoxView_; }
    const std::shared_ptr<ui::View>& offKnobView() const { return offKnobView_; }
    const std::shared_ptr<ui::View>& knobView() const { return knobView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& lbText() const { return lbText_; }

    void layoutSubviews() override;
    // The tap: inverts the state and marks the box as chosen by the user.
    void handleTapTapGestureRecognizerEvent();

private:
    void commonInit();
    // Frames of the parts for the box's present height.
    struct Geometry;
    Geometry geometry() const;
    void layoutDot(bool on);
    void layoutCircles(bool on);

    bool on_ = false;
    std::optional<std::string> text_;
    std::optional<gfx::Color> textColor_;
    std::optional<gfx::Font> textFont_;
    gfx::Color onTintColor_ = gfx::Color::rgb(137, 137, 137);
    gfx::Color tintColor_ = gfx::Color::white(0.75);
    gfx::Color boxColor_ = gfx::Color::white(0.8);
    gfx::Color boxBgColor_ = gfx::Color::white(1.0);

    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> onBoxView_;
    std::shared_ptr<ui::View> offBoxView_;
    std::shared_ptr<ui::View> offKnobView_;
    std::shared_ptr<ui::View> knobView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> lbText_;
};

}  // namespace zt
