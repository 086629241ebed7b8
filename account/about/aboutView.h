#pragma once
// The about view of the interface files "aboutView4s" (a main screen 480 points high),
// "aboutView6p" (736) and "aboutView" (any other): the header picture, "分享到" over the area for
// the share targets, and the customer-service row with the number on its button, between grey
// dividers. Nothing creates it; the about page builds its own (AboutUsView). initWithFun() loads it
// and applies the colours.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace zt {

class aboutView : public ui::View {
public:
    static constexpr gfx::Color grey() { return gfx::Color::rgb(170, 170, 170); }

    using ui::View::View;

    // The interface file for a main screen of this height.
    static std::string fileForHeight(double height);
    // A new view from the file for the main screen, or none when it cannot be built.
    static std::shared_ptr<aboutView> initWithFun();

    // The outlets; the view itself holds them as its subviews.
    std::weak_ptr<ui::Label> shareLabel;
    std::weak_ptr<ui::View> oneLineVIew;
    std::weak_ptr<ui::View> shareView;
    std::weak_ptr<ui::View> twoLineVIew;
    std::weak_ptr<ui::View> backView;
    std::weak_ptr<ui::View> threeLineView;
    std::weak_ptr<ui::Button> phoneBtn;
    std::weak_ptr<ui::Label> phoneLabel;
    std::weak_ptr<ui::ImageView> aboutHeaderView;
};

}  // namespace zt
