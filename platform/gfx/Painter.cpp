/*
 * Draws shapes, pictures and text onto a cairo context. The context is either made for a Canvas or
 * borrowed from a caller, and the borrowed context's starting matrix is remembered so that
 * transform() reports only what was applied after that. Shape calls build a new path, set the
 * source colour, then fill or stroke it. Pictures are placed by contentModeRect and mapped from
 * stored pixels to points by an orientation-and-scale transform. On image targets, an axis-aligned
 * scaled draw is served from a cached copy resampled onto the target's pixel grid; otherwise the
 * surface is painted through an inverted pattern matrix. Pictures with cap insets in fill modes
 * are drawn as nine stretched pieces.
 */
#include "platform/gfx/Painter.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/PictureRenditions.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

// cairo_matrix_t's field order xx, yx, xy, yy, x0, y0 matches a, b, c, d, tx, ty, so both
// conversions copy the fields in order.
cairo_matrix_t toCairo(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
AffineTransform fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

bool isTurned(Orientation o) {
    return o == Orientation::left || o == Orientation::right || o == Orientation::leftMirrored ||
           o == Orientation::rightMirrored;
}

// From stored pixels to upright pixels for a stored picture of w x h pixels.
AffineTransform orientationTransform(Orientation o, double w, double h) {
    // Each case maps the stored w x h rect onto an upright rect at the origin, which is h x w for
    // the turned cases. For example, right on a 4 x 2 stored picture sends (x, y) to (2 - y, x),
    // filling an upright 2 x 4 area.
    switch (o) {
        case Orientation::up: return {};
        case Orientation::down: return {-1, 0, 0, -1, w, h};
        case Orientation::right: return {0, 1, -1, 0, h, 0};
        case Orientation::left: return {0, -1, 1, 0, 0, w};
        case Orientation::upMirrored: return {-1, 0, 0, 1, w, 0};
        case Orientation::downMirrored: return {1, 0, 0, -1, 0, h};
        case Orientation::leftMirrored: return {0, 1, 1, 0, 0, 0};
        case Orientation::rightMirrored: return {0, -1, -1, 0, h, w};
    }
    return {};
}

// Paints the pattern, whose matrix is set, clipped to `to` (points), tinted or not.
void paintPattern(cairo_t* cr, cairo_pattern_t* pattern, const Rect& to, std::optional<Color> tint, double alpha) {
    cairo_save(cr);
    // The clip keeps the padded pattern from spreading past the destination rect.
    cairo_rectangle(cr, to.origin.x, to.origin.y, to.size.width, to.size.height);
    cairo_clip(cr);
    if (tint) {
        // With a tint the pattern is only a mask: its alpha shapes a solid fill in the tint
        // colour, so the picture's own colours are dropped.
        cairo_set_source_rgba(cr, tint->r, tint->g, tint->b, tint->a * alpha);
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// `source` (pixels) as a pattern that puts the pixel rect on the points `pixelsToPoints` gives;
// none when that cannot be inverted.
cairo_pattern_t* scaledPattern(cairo_surface_t* source, const AffineTransform& pixelsToPoints) {
    auto inverse = pixelsToPoints.invert();
    // A singular mapping, such as a zero scale, has no inverse, so no pattern is made and nothing
    // is drawn.
    if (!inverse) return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    // cairo pattern matrices map user space into pattern space, which is why the inverse is set.
    cairo_matrix_t m = toCairo(*inverse);
    cairo_pattern_set_matrix(pattern, &m);
    // Pad rather than fade at the picture's edges when it is scaled.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

// Paints `source` (pixels) so that the pixel rect `from` lands on `to` (points), tinted or not.
void paintSurface(cairo_t* cr, cairo_surface_t* source, const AffineTransform& pixelsToPoints, const Rect& to,
                  std::optional<Color> tint, double alpha) {
    cairo_pattern_t* pattern = scaledPattern(source, pixelsToPoints);
    if (!pattern) return;
    paintPattern(cr, pattern, to, tint, alpha);
    cairo_pattern_destroy(pattern);
}

std::optional<Color> effectiveTint(const Picture& picture, std::optional<Color> tint) {
    switch (picture.renderingMode()) {
        case RenderingMode::original: return std::nullopt;
        // Original ignores any tint, automatic uses the tint only if one is given, and a template
        // without a tint is drawn in black.
        case RenderingMode::asTemplate: return tint ? tint : std::optional<Color>(Color::black());
        case RenderingMode::automatic: return tint;
    }
    return std::nullopt;
}

}  // namespace

Painter::Painter(Canvas& canvas) : cr_(cairo_create(canvas.surface())) {}

// The borrowed context is referenced so that the destructor's cairo_destroy balances it. Its
// current matrix becomes base_, the starting point that transform() measures from.
Painter::Painter(cairo_t* cr) : cr_(cairo_reference(cr)) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    base_ = fromCairo(m);
}

Painter::~Painter() { cairo_destroy(cr_); }

void Painter::save() { cairo_save(cr_); }
void Painter::restore() { cairo_restore(cr_); }

void Painter::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void Painter::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
void Painter::rotate(double radians) { cairo_rotate(cr_, radians); }

void Painter::concat(const AffineTransform& t) {
    cairo_matrix_t m = toCairo(t);
    cairo_transform(cr_, &m);
}

AffineTransform Painter::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    auto base = base_.invert();
    // Concatenating base_'s inverse after the current matrix removes the starting matrix and
    // leaves only the steps added since construction. If base_ cannot be inverted, the raw matrix
    // is returned.
    return base ? fromCairo(m).concat(*base) : fromCairo(m);
}

void Painter::clipToRect(const Rect& rect) {
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr_);
}

