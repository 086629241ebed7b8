#include "platform/shell/Input.h"

#include "platform/ui/Window.h"

namespace shell {

bool Input::hasTextFocus(const ui::Window&) { return false; }
std::optional<gfx::Rect> Input::textFocusRect(const ui::Window&) { return std::nullopt; }
bool Input::insertText(ui::Window&, std::string_view) { return false; }
bool Input::deleteBackward(ui::Window&) { return false; }
bool Input::pressReturn(ui::Window&) { return false; }
std::shared_ptr<ui::ScrollView> Input::scrollViewAt(ui::Window&, gfx::Point) { return nullptr; }
bool Input::scrollAt(ui::Window&, gfx::Point, gfx::Point) { return false; }

}  // namespace shell
