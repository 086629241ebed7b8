/*
 * Shared builders for the record cards. label makes and attaches one label, layOut places a card's
 * title and twelve labels on a fixed grid, and setUp applies the colours, the small-screen fonts
 * and the foot separator.
 */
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

void layOut(ui::View& parent, double width, Slot title, const std::array<Slot, 12>& pairs) {
    *title.label = label(parent, {15, 10, width - 30, 22}, title.text, 16);
    const double half = (width - 30) / 2;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Four labels per row: indexes 0–3 sit at y 38, 4–7 at 64, 8–11 at 90.
        const double y = 38 + 26 * static_cast<double>(i / 4);
        // Even indexes are names at x 15 and odd ones values at x 85; the second pair of each row
        // shifts right by half. On a 375 screen half is 172.5, so index 3 sits at 257.5 with width
        // 102.5.
        const double x = (i % 4 >= 2 ? half : 0) + (i % 2 == 0 ? 15 : 85);
        const double w = i % 2 == 0 ? 70 : half - 70;
        *pairs[i].label = label(parent, {x, y, w, 20}, pairs[i].text);
    }
}

void setUp(ui::TableViewCell& cell, ui::Label& title, std::initializer_list<ui::Label*> others, double height,
           const ui::Label* smaller) {
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    title.setTextColor(tint);
    const gfx::Size screen = ui::Screen::main().size();
    for (ui::Label* l : others) {
        l->setTextColor(grey);
        // Fonts change only on a screen exactly 480 high.
        if (screen.height == 480) l->setFont(gfx::Font::system(l == smaller ? 15 : 16));
    }
    // The separator fills the card's last point: y 179 for a 180-point card.
    auto line = ui::View::create(gfx::Rect{15, height - 1, screen.width - 30, 1});
    line->setBackgroundColor(separator);
    cell.addSubview(line);
}

}  // namespace zt::recordcard
