#pragma once
// The older user centre's view, from the interface file "UserConter" on screens wider than 320
// points and "userConter5s" otherwise: the head picture with the name and phone beside it on a
// grey panel, then name, identity number, phone, address and e-mail as caption and value, the
// button that opens the profile editor, separator lines. initWithFun() loads it and styles it.

#include "app/ZQView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

namespace zt {

class UserConterView : public ZQView {
public:
    static constexpr gfx::Color captionColor() { return gfx::Color::rgb(140, 140, 140); }
    static constexpr gfx::Color buttonColor() { return gfx::Color::rgb(170, 170, 170); }
    static constexpr gfx::Color lineColor() { return gfx::Color::rgb(220, 220, 220); }
    static constexpr gfx::Color panelColor() { return gfx::Color::rgb(236, 236, 236); }

    using ZQView::ZQView;

    static std::string fileForWidth(double width);
    static std::shared_ptr<UserConterView> initWithFun();

    // Gives the address label the height its text needs (any number of lines, centred).
    void fitAddress();

    std::shared_ptr<ui::ImageView> headerImageview;
    std::shared_ptr<ui::Label> nameLabel, phoneNumberLabel;
    std::shared_ptr<ui::Label> nameLabelone, nameLabelTwo, idCardLabelOne, idCardLabelTwo, phoneNumberOne,
        phonenumberTwo, addLabelOne, addLabelTwo, emalLabelOne, emalLabelTwo;
    std::shared_ptr<ui::Button> exchangeUserBtn;
    std::shared_ptr<ui::View> lineOne, lineTwo, lineThree, lineTired, lineFive, lineSix;
    std::shared_ptr<ui::View> oneView, twoView;
};

}  // namespace zt
