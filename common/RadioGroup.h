#pragma once
// A control holding RadioBoxes among its subviews that keeps one of them chosen: when the user
// chooses a box, the box chosen before is switched off and selectText takes the new box's text.
// The appearance setters pass their value on to every box without keeping it.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Control.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class RadioBox;

class RadioGroup : public ui::Control {
public:
    // Adds the controls as subviews, in order, and listens to the value changes of the boxes
    // among them.
    RadioGroup(const gfx::Rect& frame, const std::vector<std::shared_ptr<ui::Control>>& controls);
    ~RadioGroup() override;

    // The text of the box chosen last.
    std::optional<std::string> selectText;

    // Chooses every box whose value is the number (switching the others off); the number is not kept.
    void setSelectValue(std::int64_t value);

    void setTintColor(gfx::Color color);
    void setOnTintColor(gfx::Color color);
    void setBoxBgColor(gfx::Color color);
    void setBoxColor(gfx::Color color);
    void setTextColor(gfx::Color color);
    void setTextFont(const gfx::Font& font);

    // The boxes among the subviews, in subview order.
    std::vector<std::shared_ptr<RadioBox>> boxes() const;

    // A box changed: the box chosen is remembered, every other chosen box is switched off.
    void handleSwitchEvent(RadioBox& changed);

private:
    void commonInit();

    // Switching the other boxes off sends their own value changes; those are not choices.
    bool handling_ = false;
};

}  // namespace zt
