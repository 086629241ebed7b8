#pragma once
// The about page's view, built in code in the 320 x 568 design, scaled: the header picture "er",
// "分享到" over the area that holds the share grid, the customer-service row with the number as
// the dial button's title, and the grey dividers. The dial button hands "tel://<number>" to the
// application's URL opener; a number that is not plain digits is not dialled (ServicePhone).

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class AboutUsView : public ui::View {
public:
    static constexpr gfx::Color grey() { return gfx::Color::rgb(170, 170, 170); }

    explicit AboutUsView(const gfx::Rect& frame);
    // Builds the children; once the view is owned.
    void creatChildView();

    std::shared_ptr<ui::ImageView> aboutHeaderIV;
    std::shared_ptr<ui::View> shareView;
    std::shared_ptr<ui::Button> phoneBtn;

    // False when nothing was handed to the opener.
    bool ringupPhoneAction();
};

}  // namespace zt
