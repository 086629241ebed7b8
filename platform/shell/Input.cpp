#include "platform/shell/Input.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

// The first responder when it takes text; kept alive for the length of one edit, which may make it
// resign (return) or remove it from the window (a delegate closing the screen).
std::shared_ptr<ui::TextInput> focusedInput(const ui::Window& window) {
    return std::dynamic_pointer_cast<ui::TextInput>(window.firstResponder());
}

// The innermost enabled scroll view at the point that can move along an axis the delta asks for
// (any axis for a zero delta), so that a vertical wheel over a horizontal pager scrolls the list
// the pager sits in.
std::shared_ptr<ui::ScrollView> scrollTarget(ui::Window& window, gfx::Point point, gfx::Point delta) {
    auto hit = window.hitTest(window.convertPointFrom(point, nullptr));
    for (auto view = hit; view; view = view->superview()) {
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const bool h = scroll->canScrollHorizontally(), v = scroll->canScrollVertically();
        const bool wanted = (delta.x == 0 && delta.y == 0) ? (h || v) : ((delta.x != 0 && h) || (delta.y != 0 && v));
        if (wanted) return scroll;
    }
    return nullptr;
}

double towards(double value, double delta, double low, double high) {
    return std::clamp(value + delta, low, std::max(low, high));
}

}  // namespace

bool Input::hasTextFocus(const ui::Window& window) { return focusedInput(window) != nullptr; }

std::optional<gfx::Rect> Input::textFocusRect(const ui::Window& window) {
    auto view = std::dynamic_pointer_cast<ui::View>(window.firstResponder());
    if (!view || !focusedInput(window) || view->windowPtr() != &window) return std::nullopt;
    return view->convertRectTo(view->bounds(), nullptr);
}

bool Input::insertText(ui::Window& window, std::string_view text) {
    auto input = focusedInput(window);
    if (!input) return false;
    if (!text.empty()) input->insertText(text);
    return true;
}

bool Input::deleteBackward(ui::Window& window) {
    auto input = focusedInput(window);
    if (!input) return false;
    input->deleteBackward();
    return true;
}

bool Input::pressReturn(ui::Window& window) {
    auto input = focusedInput(window);
    if (!input) return false;
    input->pressReturn();
    return true;
}

std::shared_ptr<ui::ScrollView> Input::scrollViewAt(ui::Window& window, gfx::Point point) {
    return scrollTarget(window, point, {});
}

bool Input::scrollAt(ui::Window& window, gfx::Point point, gfx::Point delta) {
    auto scroll = scrollTarget(window, point, delta);
    if (!scroll) return false;
    if (scroll->isPagingEnabled()) {
        // A pager moves a whole page per step, so that it never rests between pages; the steps that
        // come while it travels are dropped, or a touchpad would fling it through every page.
        if (scroll->isScrollAnimating()) return true;
        const gfx::Size page = scroll->bounds().size;
        delta = {delta.x == 0 ? 0 : std::copysign(page.width, delta.x),
                 delta.y == 0 ? 0 : std::copysign(page.height, delta.y)};
    }
    const gfx::Point low = scroll->minimumContentOffset(), high = scroll->maximumContentOffset();
    const gfx::Point offset = scroll->contentOffset();
    const gfx::Point target{scroll->canScrollHorizontally() ? towards(offset.x, delta.x, low.x, high.x) : offset.x,
                            scroll->canScrollVertically() ? towards(offset.y, delta.y, low.y, high.y) : offset.y};
    if (target != offset) scroll->setContentOffset(target, scroll->isPagingEnabled());
    return true;
}

}  // namespace shell
