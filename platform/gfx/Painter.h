#pragma once
// Drawing in points over cairo. A painter on a Canvas applies the canvas's pixel scale, so that
// callers never see pixels. State changes (transform, clip) last until the matching restore().

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextStyle.h"

#include <optional>
#include <string_view>

typedef struct _cairo cairo_t;

namespace gfx {

class Canvas;

// How the open ends of a stroked line or arc look.
enum class LineCap { butt, round, square };

class Painter {
public:
    // Paints on the canvas in its points.
    explicit Painter(Canvas& canvas);
    // Paints with an existing cairo context (taking a reference), in its current user units.
    explicit Painter(cairo_t* cr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cairo() const { return cr_; }

    void save();
    void restore();

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    // Applies t to what is drawn next, inside the current transform.
    void concat(const AffineTransform& t);
    // The current transform from user points to the painter's starting coordinates.
    AffineTransform transform() const;

    // Clips only narrow the current clip.
    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, double radius);
    // The current clip's bounding box in user points.
    Rect clipBounds() const;

    // Everything drawn between the two calls is composited once with the given alpha
    // (the opacity of a view with subviews). Calls nest.
    void beginGroup();
    void endGroup(double alpha);

    void fillRect(const Rect& rect, Color color);
    // Makes the rect fully transparent.
    void clearRect(const Rect& rect);
    void strokeRect(const Rect& rect, Color color, double lineWidth);
    void fillRoundedRect(const Rect& rect, double radius, Color color);
    // The line is centred on the rect's outline.
    void strokeRoundedRect(const Rect& rect, double radius, Color color, double lineWidth);
    // A border drawn inside the bounds, like a layer's border with its corner radius.
    void drawBorder(const Rect& bounds, double cornerRadius, Color color, double width);
    void fillEllipse(const Rect& rect, Color color);
    void strokeEllipse(const Rect& rect, Color color, double lineWidth);
    void drawLine(Point from, Point to, Color color, double lineWidth);
    // Strokes the arc of the circle around centre from startAngle to endAngle, in radians, with 0
    // pointing right and angles growing clockwise on screen (y points down). A sweep of 2π or more
    // is the whole circle; an end at or before the start draws nothing.
    void strokeArc(Point centre, double radius, double startAngle, double endAngle, Color color, double lineWidth,
                   LineCap cap = LineCap::butt);

    // Draws the picture in the rect the content mode gives within bounds; parts outside bounds
    // are drawn too (clip first to cut them, as a view that clips to its bounds does). A tint
    // draws the picture in that colour through its alpha, unless the picture's rendering mode is
    // original; a template picture without a tint is drawn black.
    // A picture with cap insets drawn with scaleToFill stretches between its caps.
    void drawPicture(const Picture& picture, const Rect& bounds, ContentMode mode = ContentMode::scaleToFill,
                     std::optional<Color> tint = std::nullopt, double alpha = 1.0);
    // Corners (cap insets) unscaled, edges stretched along their length, centre stretched both ways.
    void drawStretchedPicture(const Picture& picture, const Rect& rect, std::optional<Color> tint = std::nullopt,
                              double alpha = 1.0);

    // Draws a laid-out text with its first line's top-left at origin.
    void drawText(TextLayout& layout, Point origin);
    // Lays out plain text at the rect's width and draws it from the rect's top-left, clipped to rect.
    void drawText(std::string_view utf8, const TextStyle& style, const Rect& rect);

private:
    void setColor(Color color);
    void roundedRectPath(const Rect& rect, double radius);
    // A standardized, non-empty rectangle's inscribed ellipse as the current path.
    void ellipsePath(const Rect& rect);
    // Draws the picture from its rendition for the pixels it lands on, made or kept; false when
    // it has none to offer and must be drawn directly.
    bool paintRendition(const Picture& picture, const AffineTransform& pixelsToPoints, const Rect& to,
                        std::optional<Color> tint, double alpha);

    cairo_t* cr_ = nullptr;
    AffineTransform base_;  // the context's transform when the painter was made
};

}  // namespace gfx
