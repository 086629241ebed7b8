#pragma once
// A bar of items along an edge (44 points high): bar button items shown left to right, with
// flexible spaces sharing out the room that is left and fixed spaces of their own width. An item
// with a title or a picture becomes a button that runs the item's action; a custom view is shown
// as it is. The bar follows later changes of its items.

#include "platform/gfx/Color.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ChangeNotifier.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

enum class BarStyle { defaultStyle, black };

class Toolbar : public View {
public:
    static constexpr double defaultHeight = 44;
    static constexpr double edgeMargin = 8;
    static constexpr double itemSpacing = 8;
    static constexpr gfx::Color defaultTint() { return gfx::Color::rgb(0, 122, 255); }

    Toolbar();
    explicit Toolbar(const gfx::Rect& frame);
    ~Toolbar() override;

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    // The view that shows an item (its button or custom view); none for spaces and foreign items.
    std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;

    gfx::Color tintColor() const { return tint_; }
    void setTintColor(gfx::Color color);
    // The bar's background; a light grey (or black for the black style) by default.
    std::optional<gfx::Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<gfx::Color> color);
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    // A translucent bar lets a little of what is behind it show through.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    void rebuild();
    void updateBackground();

    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> views_;  // one per item; spaces have a placeholder
    std::vector<ChangeNotifier::Token> tokens_;
    gfx::Color tint_ = defaultTint();
    std::optional<gfx::Color> barTint_;
    BarStyle barStyle_ = BarStyle::defaultStyle;
    bool translucent_ = true;
};

}  // namespace ui
