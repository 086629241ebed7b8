/*
 * Implements the Rect and AffineTransform operations. Rect edges are the min and max of the origin
 * and the origin plus the size, so every query treats a negative size as the same area flipped.
 * The set operations work on those edges and return standardized rects. Transforms use the layout
 * a, b, c, d, tx, ty, where concat applies this transform first and then its argument.
 */
#include "platform/gfx/Geometry.h"

#include <algorithm>
#include <cmath>

namespace gfx {

double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::midX() const { return origin.x + size.width / 2; }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }
double Rect::midY() const { return origin.y + size.height / 2; }
double Rect::width() const { return std::abs(size.width); }
double Rect::height() const { return std::abs(size.height); }

// A NaN size counts as empty, so such a rect holds no points and takes no part in set operations.
bool Rect::isEmpty() const { return size.width == 0 || size.height == 0 || std::isnan(size.width) || std::isnan(size.height); }

Rect Rect::standardized() const { return {minX(), minY(), width(), height()}; }

bool Rect::contains(Point p) const {
    // The max edges are excluded. For example, Rect{0, 0, 10, 10} contains (0, 0) and (9.5, 9.5)
    // but not (10, 5).
    return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const {
    if (isEmpty() || r.isEmpty()) return false;
    return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const { return !intersection(r).isEmpty(); }

Rect Rect::intersection(const Rect& r) const {
    if (isEmpty() || r.isEmpty()) return {};
    double x0 = std::max(minX(), r.minX());
    double y0 = std::max(minY(), r.minY());
    double x1 = std::min(maxX(), r.maxX());
    double y1 = std::min(maxY(), r.maxY());
    // Rects that only touch give x1 == x0 or y1 == y0, and so they have no intersection.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const {
    // An empty rect adds nothing to the union, not even its origin.
    if (isEmpty()) return r.standardized();
    if (r.isEmpty()) return standardized();
    double x0 = std::min(minX(), r.minX());
    double y0 = std::min(minY(), r.minY());
    double x1 = std::max(maxX(), r.maxX());
    double y1 = std::max(maxY(), r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::inset(double dx, double dy) const {
    Rect s = standardized();
    // Insets apply to the standardized rect. Insetting by more than half a side leaves a negative
    // size, which the other methods read as a flipped area.
    return {s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy};
}

Rect Rect::inset(const EdgeInsets& in) const {
    Rect s = standardized();
    return {s.origin.x + in.left, s.origin.y + in.top, s.size.width - in.left - in.right,
            s.size.height - in.top - in.bottom};
}

Rect Rect::offset(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }

AffineTransform AffineTransform::rotation(double radians) {
    double c = std::cos(radians);
    double s = std::sin(radians);
    // For example, at pi/2 this maps (1, 0) to (0, 1), turning the x axis onto the y axis.
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // This is the product of this and t in row-vector form: a point goes through this transform,
    // then through t, and this transform's translation is carried through t's linear part.
    return {a * t.a + b * t.c,          a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d,          tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

std::optional<AffineTransform> AffineTransform::invert() const {
    double det = a * d - b * c;
    // A zero or non-finite determinant means there is no inverse.
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The new translation is the old one sent through the inverted linear part, then negated.
    return AffineTransform{ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Point AffineTransform::apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Size AffineTransform::apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

Rect AffineTransform::apply(const Rect& r) const {
    Rect s = r.standardized();
    Point corners[4] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                        apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
    // All four corners are transformed, because under rotation or shear any corner can be the
    // extreme one.
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace gfx
