#pragma once
// What the two record cards share: their colours, the label maker and the layout of their labels
// (the title, then six name/value pairs in three rows of two), and the set-up both get once (no selection, the title tinted and every other label grey, 16-point labels on a
// 480-point screen, a grey separator at the card's foot).

#include "platform/gfx/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <array>
#include <initializer_list>
#include <memory>

namespace zt::recordcard {

inline constexpr gfx::Color tint = gfx::Color::rgb(73, 186, 184);
inline constexpr gfx::Color grey = gfx::Color::rgb(140, 140, 140);
inline constexpr gfx::Color separator = gfx::Color::rgb(170, 170, 170);

std::shared_ptr<ui::Label> label(ui::View& parent, const gfx::Rect& frame, const char* text, double size = 14);

// A label of a card's layout and its sample text.
struct Slot {
    std::shared_ptr<ui::Label>* label;
    const char* text;
};

// Lays out the title over the card's width, then the pairs row by row: name, value, name, value.
void layOut(ui::View& parent, double width, Slot title, const std::array<Slot, 12>& pairs);

// `others`: every label but the title; `smaller`: one of them that takes 15 points instead of 16.
void setUp(ui::TableViewCell& cell, ui::Label& title, std::initializer_list<ui::Label*> others, double height,
           const ui::Label* smaller = nullptr);

}  // namespace zt::recordcard
