#pragma once
// A button with a check box that belongs to a named group: checking one button of a group unchecks
// the others of the same group, and the button's delegate learns which one was checked.
//
// The group registry lists buttons without owning them, and a button leaves its group when it is
// destroyed, so buttons of closed choosers do not pile up. Main thread only.

#include "platform/ui/Button.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

class QRadioButton;

class QRadioButtonDelegate {
public:
    virtual ~QRadioButtonDelegate() = default;
    virtual void didSelectedRadioButtonGroupId(QRadioButton& radio, const std::string& groupId) {
        (void)radio;
        (void)groupId;
    }
};

class QRadioButton : public ui::Button {
public:
    static constexpr double iconSize = 16;
    static constexpr double iconGap = 5;

    // Joins the group, shows "选择框@x" unchecked and "选择后@x" checked, and checks itself on a tap.
    QRadioButton(std::weak_ptr<QRadioButtonDelegate> delegate, std::string groupId);
    ~QRadioButton() override;

    std::weak_ptr<QRadioButtonDelegate> delegate;
    std::int32_t btnId = 0;
    std::optional<std::string> bankName;
    std::optional<std::string> bankCode;

    const std::string& groupId() const { return groupId_; }

    bool checked() const { return checked_; }
    // Checking unchecks the rest of the group and tells the delegate; unchecking tells nobody.
    void setChecked(bool checked);

    void addToGroup();
    // Leaves the group; the group goes when its last button leaves.
    void removeFromGroup();
    void uncheckOtherRadios();
    // The tap: checks an unchecked button; a checked one stays as it is.
    void radioBtnChecked();

    // How many buttons the group lists now (0 when there is no such group).
    static std::size_t numberOfButtonsInGroup(std::string_view groupId);

    // The check box at the left edge, centred vertically; title and background to its right.
    gfx::Rect imageRectForContentRect(const gfx::Rect& contentRect) override;
    gfx::Rect titleRectForContentRect(const gfx::Rect& contentRect) override;
    gfx::Rect backgroundRectForBounds(const gfx::Rect& bounds) override;

private:
    void tellDelegate();

    const std::string groupId_;
    bool checked_ = false;
};

}  // namespace zt
