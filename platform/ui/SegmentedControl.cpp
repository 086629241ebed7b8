/*
 * Keeps an ordered list of segments, each with a title, an enabled flag and a label subview, plus
 * a selected index and a pressed index that both use noSegment for none. Every change to the list,
 * the selection, the tint or the title attributes ends in updateLabels, which recolours each label
 * from its state and asks for a redraw. The segments split the bounds into equal widths:
 * layoutSubviews places the labels on those rects, and draw paints the fills, dividers and border
 * on them. Touch tracking moves pressed_ as the finger moves and copies it to selected_ only when
 * the finger lifts on the same segment.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double kCornerRadius = 4;
constexpr double kBorderWidth = 1;
constexpr double kDefaultFontSize = 13;

}  // namespace

SegmentedControl::SegmentedControl() : Control(gfx::Rect{0, 0, 0, defaultHeight}) { setup(); }

SegmentedControl::SegmentedControl(const std::vector<std::string>& items)
    : Control(gfx::Rect{0, 0, 0, defaultHeight}) {
    setup();
    for (const auto& item : items) insertSegmentWithTitle(item, numberOfSegments());
    // Width is 60 points per segment, with a floor of one segment: three titles give 180, and none
    // gives 60.
    setWidth(std::max(1, numberOfSegments()) * 60.0);
}

SegmentedControl::SegmentedControl(const gfx::Rect& frame) : Control(frame) { setup(); }

SegmentedControl::~SegmentedControl() = default;

void SegmentedControl::setup() { tint_ = gfx::Color::rgb(0, 122, 255); }

void SegmentedControl::insertSegmentWithTitle(std::string title, int index, bool) {
    // An index past the end appends, so with 2 segments an index of 10 becomes 2; a negative index
    // inserts at the front.
    index = std::clamp(index, 0, numberOfSegments());
    Segment segment;
    segment.title = std::move(title);
    segment.label = std::make_shared<Label>();
    segment.label->setUserInteractionEnabled(false);
    segment.label->setTextAlignment(gfx::TextAlignment::center);
    segment.label->setText(segment.title);
    addSubview(segment.label);
    segments_.insert(segments_.begin() + index, std::move(segment));
    // Shifts the selection so it stays on the same segment: with segment 1 selected, an insert at
    // 0 makes it 2. noSegment (-1) is never at or above the clamped index, so no selection stays
    // no selection.
    if (selected_ >= index) ++selected_;
    updateLabels();
    setNeedsLayout();
}

void SegmentedControl::removeSegmentAtIndex(int index, bool) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[std::size_t(index)].label->removeFromSuperview();
    segments_.erase(segments_.begin() + index);
    // Removing the selected segment clears the selection; removing one before it moves the index
    // down by one.
    if (selected_ == index) {
        selected_ = noSegment;
    } else if (selected_ > index) {
        --selected_;
    }
    updateLabels();
    setNeedsLayout();
}

void SegmentedControl::removeAllSegments() {
    for (auto& s : segments_) s.label->removeFromSuperview();
    segments_.clear();
    selected_ = noSegment;
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[std::size_t(index)].title : std::string();
}

void SegmentedControl::setTitleForSegmentAtIndex(std::string title, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[std::size_t(index)].title = std::move(title);
    segments_[std::size_t(index)].label->setText(segments_[std::size_t(index)].title);
}

bool SegmentedControl::isEnabledForSegmentAtIndex(int index) const {
    // Out-of-range indexes, noSegment included, count as disabled. Tracking relies on this to
    // ignore touches that miss every segment.
    return index >= 0 && index < numberOfSegments() && segments_[std::size_t(index)].enabled;
}

void SegmentedControl::setEnabledForSegmentAtIndex(bool enabled, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[std::size_t(index)].enabled = enabled;
    updateLabels();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = index >= 0 && index < numberOfSegments() ? index : noSegment;
    updateLabels();
}

void SegmentedControl::setTintColor(gfx::Color color) {
    tint_ = color;
    updateLabels();
}

void SegmentedControl::setTitleTextAttributes(TitleTextAttributes attributes, ControlState state) {
    // Attributes are keyed by the state's integer value, and setting a state again replaces all of
    // its earlier attributes.
    attributes_[std::uint32_t(state)] = std::move(attributes);
    updateLabels();
}

std::optional<TitleTextAttributes> SegmentedControl::titleTextAttributesForState(ControlState state) const {
    auto it = attributes_.find(std::uint32_t(state));
    return it == attributes_.end() ? std::nullopt : std::optional(it->second);
}

void SegmentedControl::updateLabels() {
    // Merges a state's own attributes with the normal state's: a colour or font the state lacks is
    // taken from normal.
    auto lookup = [&](ControlState state) -> TitleTextAttributes {
        TitleTextAttributes result;
        if (auto a = titleTextAttributesForState(state)) result = *a;
        if (auto normal = titleTextAttributesForState(ControlState::normal)) {
            if (!result.color) result.color = normal->color;
            if (!result.font) result.font = normal->font;
        }
        return result;
    };
    for (int i = 0; i < numberOfSegments(); ++i) {
        auto& s = segments_[std::size_t(i)];
        const bool selected = i == selected_;
        // A pressed segment shows as highlighted even when it is also the selected one, so
        // pressing takes priority over selection.
        const ControlState state = i == pressed_ ? ControlState::highlighted
                                   : selected    ? ControlState::selected
                                                 : ControlState::normal;
        const TitleTextAttributes a = lookup(state);
        // With no colour set, the selected segment's title is white, since it sits on the tint
        // fill, and the others use the tint. This fallback goes by selection, not by the
        // highlighted state.
        gfx::Color color = a.color.value_or(selected ? gfx::Color::white() : tint_);
        // A disabled control or segment keeps its colour but scales its alpha by 0.4, so fully
        // opaque text drops to 0.4.
        if (!isEnabled() || !s.enabled) color = color.withAlpha(color.a * 0.4);
        s.label->setTextColor(color);
        s.label->setFont(a.font.value_or(gfx::Font::system(kDefaultFontSize)));
    }
    setNeedsDisplay();
}

gfx::Rect SegmentedControl::rectForSegmentAtIndex(int index) const {
    if (index < 0 || index >= numberOfSegments()) return {};
    const gfx::Rect b = bounds();
    // Segments share the width equally: 180 points over 3 segments gives 60 each, so index 2
    // starts at x 120. The range check comes first, which also keeps an empty control from
    // dividing by zero.
    const double w = b.size.width / numberOfSegments();
    return {b.origin.x + w * index, b.origin.y, w, b.size.height};
}

int SegmentedControl::segmentAtPoint(gfx::Point point) const {
    if (!bounds().contains(point)) return noSegment;
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (rectForSegmentAtIndex(i).contains(point)) return i;
    }
    return noSegment;
}

std::shared_ptr<Label> SegmentedControl::labelForSegmentAtIndex(int index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[std::size_t(index)].label : nullptr;
}

void SegmentedControl::layoutSubviews() {
    for (int i = 0; i < numberOfSegments(); ++i) {
        // Labels get 2 points of horizontal padding inside their segment rect.
        segments_[std::size_t(i)].label->setFrame(rectForSegmentAtIndex(i).inset(2, 0));
    }
}

void SegmentedControl::draw(gfx::Painter& painter, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    const int n = numberOfSegments();
    const gfx::Color tint = isEnabled() ? tint_ : tint_.withAlpha(tint_.a * 0.4);
    painter.save();
    // Clipping to the rounded border makes the fills of the end segments follow the corners.
    painter.clipToRoundedRect(b, kCornerRadius);
    if (selected_ != noSegment) painter.fillRect(rectForSegmentAtIndex(selected_), tint);
    // A pressed segment that is not the selected one gets a light wash of the tint at a fixed
    // alpha of 0.2.
    if (pressed_ != noSegment && pressed_ != selected_) painter.fillRect(rectForSegmentAtIndex(pressed_), tint.withAlpha(0.2));
    // Draws one divider at the left edge of each segment after the first, so n segments get n - 1
    // lines.
    for (int i = 1; i < n; ++i) {
        const double x = rectForSegmentAtIndex(i).minX();
        painter.drawLine({x, b.minY()}, {x, b.maxY()}, tint, kBorderWidth);
    }
    painter.restore();
    // The border is stroked after restore so the clip does not cut it. It is inset by half its
    // width so the whole stroke falls inside the bounds.
    painter.strokeRoundedRect(b.inset(kBorderWidth / 2, kBorderWidth / 2), kCornerRadius, tint, kBorderWidth);
}

bool SegmentedControl::beginTracking(const Touch& touch, const Event&) {
    const int i = segmentAtPoint(touch.locationInView(this));
    // A touch outside every segment, or on a disabled one, presses nothing. Returning true keeps
    // tracking either way.
    pressed_ = isEnabledForSegmentAtIndex(i) ? i : noSegment;
    updateLabels();
    return true;
}

bool SegmentedControl::continueTracking(const Touch& touch, const Event&) {
    const int i = segmentAtPoint(touch.locationInView(this));
    const int pressed = isEnabledForSegmentAtIndex(i) ? i : noSegment;
    // Dragging off the segment clears the press, and dragging back onto it restores the press.
    // Labels are redone only when the pressed segment actually changes.
    if (pressed != pressed_) {
        pressed_ = pressed;
        updateLabels();
    }
    return true;
}

void SegmentedControl::endTracking(const Touch* touch, const Event&) {
    const int pressed = pressed_;
    pressed_ = noSegment;
    // Holds a strong reference while actions run, because a target may drop the last other
    // reference to this control.
    auto keep = weak_from_this().lock();
    // A missing touch, no pressed segment, or a lift over a different segment ends tracking
    // without selecting anything.
    if (!touch || pressed == noSegment || segmentAtPoint(touch->locationInView(this)) != pressed) {
        updateLabels();
        return;
    }
    // A momentary control reports every tap; a normal control sends nothing when the already
    // selected segment is tapped again.
    const bool changed = pressed != selected_ || momentary_;
    selected_ = pressed;
    updateLabels();
    if (changed) sendActionsForControlEvents(ControlEvent::valueChanged);
    // The momentary reset happens after the action is sent, so the action still sees the tapped
    // index as selected.
    if (momentary_) setSelectedSegmentIndex(noSegment);
}

void SegmentedControl::cancelTracking(const Event&) {
    pressed_ = noSegment;
    updateLabels();
}

}  // namespace ui
