/*
 * Registers a builder for the interface file "itemView" and loads views from it. build lays out an
 * 84 by 104 view holding a 74-point picture inset by 5 and a centred, 20-high title under it, and
 * names both as outlets. initWithFun loads the file and sets those outlets on the new view.
 */
#include "friends/invite/itemView.h"

#include "platform/gfx/Font.h"
#include "platform/ui/InterfaceFiles.h"

namespace zt {

namespace {

constexpr const char* kFile = "itemView";

ui::InterfaceFile build() {
    auto item = ui::View::create<itemView>(gfx::Rect{0, 0, 84, 104});
    auto image = ui::View::create<ui::ImageView>(gfx::Rect{5, 5, 74, 74});
    image->setContentMode(gfx::ContentMode::aspectFit);
    auto label = ui::View::create<ui::Label>(gfx::Rect{0, 84, 84, 20});
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setFont(gfx::Font::system(14));
    item->addSubview(image);
    item->addSubview(label);
    ui::InterfaceFile file;
    file.view = item;
    file.outlets = {{"shareImage", image}, {"shareLabel", label}};
    return file;
}

}  // namespace

std::shared_ptr<itemView> itemView::initWithFun() {
    // The static's initializer registers the builder once, before the first load, and later calls
    // skip it.
    static const bool registered = [] {
        ui::InterfaceFiles::registerBuilder(kFile, build);
        return true;
    }();
    (void)registered;
    auto loaded = ui::InterfaceFiles::load(kFile);
    // Returns nullptr when the file cannot be loaded or its root view is not an itemView.
    if (!loaded) return nullptr;
    auto item = std::dynamic_pointer_cast<itemView>(loaded->view);
    if (!item) return nullptr;
    item->shareImage = loaded->outlet<ui::ImageView>("shareImage");
    item->shareLabel = loaded->outlet<ui::Label>("shareLabel");
    return item;
}

}  // namespace zt
