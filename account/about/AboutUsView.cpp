/*
 * Builds the about view's children in code and wires the dial button. Every frame is a 320 x 568
 * design coordinate multiplied by screenlayout::scale(). A tap on the button calls
 * ringupPhoneAction(), which reads the number back from the button's own title.
 */
#include "account/about/AboutUsView.h"

#include "account/about/ServicePhone.h"
#include "app/ScreenLayout.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"

namespace zt {

AboutUsView::AboutUsView(const gfx::Rect& frame) : ui::View(frame) {}

void AboutUsView::creatChildView() {
    setBackgroundColor(gfx::Color::white());
    setUserInteractionEnabled(true);
    const auto s = screenlayout::scale();
    aboutHeaderIV = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, 320 * s.x, 185 * s.y});
    aboutHeaderIV->setPicture(gfx::Assets::named("er"));
    aboutHeaderIV->setContentMode(gfx::ContentMode::aspectFit);
    addSubview(aboutHeaderIV);

    auto shareTo = ui::View::create<ui::Label>(gfx::Rect{22 * s.x, 222 * s.y, 51 * s.x, 21 * s.y});
    shareTo->setText("分享到");
    shareTo->setTextColor(grey());
    addSubview(shareTo);

    // The second divider lies on the phone row's top edge, 430 design points down.
    for (const double y : {248.0, 430.0, 501.0}) {
        auto line = ui::View::create(gfx::Rect{15 * s.x, y * s.y, 290 * s.x, 1 * s.y});
        line->setBackgroundColor(grey());
        addSubview(line);
    }

    shareView = ui::View::create(gfx::Rect{10 * s.x, 272 * s.y, 300 * s.x, 150 * s.y});
    addSubview(shareView);

    auto phoneRow = ui::View::create(gfx::Rect{0, 430 * s.y, 320 * s.x, 55 * s.y});
    // The caption's frame is in the row's own coordinates, so 22 means 22 design points below the
    // row's top.
    auto phoneCaption = ui::View::create<ui::Label>(gfx::Rect{15 * s.x, 22 * s.y, 68 * s.x, 21 * s.y});
    phoneCaption->setText("客服电话");
    phoneCaption->setTextColor(grey());
    phoneRow->addSubview(phoneCaption);
    phoneBtn = ui::View::create<ui::Button>(ui::ButtonType::custom);
    phoneBtn->setFrame({193 * s.x, 22 * s.y, 106 * s.x, 30 * s.y});
    // This title is the number that ringupPhoneAction() dials, so changing one changes the other.
    phoneBtn->setTitle(ServicePhone::current());
    phoneBtn->setTitleColor(grey());
    phoneBtn->setTitleColor(grey(), ui::ControlState::highlighted);
    phoneBtn->titleLabel()->setFont(gfx::Font::system(15));
    // The button belongs to this view, so the action holds the view only weakly. sharedAs needs
    // the view to be owned by a shared_ptr already.
    std::weak_ptr<AboutUsView> weak = sharedAs<AboutUsView>();
    phoneBtn->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->ringupPhoneAction();
    });
    phoneRow->addSubview(phoneBtn);
    addSubview(phoneRow);
}

bool AboutUsView::ringupPhoneAction() {
    const auto address = ServicePhone::dialAddress(phoneBtn->titleForState(ui::ControlState::normal).value_or(""));
    // dialAddress yields nothing for a number it will not dial; in that case only a log line is
    // written.
    if (!address) {
        fnd::log("about: the service number is not a plain number; not dialled");
        return false;
    }
    // Returns whatever the opener reports.
    return ui::Application::shared().openURL(*address);
}

}  // namespace zt
