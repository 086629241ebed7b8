#pragma once
// Plane geometry in points: the coordinates every view, layer and painter works in.
// The y axis points down; a rect's origin is its top-left corner when its size is positive.

#include <optional>

namespace gfx {

struct Point {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
};

// Distances inward from each edge (negative values grow a rect).
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    constexpr bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    // Edges and centre of the standardized rect, so that a negative size still reads correctly.
    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    double width() const;   // |size.width|
    double height() const;  // |size.height|
    Point center() const { return {midX(), midY()}; }

    // True when the rect covers no area (a zero width or height; a negative size is an area).
    bool isEmpty() const;
    // The same area with a non-negative size.
    Rect standardized() const;

    // Half-open: the max edges are outside, as for pixels.
    bool contains(Point p) const;
    bool contains(const Rect& r) const;
    // True when the two rects share some area (touching edges do not count).
    bool intersects(const Rect& r) const;
    // The common area; an empty Rect() when there is none.
    Rect intersection(const Rect& r) const;
    // The smallest rect holding both; an empty rect does not count.
    Rect unionWith(const Rect& r) const;

    Rect inset(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;
    Rect offset(double dx, double dy) const;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty), the same layout as cairo_matrix_t
// (xx=a, yx=b, xy=c, yy=d, x0=tx, y0=ty).
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn the x axis towards the y axis (clockwise on screen, y pointing down).
    static AffineTransform rotation(double radians);

    // a.concat(b): the transform that applies a first, then b.
    AffineTransform concat(const AffineTransform& then) const;
    // Same as concat, as an operator: (a * b)(p) == b(a(p)).
    AffineTransform operator*(const AffineTransform& then) const { return concat(then); }

    // Prepend a step: t.translated(x, y) moves first, then applies t (the phone platform's habit
    // for building a view transform).
    AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform rotated(double radians) const { return rotation(radians).concat(*this); }

    // The inverse, or nothing when the transform is singular.
    std::optional<AffineTransform> invert() const;

    bool isIdentity() const { return *this == identity(); }

    Point apply(Point p) const;
    // Sizes are vectors: the translation does not apply.
    Size apply(Size s) const;
    // The bounding box of the transformed rect.
    Rect apply(const Rect& r) const;
};

}  // namespace gfx
