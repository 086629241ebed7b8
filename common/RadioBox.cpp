/*
 * Builds a round on/off control from stacked plain views inside a clipping container and derives
 * every part's frame from the box's height. A tap on the box, seen when its tap gesture ends,
 * inverts the state; setOn animates the dot first, then swaps the circles, and sends valueChanged.
 * Frames passed in are first bounded by roundRect, and layoutSubviews re-applies all frames and
 * corner radii for the current height and state.
 */
#include "common/RadioBox.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <utility>

namespace zt {

// With Hc the box's height, k = Hc - 8 and m = (Hc - k) / 2 the parts sit on one centre.
struct RadioBox::Geometry {
    gfx::Rect circle;   // the on and the off circle
    gfx::Rect inner;    // the inner circle
    gfx::Rect dotOn;    // the dot of the on state
    gfx::Rect dotOff;   // the dot shrunk to the centre
    gfx::Rect dotStart; // the dot as it is made
    gfx::Rect side;     // picture and caption
    double k = 0;
};

// For a height of 30: k = 22, m = 4; circle 0,0,30; inner 2,2,26; dot on 6,6,18; dot made at
// 10,10,10; shrunk dot 15,15,0, so all centres lie at 15 and the side area starts at x = 40.
RadioBox::Geometry RadioBox::geometry() const {
    const double hc = bounds().size.height;
    const double w = bounds().size.width;
    const double k = hc - 8;
    // m is always 4, since k is always the height minus 8.
    const double m = (hc - k) * 0.5;
    Geometry g;
    g.k = k;
    g.circle = {0, 0, hc, hc};
    g.inner = {m - 2, m - 2, k + 4, k + 4};
    g.dotOn = {m + 2, m + 2, k - 4, k - 4};
    g.dotOff = {hc / 2, hc / 2, 0, 0};
    g.dotStart = {m + 6, m + 6, k - 12, k - 12};
    // Clamped at 0 so that a narrow box gets an empty caption area rather than a negative width.
    g.side = {hc + 10, 0, std::max(0.0, w - (hc + 10)), hc};
    return g;
}

// The frame is bounded before the base is built, so commonInit already lays out for an allowed
// height.
RadioBox::RadioBox(const gfx::Rect& frame) : ui::Control(roundRect(frame)) {
    commonInit();
    isClick = false;
}

RadioBox::~RadioBox() = default;

gfx::Rect RadioBox::roundRect(const gfx::Rect& rect) {
    gfx::Rect r = rect;
    // A height of 40 becomes 31 and one of 20 becomes 25; a width of 10 becomes 25, and wider
    // widths are kept.
    if (r.size.height > 31) r.size.height = 31;
    if (r.size.height < 25) r.size.height = 25;
    if (r.size.width < 25) r.size.width = 25;
    return r;
}

void RadioBox::setFrame(const gfx::Rect& frame) {
    ui::Control::setFrame(roundRect(frame));
    // Each part's frame depends on the height, so every frame change needs a new layout.
    setNeedsLayout();
}

void RadioBox::setBounds(const gfx::Rect& bounds) {
    ui::Control::setBounds(roundRect(bounds));
    setNeedsLayout();
}

void RadioBox::commonInit() {
    setBackgroundColor(gfx::Color::clear());
    containerView_ = ui::View::create(bounds());
    containerView_->setClipsToBounds(true);
    addSubview(containerView_);

    const Geometry g = geometry();
    onBoxView_ = ui::View::create(g.circle);
    onBoxView_->setCornerRadius(g.circle.size.height / 2);
    onBoxView_->setBackgroundColor(onTintColor_);
    offBoxView_ = ui::View::create(g.circle);
    offBoxView_->setCornerRadius(g.circle.size.height / 2);
    offBoxView_->setBackgroundColor(tintColor_);
    offKnobView_ = ui::View::create(g.inner);
    // Half the inner circle's side (k + 4), so it stays a circle: 13 for k = 22.
    offKnobView_->setCornerRadius(g.k / 2 + 2);
    offKnobView_->setBackgroundColor(boxBgColor_);
    // The dot starts in its intermediate frame until the first layout places it for the current
    // state.
    knobView_ = ui::View::create(g.dotStart);
    // Half of the on dot's side (k - 4): 9 for k = 22.
    knobView_->setCornerRadius(g.k / 2 - 2);
    knobView_->setBackgroundColor(onColor);
    imageView_ = ui::View::create<ui::ImageView>(g.side);
    lbText_ = ui::View::create<ui::Label>(g.side);
    lbText_->setFont(gfx::Font::system(14));
    // The order of adding sets the stacking: the dot ends above the inner circle, which lies above
    // both outer circles.
    for (const auto& part : {onBoxView_, offBoxView_, offKnobView_, knobView_}) containerView_->addSubview(part);
    containerView_->addSubview(imageView_);
    containerView_->addSubview(lbText_);

    addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>([](ui::TapGestureRecognizer& tap) {
        // Acts only once the tap has ended, and only when the recognizer's view is a RadioBox.
        if (tap.state() != ui::GestureState::ended) return;
        if (auto* box = dynamic_cast<RadioBox*>(tap.viewPtr())) box->handleTapTapGestureRecognizerEvent();
    }));
}

