/*
 * Bridges float and whole-number frame values to the view's double frame, adds a fixed transition,
 * loads an interface file's view and wires tap recognisers. The setters widen their floats to
 * double. The getters go through truncated, so non-finite or out-of-range frames read as 0. addTap
 * builds each recogniser for the header's target-and-method templates.
 */
#include "common/ViewWKZR.h"

#include "platform/ui/Animation.h"
#include "platform/ui/InterfaceFiles.h"

#include <cmath>

namespace zt {

namespace {

std::int64_t truncated(double value) {
    // A frame that is not a number, or beyond the integer range, has no whole-number reading.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
    // The cast truncates toward zero: 12.9 gives 12 and -3.7 gives -3.
    return std::int64_t(value);
}

}  // namespace

void ViewWKZR::resetFrameX(ui::View& view, float x) { view.setX(double(x)); }
void ViewWKZR::resetFrameY(ui::View& view, float y) { view.setY(double(y)); }
void ViewWKZR::resetFrameWidth(ui::View& view, float width) { view.setWidth(double(width)); }
void ViewWKZR::resetFrameHeight(ui::View& view, float height) { view.setHeight(double(height)); }
void ViewWKZR::resetFrameSizeHeight(ui::View& view, float width, float height) {
    view.setSize({double(width), double(height)});
}
// Sets x and y together as one origin.
void ViewWKZR::resetFrameOriginY(ui::View& view, float x, float y) { view.setOrigin({double(x), double(y)}); }

std::int64_t ViewWKZR::getWidth(const ui::View& view) { return truncated(view.width()); }
std::int64_t ViewWKZR::getHeight(const ui::View& view) { return truncated(view.height()); }
std::int64_t ViewWKZR::getFrameX(const ui::View& view) { return truncated(view.x()); }
std::int64_t ViewWKZR::GetFrameY(const ui::View& view) { return truncated(view.y()); }

void ViewWKZR::animationTransitionOfTypeSubType(ui::View& view, std::string_view type, std::string_view) {
    ui::Animation::addTransition(view, {std::string(type), ui::TransitionSide::fromRight, double(0.6f)});
}

std::shared_ptr<ui::View> ViewWKZR::loadXibForName(const std::optional<std::string>& name) {
    // With no name, the file loader is never asked.
    if (!name) return nullptr;
    auto file = ui::InterfaceFiles::load(*name);
    // A file that does not load, or that builds no view, also gives null.
    return file ? file->view : nullptr;
}

void ViewWKZR::addTap(ui::View& view, int taps, int touches, TapAction action) {
    auto recognizer = ui::GestureRecognizer::make<ui::TapGestureRecognizer>(std::move(action));
    // The counts are set before the recogniser is attached to the view.
    recognizer->numberOfTapsRequired = taps;
    recognizer->numberOfTouchesRequired = touches;
    view.addGestureRecognizer(recognizer);
}

}  // namespace zt
