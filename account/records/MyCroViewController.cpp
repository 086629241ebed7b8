/*
 * Lays out the tinted strip at the top and a scroll view filling the rest of the screen below it.
 */
#include "account/records/MyCroViewController.h"

#include "platform/ui/Screen.h"

namespace zt {

void MyCroViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    initView();
}

void MyCroViewController::initView() {
    const gfx::Size screen = ui::Screen::main().size();
    headerView_ = ui::View::create(gfx::Rect{0, 0, screen.width, stripHeight});
    headerView_->setBackgroundColor(gfx::Color::rgb(73, 186, 184));
    // On a 568-point screen the scroll view is 525 high.
    scrollView_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, stripHeight, screen.width, screen.height - stripHeight});
    view()->addSubview(headerView_);
    view()->addSubview(scrollView_);
}

}  // namespace zt