void RadioBox::layoutDot(bool on) {
    const Geometry g = geometry();
    // Off shrinks the dot to zero size at the centre, so during the animation it collapses into
    // the middle.
    knobView_->setFrame(on ? g.dotOn : g.dotOff);
}

void RadioBox::layoutCircles(bool on) {
    const Geometry g = geometry();
    if (on) {
        onBoxView_->setFrame(g.circle);
        // In the on state the on circle is repainted in onColor.
        onBoxView_->setBackgroundColor(onColor);
        // A zero frame hides the circle that does not belong to the state.
        offBoxView_->setFrame({});
    } else {
        onBoxView_->setFrame({});
        offBoxView_->setFrame(g.circle);
    }
}

void RadioBox::layoutSubviews() {
    ui::Control::layoutSubviews();
    const Geometry g = geometry();
    containerView_->setFrame(bounds());
    offKnobView_->setFrame(g.inner);
    offKnobView_->setCornerRadius(g.k / 2 + 2);
    onBoxView_->setCornerRadius(g.circle.size.height / 2);
    offBoxView_->setCornerRadius(g.circle.size.height / 2);
    knobView_->setCornerRadius(g.k / 2 - 2);
    imageView_->setFrame(g.side);
    lbText_->setFrame(g.side);
    // Applied without animation, so a layout pass jumps straight to the current state.
    layoutDot(on_);
    layoutCircles(on_);
}

void RadioBox::handleTapTapGestureRecognizerEvent() {
    // Marked before the change is sent, so that the group sees which box the user chose.
    isClick = true;
    setOn(!on_);
}

void RadioBox::setOn(bool on) {
    // Equal states return early, so no animation runs and no valueChanged is sent.
    if (on == on_) return;
    on_ = on;
    // The dot moves first; the circles follow when it is done (for the state the box has by then).
    std::weak_ptr<RadioBox> weak = sharedAs<RadioBox>();
    ui::Animation::animate(animationDuration, [this, on] { layoutDot(on); },
                           [weak](bool) {
                               // Reads on_ when the dot's animation ends, so after quick changes
                               // the circles match the latest state.
                               if (auto self = weak.lock()) self->layoutCircles(self->on_);
                           });
    // Kept alive through the actions: a group may rebuild itself in them.
    auto keep = sharedAs<RadioBox>();
    sendActionsForControlEvents(ui::ControlEvent::valueChanged);
}

void RadioBox::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    // An absent text clears the label by showing an empty string.
    lbText_->setText(text_.value_or(""));
}

void RadioBox::setTextColor(std::optional<gfx::Color> color) {
    textColor_ = color;
    // Absent colour or font is stored but leaves the label's current one in place.
    if (color) lbText_->setTextColor(*color);
}

void RadioBox::setTextFont(std::optional<gfx::Font> font) {
    textFont_ = font;
    if (font) lbText_->setFont(*font);
}

void RadioBox::setOnTintColor(gfx::Color color) {
    // Equal colours return early; each of these setters repaints only the one view it controls.
    if (color == onTintColor_) return;
    onTintColor_ = color;
    onBoxView_->setBackgroundColor(color);
}

void RadioBox::setTintColor(gfx::Color color) {
    if (color == tintColor_) return;
    tintColor_ = color;
    offBoxView_->setBackgroundColor(color);
}

void RadioBox::setBoxColor(gfx::Color color) {
    if (color == boxColor_) return;
    boxColor_ = color;
    knobView_->setBackgroundColor(color);
}

void RadioBox::setBoxBgColor(gfx::Color color) {
    if (color == boxBgColor_) return;
    boxBgColor_ = color;
    offKnobView_->setBackgroundColor(color);
}

}  // namespace zt
