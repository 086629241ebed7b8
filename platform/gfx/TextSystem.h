#pragma once
// The process's one pango font map and context, shared by every layout and font metric, so that
// measuring without a surface gives the same numbers as drawing on any surface. Use from the
// main thread.

#include "platform/gfx/Font.h"

#include <pango/pangocairo.h>

namespace gfx::text {

PangoContext* context();
// The cairo font options every layout is built with (grey antialiasing, no metric hinting).
const cairo_font_options_t* fontOptions();
// A new description of the font at the given size in points; free with pango_font_description_free.
PangoFontDescription* describe(const Font& font, double size);

}  // namespace gfx::text
