/*
 * Builds the head-picture strip in code and hands it out through the interface-file registry.
 * initWithFun registers the builder under the view's file name, loads the file, casts the root
 * view and binds the headerIV outlet. Any failed step returns null rather than a half-made view.
 */
#include "account/oldaccount/MyAccountViewKub.h"

#include "platform/gfx/Assets.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

// A strip as wide as the screen with the head picture in its middle.
ui::InterfaceFile build() {
    // The strip is as wide as the screen and side + 40 tall, so 126 points. On a 320-wide screen
    // the 86-point picture starts at x = (320 − 86) / 2 = 117, 20 points below the top.
    const double width = ui::Screen::main().size().width;
    const double side = 86;
    auto view = ui::View::create<MyAccountViewKub>(gfx::Rect{0, 0, width, side + 40});
    view->setBackgroundColor(gfx::Color::white());
    auto head = ui::View::create<ui::ImageView>(gfx::Rect{(width - side) / 2, 20, side, side});
    head->setPicture(gfx::Assets::named("people"));
    view->addSubview(head);
    ui::InterfaceFile file;
    file.view = view;
    file.outlets["headerIV"] = head;
    return file;
}

}  // namespace

std::shared_ptr<MyAccountViewKub> MyAccountViewKub::initWithFun() {
    // This static local's lambda runs on the first call only, so the builder is registered once
    // and later calls just load.
    static const bool registered = [] {
        ui::InterfaceFiles::registerBuilder(file, build);
        return true;
    }();
    (void)registered;
    auto loaded = ui::InterfaceFiles::load(file);
    if (!loaded) return nullptr;
    auto v = std::dynamic_pointer_cast<MyAccountViewKub>(loaded->view);
    if (!v) return nullptr;
    v->headerIV = loaded->outlet<ui::ImageView>("headerIV");
    if (!v->headerIV) return nullptr;
    return v;
}

}  // namespace zt