void Painter::clipToRoundedRect(const Rect& rect, double radius) {
    roundedRectPath(rect, radius);
    cairo_clip(cr_);
}

Rect Painter::clipBounds() const {
    double x0, y0, x1, y1;
    // cairo reports the clip extents in user space, so this is the clip's bounding box in the
    // current coordinates.
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Painter::beginGroup() { cairo_push_group(cr_); }

void Painter::endGroup(double alpha) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, std::clamp(alpha, 0.0, 1.0));
    // The group pattern must not stay the source for what follows.
    cairo_set_source_rgba(cr_, 0, 0, 0, 1);
}

void Painter::setColor(Color c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Painter::roundedRectPath(const Rect& rectIn, double radius) {
    Rect r = rectIn.standardized();
    // The radius is held between zero and half the shorter side. For example, a 40 x 20 rect with
    // radius 15 gets radius 10, which gives round ends.
    double rad = std::clamp(radius, 0.0, std::min(r.size.width, r.size.height) / 2);
    cairo_new_path(cr_);
    if (rad <= 0) {
        cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    constexpr double pi = std::numbers::pi;
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cairo_new_sub_path(cr_);
    // The four quarter arcs run clockwise on screen starting at the top-right corner, and cairo
    // joins them with the straight edges.
    cairo_arc(cr_, x1 - rad, y0 + rad, rad, -pi / 2, 0);
    cairo_arc(cr_, x1 - rad, y1 - rad, rad, 0, pi / 2);
    cairo_arc(cr_, x0 + rad, y1 - rad, rad, pi / 2, pi);
    cairo_arc(cr_, x0 + rad, y0 + rad, rad, pi, 3 * pi / 2);
    cairo_close_path(cr_);
}

void Painter::fillRect(const Rect& rect, Color color) {
    if (color.isClear()) return;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    setColor(color);
    cairo_fill(cr_);
}

void Painter::clearRect(const Rect& rect) {
    cairo_save(cr_);
    // CLEAR makes the pixels under the rect transparent whatever the source is. save and restore
    // bring back the previous operator.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Painter::strokeRect(const Rect& rect, Color color, double lineWidth) {
    if (color.isClear() || lineWidth <= 0) return;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

void Painter::fillRoundedRect(const Rect& rect, double radius, Color color) {
    if (color.isClear()) return;
    roundedRectPath(rect, radius);
    setColor(color);
    cairo_fill(cr_);
}

void Painter::strokeRoundedRect(const Rect& rect, double radius, Color color, double lineWidth) {
    if (color.isClear() || lineWidth <= 0) return;
    roundedRectPath(rect, radius);
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

void Painter::drawBorder(const Rect& bounds, double cornerRadius, Color color, double width) {
    if (color.isClear() || width <= 0) return;
    // The outer edge follows the bounds and the corner radius; the band lies inside.
    Rect outer = bounds.standardized();
    // The band is at most half the shorter side, so its inner edge can never cross the middle.
    double w = std::min(width, std::min(outer.size.width, outer.size.height) / 2);
    roundedRectPath(outer, cornerRadius);
    Rect inner = outer.inset(w, w);
    // If the band reaches the middle, the inner rect is empty and the whole outer shape is filled.
    if (!inner.isEmpty()) {
        // The inner radius is the outer's effective radius minus the band, which keeps the band
        // the same width around the corners. For example, radius 10 with a band of 3 gives an
        // inner radius of 7.
        double rad = std::max(0.0, std::min(cornerRadius, std::min(outer.size.width, outer.size.height) / 2) - w);
        // The outer path is copied before roundedRectPath clears it to build the inner one, and
        // both are then appended into a single path.
        cairo_path_t* outerPath = cairo_copy_path(cr_);
        roundedRectPath(inner, rad);
        cairo_path_t* innerPath = cairo_copy_path(cr_);
        cairo_new_path(cr_);
        cairo_append_path(cr_, outerPath);
        cairo_append_path(cr_, innerPath);
        cairo_path_destroy(outerPath);
        cairo_path_destroy(innerPath);
    }
    // Even-odd fills only the ring between the two outlines. Afterwards the rule goes back to
    // winding, so later fills on this context use cairo's default.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(color);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Painter::ellipsePath(const Rect& r) {
    // The path keeps its shape after restore; only the scaling used to draw it goes.
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    // Scaling a unit circle by half the width and half the height makes the ellipse. Callers skip
    // empty rects first, because a zero scale would make the matrix singular.
    cairo_scale(cr_, r.size.width / 2, r.size.height / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr_);
}

void Painter::fillEllipse(const Rect& rectIn, Color color) {
    const Rect r = rectIn.standardized();
    if (color.isClear() || r.isEmpty()) return;
    ellipsePath(r);
    setColor(color);
    cairo_fill(cr_);
}

void Painter::strokeEllipse(const Rect& rectIn, Color color, double lineWidth) {
    const Rect r = rectIn.standardized();
    if (color.isClear() || r.isEmpty() || lineWidth <= 0) return;
    ellipsePath(r);
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

void Painter::drawLine(Point from, Point to, Color color, double lineWidth) {
    if (color.isClear() || lineWidth <= 0) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
    // Butt caps end the line exactly at both points.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr_);
}

void Painter::strokeArc(Point centre, double radius, double startAngle, double endAngle, Color color,
                        double lineWidth, LineCap cap) {
    // The negated comparisons also refuse a NaN radius or NaN angles, and the next check refuses
    // infinite angles.
    if (color.isClear() || lineWidth <= 0 || !(radius > 0) || !(endAngle > startAngle)) return;
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    constexpr double full = 2 * std::numbers::pi;
    // A sweep of a full turn or more is drawn as one closed circle, so no caps show and no arcs
    // overlap.
    const bool whole = endAngle - startAngle >= full;
    cairo_new_path(cr_);
    if (whole) {
        cairo_arc(cr_, centre.x, centre.y, radius, 0, full);
        cairo_close_path(cr_);
    } else {
        cairo_arc(cr_, centre.x, centre.y, radius, startAngle, endAngle);
    }
    setColor(color);
    cairo_set_line_width(cr_, lineWidth);
    switch (cap) {
        case LineCap::butt: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT); break;
        case LineCap::round: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND); break;
        case LineCap::square: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE); break;
    }
    cairo_stroke(cr_);
    // The cap goes back to butt afterwards, because the context's state carries over to later
    // strokes.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void Painter::drawPicture(const Picture& picture, const Rect& bounds, ContentMode mode, std::optional<Color> tint,
                          double alpha) {
    if (alpha <= 0 || picture.pixelWidth() <= 0 || picture.pixelHeight() <= 0) return;
    // Fill modes on a picture with cap insets take the nine-piece route instead of one scaled
    // copy.
    if ((mode == ContentMode::scaleToFill || mode == ContentMode::redraw) && !picture.capInsets().isZero()) {
        drawStretchedPicture(picture, bounds, tint, alpha);
        return;
    }
    Rect dest = contentModeRect(mode, picture.size(), bounds);
    if (dest.isEmpty()) return;
    dest = dest.standardized();
    double w = picture.pixelWidth(), h = picture.pixelHeight();
    bool turned = isTurned(picture.orientation());
    // For turned orientations the upright picture has width and height swapped, and the scale is
    // measured against the upright size.
    double uprightW = turned ? h : w, uprightH = turned ? w : h;
    // Pixels are turned upright, scaled to dest's size, then moved to dest's origin. For example,
    // an up picture of 200 x 100 pixels drawn into (10, 20, 100, 50) is scaled by 0.5 and shifted
    // by (10, 20).
    AffineTransform toPoints = orientationTransform(picture.orientation(), w, h)
                                   .concat(AffineTransform::scale(dest.size.width / uprightW, dest.size.height / uprightH))
                                   .concat(AffineTransform::translation(dest.origin.x, dest.origin.y));
    const std::optional<Color> t = effectiveTint(picture, tint);
    // The cached rendition is tried first. If it declines, the surface is painted through a scaled
    // pattern instead.
    if (!paintRendition(picture, toPoints, dest, t, alpha)) paintSurface(cr_, picture.surface(), toPoints, dest, t, alpha);
}

bool Painter::paintRendition(const Picture& picture, const AffineTransform& pixelsToPoints, const Rect& to,
                             std::optional<Color> tint, double alpha) {
    // The group target is the surface that drawing currently lands on, which is the pushed group's
    // surface while a group is active.
    cairo_surface_t* target = cairo_get_group_target(cr_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    // From the picture's pixels to the target's, through the user transform and the target's own
    // scale and offset (a group's surface starts where the group does).
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_matrix_t ctm, toTarget, device;
    cairo_get_matrix(cr_, &ctm);
    cairo_matrix_init(&device, sx, 0, 0, sy, ox, oy);
    cairo_matrix_multiply(&toTarget, &ctm, &device);
    cairo_matrix_t full = toCairo(pixelsToPoints);
    // cairo_matrix_multiply applies its first operand first, so full takes picture pixels to
    // points and then to target pixels.
    cairo_matrix_multiply(&full, &full, &toTarget);
    // Turned or sheared pictures are drawn directly; so are unscaled ones on whole pixels, which
    // cost a copy already.
    if (full.xy != 0 || full.yx != 0) return false;
    if (std::abs(full.xx) == 1 && std::abs(full.yy) == 1 && full.x0 == std::floor(full.x0) &&
        full.y0 == std::floor(full.y0)) {
        return false;
    }
    // The target pixels the picture covers, and those of them the drawing may touch (inside the
    // clip and the target): only these are resampled.
    const double x0 = std::min(full.x0, full.x0 + full.xx * picture.pixelWidth());
    const double x1 = std::max(full.x0, full.x0 + full.xx * picture.pixelWidth());
    const double y0 = std::min(full.y0, full.y0 + full.yy * picture.pixelHeight());
    const double y1 = std::max(full.y0, full.y0 + full.yy * picture.pixelHeight());
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
    const double left = std::floor(x0), top = std::floor(y0);
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
    cairo_matrix_transform_point(&toTarget, &cx0, &cy0);
    cairo_matrix_transform_point(&toTarget, &cx1, &cy1);
    // The epsilon stops a clip edge that is off a whole pixel only by float error from reaching
    // one more pixel. The reach is also kept inside the target, between 0 and its width or height.
    const double reachX0 = std::max({left, std::floor(std::min(cx0, cx1) + 1e-6), 0.0});
    const double reachY0 = std::max({top, std::floor(std::min(cy0, cy1) + 1e-6), 0.0});
    const double reachX1 = std::min({std::ceil(x1), std::ceil(std::max(cx0, cx1) - 1e-6),
                                     double(cairo_image_surface_get_width(target))});
    const double reachY1 = std::min({std::ceil(y1), std::ceil(std::max(cy0, cy1) - 1e-6),
                                     double(cairo_image_surface_get_height(target))});
    const double width = reachX1 - reachX0, height = reachY1 - reachY0;
    // An empty reach gives no rendition, and an area over the cache's pixel limit is drawn
    // directly.
    if (!(width > 0 && height > 0) || width * height > double(PictureRenditions::maxPixels)) return false;
    constexpr double phaseUnits = 4294967296.0;  // 2^32: far finer than the resampler's own steps
    // The key holds the scale, the sub-pixel phase of the picture's origin against the target
    // grid, and the part of the covered pixels that is needed. For example, draws at x origins
    // 10.25 and 30.25 with the same scale both have phase 0.25, so they can share a rendition when
    // their reach matches.
    const RenditionKey key{full.xx,
                           full.yy,
                           std::llround((full.x0 - left) * phaseUnits),
                           std::llround((full.y0 - top) * phaseUnits),
                           int(reachX0 - left),
                           int(reachY0 - top),
                           int(width),
                           int(height)};
    // The maker runs only if a rendition has to be built. It returns null when no surface can be
    // made, and in that case the method falls back to drawing directly.
    cairo_surface_t* rendition = picture.renditions_->rendition(key, [&]() -> cairo_surface_t* {
        // Made from the key alone, so that equal keys give equal pixels wherever they are drawn.
        cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height);
        if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(made);
            return nullptr;
        }
        // From the rendition's pixels to the picture's.
        const double phaseX = double(key.phaseX) / phaseUnits, phaseY = double(key.phaseY) / phaseUnits;
        cairo_matrix_t toPicture;
        cairo_matrix_init(&toPicture, 1 / key.scaleX, 0, 0, 1 / key.scaleY, (key.x - phaseX) / key.scaleX,
                          (key.y - phaseY) / key.scaleY);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture.surface());
        cairo_pattern_set_matrix(pattern, &toPicture);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_t* cr = cairo_create(made);
        // SOURCE writes the resampled pixels onto the new surface as they are, and PAD repeats the
        // edge pixels instead of fading them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_pattern_destroy(pattern);
        cairo_surface_flush(made);
        return made;
    });
    if (!rendition) return false;
    // User points to the rendition's pixels: a whole-pixel shift of the target's pixels.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(rendition);
    // Shifting toTarget by the reach origin maps user points onto rendition pixels, whose (0, 0)
    // is target pixel (reachX0, reachY0).
    cairo_matrix_t toRendition = toTarget;
    toRendition.x0 -= reachX0;
    toRendition.y0 -= reachY0;
    cairo_pattern_set_matrix(pattern, &toRendition);
    // Nearest filtering copies the pixels one to one, since the rendition already lines up with
    // the target's pixel grid.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    paintPattern(cr_, pattern, to, tint, alpha);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(rendition);
    return true;
}

