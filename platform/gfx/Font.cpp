/*
 * Measures a font's ascent, descent and line height through Pango, using the shared text context
 * and its language, and converts the results from Pango units to points.
 */
#include "platform/gfx/Font.h"

#include "platform/gfx/TextSystem.h"

namespace gfx {

namespace {

struct Metrics {
    double ascent = 0;
    double descent = 0;
    double height = 0;
};

Metrics metricsOf(const Font& font) {
    PangoFontDescription* d = text::describe(font, font.size);
    PangoFontMetrics* m = pango_context_get_metrics(text::context(), d, pango_context_get_language(text::context()));
    // Pango gives metrics in units of 1/PANGO_SCALE point, so each one is divided by PANGO_SCALE.
    Metrics out{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                pango_font_metrics_get_descent(m) / double(PANGO_SCALE),
                pango_font_metrics_get_height(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    pango_font_description_free(d);
    // If Pango reports no positive line height, ascent plus descent is used instead.
    if (out.height <= 0) out.height = out.ascent + out.descent;
    return out;
}

}  // namespace

// Each accessor measures again through Pango, and nothing is cached between calls.
double Font::ascender() const { return metricsOf(*this).ascent; }
double Font::descender() const { return metricsOf(*this).descent; }
double Font::lineHeight() const { return metricsOf(*this).height; }

}  // namespace gfx
