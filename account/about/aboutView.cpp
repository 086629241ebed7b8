/*
 * Builds the about view's interface file in code and registers that builder under all three file
 * names. initWithFun loads the file for the main screen, checks its nine outlets, colours them
 * grey or white and keeps them on the view as weak outlets.
 */
#include "account/about/aboutView.h"

#include "account/about/ServicePhone.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

// The three files share one layout, drawn for 320 x 568 and stretched to the screen: across by its
// width, down by its width too except on the short screen, which it fills.
ui::InterfaceFile build() {
    const gfx::Size screen = ui::Screen::main().size();
    const double sx = screen.width / 320;
    // On a 375-wide screen sx = sy = 1.171875, so the 185-high header becomes about 216.8 high. On
    // a 320 x 480 screen sy = 480/568, and the 568-high view becomes exactly 480.
    const double sy = screen.height == 480 ? 480.0 / 568 : sx;
    auto at = [&](double x, double y, double w, double h) { return gfx::Rect{x * sx, y * sy, w * sx, h * sy}; };

    auto view = ui::View::create<aboutView>(at(0, 0, 320, 568));
    view->setBackgroundColor(gfx::Color::white());
    ui::InterfaceFile file;
    file.view = view;
    // Each child goes both into its parent and into the file's outlets under its name, which is
    // how initWithFun finds it again.
    auto add = [&](const std::shared_ptr<ui::View>& parent, const char* name, const std::shared_ptr<ui::View>& child) {
        parent->addSubview(child);
        file.outlets[name] = child;
    };

    auto header = ui::View::create<ui::ImageView>(at(0, 0, 320, 185));
    header->setPicture(gfx::Assets::named("er"));
    header->setContentMode(gfx::ContentMode::aspectFit);
    add(view, "aboutHeaderView", header);

    auto shareTo = ui::View::create<ui::Label>(at(22, 212, 80, 21));
    shareTo->setText("分享到");
    add(view, "shareLabel", shareTo);
    add(view, "oneLineVIew", ui::View::create(at(15, 243, 290, 1)));
    add(view, "shareView", ui::View::create(at(10, 252, 300, 170)));
    add(view, "twoLineVIew", ui::View::create(at(15, 430, 290, 1)));

    auto back = ui::View::create(at(0, 431, 320, 69));
    add(view, "backView", back);
    auto caption = ui::View::create<ui::Label>(at(15, 24, 80, 21));
    caption->setText("客服电话");
    add(back, "phoneLabel", caption);
    auto phone = ui::View::create<ui::Button>(ui::ButtonType::custom);
    phone->setFrame(at(173, 20, 132, 30));
    // The title is read from the settings once, when the file is built.
    phone->setTitle(ServicePhone::current());
    phone->titleLabel()->setFont(gfx::Font::system(15));
    phone->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::right);
    add(back, "phoneBtn", phone);
    add(view, "threeLineView", ui::View::create(at(15, 501, 290, 1)));
    return file;
}

}  // namespace

std::string aboutView::fileForHeight(double height) {
    // The comparisons are exact: a height of 667, or 480.5, gets "aboutView".
    if (height == 480) return "aboutView4s";
    if (height == 736) return "aboutView6p";
    return "aboutView";
}

std::shared_ptr<aboutView> aboutView::initWithFun() {
    // The builders are registered in a function-local static, so this happens once, on the first
    // call, before any load.
    static const bool registered = [] {
        for (const char* name : {"aboutView4s", "aboutView6p", "aboutView"}) ui::InterfaceFiles::registerBuilder(name, build);
        return true;
    }();
    (void)registered;
    auto loaded = ui::InterfaceFiles::load(fileForHeight(ui::Screen::main().size().height));
    // Returns none when the file does not load, when its view is not an aboutView, or when any
    // outlet below is absent.
    if (!loaded) return nullptr;
    auto v = std::dynamic_pointer_cast<aboutView>(loaded->view);
    if (!v) return nullptr;
    const auto& f = *loaded;
    const auto share = f.outlet<ui::Label>("shareLabel");
    const auto phoneCaption = f.outlet<ui::Label>("phoneLabel");
    const auto phone = f.outlet<ui::Button>("phoneBtn");
    const auto one = f.outlet<ui::View>("oneLineVIew");
    const auto two = f.outlet<ui::View>("twoLineVIew");
    const auto three = f.outlet<ui::View>("threeLineView");
    const auto area = f.outlet<ui::View>("shareView");
    const auto back = f.outlet<ui::View>("backView");
    const auto header = f.outlet<ui::ImageView>("aboutHeaderView");
    if (!share || !phoneCaption || !phone || !one || !two || !three || !area || !back || !header) return nullptr;

    share->setTextColor(grey());
    phoneCaption->setTextColor(grey());
    phone->setTitleColor(grey());
    // Grey is set for the highlighted state too, so the number keeps its colour while pressed.
    phone->setTitleColor(grey(), ui::ControlState::highlighted);
    for (ui::View* line : {one.get(), two.get(), three.get()}) line->setBackgroundColor(grey());
    area->setBackgroundColor(gfx::Color::white());
    back->setBackgroundColor(gfx::Color::white());

    // The outlets are stored only after every check has passed, so a returned view has all nine
    // set.
    v->shareLabel = share;
    v->oneLineVIew = one;
    v->shareView = area;
    v->twoLineVIew = two;
    v->backView = back;
    v->threeLineView = three;
    v->phoneBtn = phone;
    v->phoneLabel = phoneCaption;
    v->aboutHeaderView = header;
    return v;
}

}  // namespace zt
