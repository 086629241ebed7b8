#pragma once
// The process's one pango font map and context, shared by every layout and font metric, so that
// measuring without a surface gives the same numbers as drawing on any surface. Use from the
// main thread.

#include "platform/gfx/Font.h"

#include <pango/pangocairo.h>

#include <cstdint>

namespace gfx::text {

PangoContext* context();
// Text layouts built so far by this process (a text laid out anew at a width or in a style): the
// work that tests and benchmarks count. Each layout adds those it builds.
std::uint64_t& layoutsBuilt();
// The cairo font options every layout is built with (grey antialiasing, no metric hinting).
const cairo_font_options_t* fontOptions();
// A new description of the font at the given size in points; free with pango_font_description_free.
PangoFontDescription* describe(const Font& font, double size);

}  // namespace gfx::text
