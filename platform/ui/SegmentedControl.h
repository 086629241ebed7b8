#pragma once
// A row of titled segments of which one is selected. Setting the selection from code sends no
// action; a tap on another segment selects it and sends valueChanged once the finger lifts on it.
//
// Look: a border in the tint colour, the selected segment filled with it. Titles take the text
// attributes of their state (selected, highlighted while pressed, normal), falling back to the
// normal state's, then to the tint (white on the selected segment) and the system font of 13.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Control.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Label;

struct TitleTextAttributes {
    std::optional<gfx::Color> color;
    std::optional<gfx::Font> font;
};

class SegmentedControl : public Control {
public:
    static constexpr int noSegment = -1;
    static constexpr double defaultHeight = 29;

    SegmentedControl();
    explicit SegmentedControl(const std::vector<std::string>& items);
    explicit SegmentedControl(const gfx::Rect& frame);
    ~SegmentedControl() override;

    int numberOfSegments() const { return int(segments_.size()); }
    // index is clamped to 0..count. The selection stays on its segment.
    void insertSegmentWithTitle(std::string title, int index, bool animated = false);
    void removeSegmentAtIndex(int index, bool animated = false);
    void removeAllSegments();
    std::string titleForSegmentAtIndex(int index) const;
    void setTitleForSegmentAtIndex(std::string title, int index);
    bool isEnabledForSegmentAtIndex(int index) const;
    void setEnabledForSegmentAtIndex(bool enabled, int index);

    int selectedSegmentIndex() const { return selected_; }
    // From code: no action. An index out of range clears the selection.
    void setSelectedSegmentIndex(int index);
    // A momentary control selects nothing once the finger lifts (the action still runs).
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }

    gfx::Color tintColor() const { return tint_; }
    void setTintColor(gfx::Color color);
    void setTitleTextAttributes(TitleTextAttributes attributes, ControlState state);
    // The attributes set for exactly this state, if any.
    std::optional<TitleTextAttributes> titleTextAttributesForState(ControlState state) const;

    // The segment under a point in the control's coordinates, or noSegment.
    int segmentAtPoint(gfx::Point point) const;
    gfx::Rect rectForSegmentAtIndex(int index) const;
    // The label that shows a segment's title (for reading its look).
    std::shared_ptr<Label> labelForSegmentAtIndex(int index) const;

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

protected:
    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event& event) override;
    void cancelTracking(const Event& event) override;

private:
    struct Segment {
        std::string title;
        bool enabled = true;
        std::shared_ptr<Label> label;
    };

    void setup();
    void updateLabels();

    std::vector<Segment> segments_;
    int selected_ = noSegment;
    int pressed_ = noSegment;
    bool momentary_ = false;
    gfx::Color tint_;
    std::map<std::uint32_t, TitleTextAttributes> attributes_;
};

}  // namespace ui
