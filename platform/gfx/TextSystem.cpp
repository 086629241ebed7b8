#include "platform/gfx/TextSystem.h"

#include <algorithm>

namespace gfx::text {

namespace {

struct Shared {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    cairo_font_options_t* options = nullptr;
};

// Built once and kept for the life of the process: the font map's caches are what make repeated
// measuring cheap, and a per-thread default map would be rebuilt (and leaked) by every thread.
Shared& shared() {
    static Shared s = [] {
        Shared x;
        x.fontMap = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(x.fontMap), 72.0);
        x.context = pango_font_map_create_context(x.fontMap);
        x.options = cairo_font_options_create();
        cairo_font_options_set_antialias(x.options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(x.options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(x.options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(x.context, x.options);
        pango_cairo_context_set_resolution(x.context, 72.0);
        pango_context_set_language(x.context, pango_language_from_string("zh-cn"));
        pango_context_set_round_glyph_positions(x.context, FALSE);
        return x;
    }();
    return s;
}

}  // namespace

PangoContext* context() { return shared().context; }

std::uint64_t& layoutsBuilt() {
    // Main thread only, as the layouts.
    static std::uint64_t built = 0;
    return built;
}

const cairo_font_options_t* fontOptions() { return shared().options; }

PangoFontDescription* describe(const Font& font, double size) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.family.empty() ? Font::systemFamily : font.family.c_str());
    pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Absolute sizes are in layout units, which are points: a 17-point font is 17 points tall
    // whatever the pixel scale of the surface it is drawn on.
    pango_font_description_set_absolute_size(d, std::max(0.0, size) * PANGO_SCALE);
    return d;
}

}  // namespace gfx::text
