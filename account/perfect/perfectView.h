#pragma once
// The complete-profile form, from the interface file "PerfectView45" on a screen 320 points wide and
// "PerfectView6" otherwise: a framed panel with the name, the identity number, the phone number,
// the address (whereId) and the e-mail, divided by grey lines, and the upload button.
// initWithFun() loads it and applies the colours, corners and keyboards.

#include "app/ZQView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace zt {

class perfectView : public ZQView {
public:
    static constexpr gfx::Color g2() { return gfx::Color::rgb(170, 170, 170); }
    static constexpr gfx::Color tint() { return gfx::Color::rgb(73, 186, 184); }

    using ZQView::ZQView;

    static std::string fileForWidth(double width);
    static std::shared_ptr<perfectView> initWithFun();

    std::shared_ptr<ui::View> backView;
    std::shared_ptr<ui::View> lineOne, lineTwo, lineThree, lineTired;
    std::shared_ptr<ui::TextField> userName, idCard, phoneNumber, whereId, emalId;
    std::shared_ptr<ui::Button> uploadBtn;
};

}  // namespace zt
