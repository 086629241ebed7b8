#pragma once
// Keyboard and wheel input for a window, shared by the headless driver and the desktop window:
// typed text goes to the focused text input through its own editing operations (so its delegate
// decides), and the wheel scrolls the scroll view under the pointer.

#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>
#include <string_view>

namespace ui {
class Window;
class View;
class ScrollView;
}  // namespace ui

namespace shell {

class Input {
public:
    // Whether the window's first responder takes typed text (a text field or a text view).
    static bool hasTextFocus(const ui::Window& window);
    // The focused text input's frame in window coordinates, for placing an input method's window.
    static std::optional<gfx::Rect> textFocusRect(const ui::Window& window);

    // Each answers false (and does nothing) when no text input has the focus.
    static bool insertText(ui::Window& window, std::string_view text);
    static bool deleteBackward(ui::Window& window);
    static bool pressReturn(ui::Window& window);

    // The innermost scroll view at the point (window coordinates) that can scroll, or null.
    static std::shared_ptr<ui::ScrollView> scrollViewAt(ui::Window& window, gfx::Point point);
    // Scrolls the scroll view at the point by `delta` points of content, kept within its content.
    // False when there is none.
    static bool scrollAt(ui::Window& window, gfx::Point point, gfx::Point delta);
};

}  // namespace shell
