#include "account/records/RecordCardStyle.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

namespace zt::recordcard {

std::shared_ptr<ui::Label> label(ui::View& parent, const gfx::Rect& frame, const char* text, double size) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setText(text);
    l->setFont(gfx::Font::system(size));
    parent.addSubview(l);
    return l;
}

void setUp(ui::TableViewCell& cell, ui::Label& title, std::initializer_list<ui::Label*> others, double height,
           const ui::Label* smaller) {
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    title.setTextColor(tint);
    const gfx::Size screen = ui::Screen::main().size();
    for (ui::Label* l : others) {
        l->setTextColor(grey);
        if (screen.height == 480) l->setFont(gfx::Font::system(l == smaller ? 15 : 16));
    }
    auto line = ui::View::create(gfx::Rect{15, height - 1, screen.width - 30, 1});
    line->setBackgroundColor(separator);
    cell.addSubview(line);
}

}  // namespace zt::recordcard
