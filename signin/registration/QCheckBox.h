#pragma once
// A check box: a button showing "注册未对勾" unticked and "注册对勾" ticked, with its title to the
// right of the box. A tap toggles it; the delegate (held weakly) hears each change.

#include "platform/ui/Button.h"

#include <any>
#include <memory>

namespace zt {

class QCheckBox;

class QCheckBoxDelegate {
public:
    virtual ~QCheckBoxDelegate() = default;
    virtual void didSelectedCheckBoxChecked(QCheckBox& checkbox, bool checked) {
        (void)checkbox;
        (void)checked;
    }
};

class QCheckBox : public ui::Button {
public:
    static constexpr double boxSize = 15;
    static constexpr double titleX = 20;

    explicit QCheckBox(std::weak_ptr<QCheckBoxDelegate> delegate = {});

    std::weak_ptr<QCheckBoxDelegate> delegate;
    std::any userInfo;

    bool checked() const { return checked_; }
    // A value equal to the present one changes nothing and tells nobody.
    void setChecked(bool checked);
    // The tap: toggles.
    void checkboxBtnChecked();

    gfx::Rect imageRectForContentRect(const gfx::Rect& contentRect) override;
    gfx::Rect titleRectForContentRect(const gfx::Rect& contentRect) override;

private:
    void tellDelegate();

    bool checked_ = false;
};

}  // namespace zt
