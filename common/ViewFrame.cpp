/*
 * Static accessors for a view's frame parts: position, centre, width, height, size and origin.
 * Each one passes straight through to the matching ui::View call, with doubles in and out and no
 * rounding or conversion.
 */
#include "common/ViewFrame.h"

#include "platform/ui/View.h"

namespace zt {

double ViewFrame::x(const ui::View& view) { return view.x(); }
void ViewFrame::setX(ui::View& view, double x) { view.setX(x); }
double ViewFrame::y(const ui::View& view) { return view.y(); }
void ViewFrame::setY(ui::View& view, double y) { view.setY(y); }
// The centre pair works on the view's centre point, while x and y above work on its origin.
double ViewFrame::centerX(const ui::View& view) { return view.centerX(); }
void ViewFrame::setCenterX(ui::View& view, double centerX) { view.setCenterX(centerX); }
double ViewFrame::centerY(const ui::View& view) { return view.centerY(); }
void ViewFrame::setCenterY(ui::View& view, double centerY) { view.setCenterY(centerY); }
double ViewFrame::width(const ui::View& view) { return view.width(); }
void ViewFrame::setWidth(ui::View& view, double width) { view.setWidth(width); }
double ViewFrame::height(const ui::View& view) { return view.height(); }
void ViewFrame::setHeight(ui::View& view, double height) { view.setHeight(height); }
// Size and origin travel as gfx values, so both components are read or set in one call.
gfx::Size ViewFrame::size(const ui::View& view) { return view.size(); }
void ViewFrame::setSize(ui::View& view, gfx::Size size) { view.setSize(size); }
gfx::Point ViewFrame::origin(const ui::View& view) { return view.origin(); }
void ViewFrame::setOrigin(ui::View& view, gfx::Point origin) { view.setOrigin(origin); }

}  // namespace zt
