#pragma once
// The shared edit menu: a small dark bar of items ("复制", "删除" ...) that points at a rectangle
// in a view, above it when there is room, else below. Tapping an item hides the menu and then runs
// the item's action; a tap anywhere else in the window only hides the menu.

#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Button;
class View;

struct MenuItem {
    std::string title;
    // Must not keep its screen alive: capture a weak_ptr.
    std::function<void()> action;
};

class EditMenu {
public:
    static constexpr double height = 36;
    static constexpr double arrowGap = 6;  // between the menu and the rectangle it points at

    static EditMenu& shared();

    const std::vector<MenuItem>& menuItems() const { return items_; }
    // Takes effect the next time the menu is shown.
    void setMenuItems(std::vector<MenuItem> items) { items_ = std::move(items); }

    // The rectangle, in the view's coordinates, the menu points at; the view is held weakly.
    void setTargetRectInView(const gfx::Rect& rect, const std::shared_ptr<View>& view);

    bool isMenuVisible() const;
    // Shows the menu in the target view's window (nothing without a target in a window or without
    // items), or hides it.
    void setMenuVisible(bool visible, bool animated = false);

    // While the menu shows: its bar (in window coordinates) and its item buttons, in order.
    std::shared_ptr<View> menuView() const;
    std::vector<std::shared_ptr<Button>> itemButtons() const;

private:
    EditMenu() = default;
    void choose(std::size_t index);

    std::vector<MenuItem> items_;
    gfx::Rect targetRect_;
    std::weak_ptr<View> targetView_;
    std::shared_ptr<View> overlay_;  // catches taps outside the bar
    std::shared_ptr<View> bar_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<MenuItem> shownItems_;
};

}  // namespace ui
