/*
 * Shows bar button items in a row inside a view. Changing the items or the tint calls rebuild.
 * rebuild detaches the old item views, asks each item for a view built with the current tint, adds
 * it as a subview, and subscribes to the item's changes so that any later change rebuilds the row
 * again. layoutSubviews places the views left to right and gives flexible spaces equal shares of
 * the room left over. draw adds a hairline along the top.
 */
#include "platform/ui/Toolbar.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double kItemFontSize = 17;
constexpr gfx::Color kDefaultBackground = gfx::Color::white(0.97);
constexpr gfx::Color kBlackBackground = gfx::Color::white(0.1);
constexpr gfx::Color kHairline = gfx::Color::rgb(178, 178, 178);

}  // namespace

Toolbar::Toolbar() : Toolbar(gfx::Rect{0, 0, 320, defaultHeight}) {}

Toolbar::Toolbar(const gfx::Rect& frame) : View(frame) { updateBackground(); }

Toolbar::~Toolbar() = default;

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    // Null entries are dropped here so that later code can dereference every item without a check.
    std::erase(items, nullptr);
    items_ = std::move(items);
    rebuild();
}

void Toolbar::setTintColor(gfx::Color color) {
    tint_ = color;
    rebuild();
}

void Toolbar::setBarTintColor(std::optional<gfx::Color> color) {
    barTint_ = color;
    updateBackground();
}

void Toolbar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    updateBackground();
}

void Toolbar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    updateBackground();
}

void Toolbar::updateBackground() {
    gfx::Color c = barTint_.value_or(barStyle_ == BarStyle::black ? kBlackBackground : kDefaultBackground);
    // Translucency scales the existing alpha rather than replacing it: a tint at alpha 0.5 ends at
    // 0.47.
    if (translucent_) c = c.withAlpha(c.a * 0.94);
    setBackgroundColor(c);
}

void Toolbar::rebuild() {
    for (const auto& v : views_) {
        if (v->superviewPtr() == this) v->removeFromSuperview();
    }
    views_.clear();
    tokens_.clear();
    // The observer captures a weak pointer, so it does not keep the bar alive and does nothing
    // once the bar is gone.
    std::weak_ptr<Toolbar> weak = sharedAs<Toolbar>();
    for (const auto& item : items_) {
        tokens_.push_back(item->changes().observe([weak] {
            if (auto bar = weak.lock()) bar->rebuild();
        }));
        auto view = item->makeBarView(tint_, kItemFontSize, defaultHeight);
        views_.push_back(view);
        addSubview(view);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

std::shared_ptr<View> Toolbar::viewForItem(const BarButtonItem& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == &item) return item.isSpace() ? nullptr : views_[i];
    }
    return nullptr;
}

void Toolbar::layoutSubviews() {
    const gfx::Rect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->systemItem() == BarButtonSystemItem::flexibleSpace) {
            ++flexible;
        } else {
            fixed += views_[i]->width();
        }
    }
    const double gaps = items_.empty() ? 0 : itemSpacing * double(items_.size() - 1);
    // Margins give way first when the items need the whole width.
    const double margin = std::clamp((b.size.width - fixed - gaps) / 2, 0.0, edgeMargin);
    // Example: width 320 with two 60-point buttons and two flexible spaces gives fixed 120, gaps
    // 24, margin 8, spare 160, and 80 points for each flexible space.
    const double spare = std::max(0.0, b.size.width - 2 * margin - fixed - gaps);
    const double flexWidth = flexible > 0 ? spare / flexible : 0;
    double x = b.minX() + margin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& v = views_[i];
        const bool flex = items_[i]->systemItem() == BarButtonSystemItem::flexibleSpace;
        const double w = flex ? flexWidth : v->width();
        // Views taller than the bar are cut to its height, then centred vertically.
        const double h = std::min(v->height(), b.size.height);
        v->setFrame({x, b.minY() + (b.size.height - h) / 2, w, h});
        x += w + itemSpacing;
    }
}

void Toolbar::draw(gfx::Painter& painter, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    // The line is one device pixel thick: 0.5 points at scale 2; scales below 1 count as 1.
    const double line = 1.0 / std::max(1.0, Screen::main().scale());
    painter.fillRect({b.minX(), b.minY(), b.size.width, line}, kHairline);
}

}  // namespace ui