void Painter::drawStretchedPicture(const Picture& pictureIn, const Rect& rectIn, std::optional<Color> tint, double alpha) {
    Rect rect = rectIn.standardized();
    if (alpha <= 0 || rect.isEmpty()) return;
    PictureRef upright;
    const Picture* picture = &pictureIn;
    // The pieces are cut straight from the surface's pixels, so a picture in any other orientation
    // is first swapped for its upright copy. If that copy cannot be made, nothing is drawn.
    if (picture->orientation() != Orientation::up) {
        upright = picture->upright();
        if (!upright) return;
        picture = upright.get();
    }
    const double s = picture->scale();
    const double pw = picture->pixelWidth(), ph = picture->pixelHeight();
    const EdgeInsets& in = picture->capInsets();

    // Caps in pixels, kept inside the picture.
    double left = std::clamp(std::round(in.left * s), 0.0, pw);
    double right = std::clamp(std::round(in.right * s), 0.0, pw - left);
    double top = std::clamp(std::round(in.top * s), 0.0, ph);
    double bottom = std::clamp(std::round(in.bottom * s), 0.0, ph - top);

    // Caps in points; when the rect is smaller than both caps, they share it in proportion.
    double capL = left / s, capR = right / s, capT = top / s, capB = bottom / s;
    // For example, caps of 10 and 30 points in a rect 20 points wide are scaled by k = 0.5 to 5
    // and 15, and the middle column vanishes.
    if (capL + capR > rect.size.width && capL + capR > 0) {
        double k = rect.size.width / (capL + capR);
        capL *= k;
        capR *= k;
    }
    if (capT + capB > rect.size.height && capT + capB > 0) {
        double k = rect.size.height / (capT + capB);
        capT *= k;
        capB *= k;
    }

    // Each axis has three bands, the two caps and the stretched middle, and each piece maps its
    // source band onto its destination band.
    const double srcX[4] = {0, left, pw - right, pw};
    const double srcY[4] = {0, top, ph - bottom, ph};
    const double dstX[4] = {rect.minX(), rect.minX() + capL, rect.maxX() - capR, rect.maxX()};
    const double dstY[4] = {rect.minY(), rect.minY() + capT, rect.maxY() - capB, rect.maxY()};
    std::optional<Color> t = effectiveTint(*picture, tint);

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            double sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
            double dw = dstX[col + 1] - dstX[col], dh = dstY[row + 1] - dstY[row];
            // A piece with no extent in the source or the destination is skipped, such as the
            // middle when the caps fill the rect.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            // A sub-surface per piece so that scaling never samples a neighbouring piece.
            cairo_surface_t* piece = cairo_surface_create_for_rectangle(picture->surface(), srcX[col], srcY[row], sw, sh);
            AffineTransform toPoints =
                AffineTransform::scale(dw / sw, dh / sh).concat(AffineTransform::translation(dstX[col], dstY[row]));
            paintSurface(cr_, piece, toPoints, Rect{dstX[col], dstY[row], dw, dh}, t, alpha);
            cairo_surface_destroy(piece);
        }
    }
}

void Painter::drawText(TextLayout& layout, Point origin) { layout.paint(cr_, origin); }

void Painter::drawText(std::string_view utf8, const TextStyle& style, const Rect& rect) {
    TextLayout layout;
    layout.setText(utf8);
    layout.setStyle(style);
    // The layout wraps at the rect's width and stops at its height. The clip then cuts off any
    // glyph that is still outside the rect, and restore removes the clip afterwards.
    layout.setWidth(rect.size.width);
    layout.setMaxHeight(rect.size.height);
    cairo_save(cr_);
    clipToRect(rect);
    layout.paint(cr_, rect.origin);
    cairo_restore(cr_);
}

}  // namespace gfx
