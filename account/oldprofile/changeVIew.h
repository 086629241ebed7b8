#pragma once
// The older profile form, from the interface file "Change" on screens wider than 320 points and
// "change5" otherwise: the head picture with the name and phone beside it, then the name,
// identity number, phone, address and e-mail fields divided by grey lines, and the confirm button.
// initWithFun() loads it and applies the corners, colours and keyboards.

#include "app/ZQView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace zt {

class changeVIew : public ZQView {
public:
    static constexpr gfx::Color lineColor() { return gfx::Color::rgb(220, 220, 220); }
    static constexpr gfx::Color sureColor() { return gfx::Color::rgb(73, 186, 184); }

    using ZQView::ZQView;

    static std::string fileForWidth(double width);
    static std::shared_ptr<changeVIew> initWithFun();

    std::shared_ptr<ui::ImageView> peopleImage;
    std::shared_ptr<ui::Label> nameTileLabel, numberLabel;
    std::shared_ptr<ui::TextField> nameText, numberText, numberTwoText, addText, emalAddText;
    std::shared_ptr<ui::Button> sureBtn;
    std::shared_ptr<ui::View> oneLine, twoLine, threeLine, foreLine, fiveLine;
};

}  // namespace zt
