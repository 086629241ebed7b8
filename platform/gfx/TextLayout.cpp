#include "platform/gfx/TextLayout.h"

#include "platform/gfx/TextSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <unicode/uchar.h>

namespace gfx {

namespace {

// Byte offsets in UTF-8 text of positions counted in UTF-16 code units, found in one pass over the
// text (an attribute per link of a long text must not cost a pass each). A position inside a
// surrogate pair moves to the end of that character; one past the end gives the text's length.
class Utf16Positions {
public:
    explicit Utf16Positions(const std::string& text) {
        std::size_t i = 0;
        while (i < text.size()) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
            i = std::min(text.size(), i + len);
            // Both units of a pair end at the character's end.
            for (std::size_t unit = 0; unit < (len == 4 ? 2u : 1u); ++unit) ends_.push_back(i);
        }
    }
    std::size_t byteOffset(std::size_t utf16) const {
        if (utf16 == 0) return 0;
        return ends_.empty() ? 0 : ends_[std::min(utf16, ends_.size()) - 1];
    }

private:
    std::vector<std::size_t> ends_;  // the byte offset after each code unit
};

// Pango breaks a line inside a word only after walking the rest of that word, shaping it anew, on
// every line: a word of n characters costs n² / (characters per line). Past its first
// kLongRun characters, a run of text without a break opportunity gets one at every character
// boundary: a soft hyphen where a break would show a hyphen, else a zero-width space. Lines
// break where they broke before (the run is longer than a line, so it is broken at characters
// anyway) and look the same; genuine text has no such runs.
constexpr int kLongRun = 256;

// The shaper places each mark by walking back over the marks and invisible characters before it
// to the character it stands on, and pango cannot break a line inside a cluster: a letter carrying
// n accents costs n², 60,000 of them seconds. A character carries what follows it (the rest of its
// cluster, and marks and invisible characters) only so far: past kMaxCarried such characters
// (Unicode's stream-safe text stacks no more marks than that, and no genuine text does) the rest,
// up to the next character that starts a cluster of its own, is left out of what is shown. It
// would stack where the marks shown already stand, or run on past the end of a line that cannot
// break inside it.
constexpr int kMaxCarried = 30;

// A character that the shaper places on the one before it, or passes over on its way back to it:
// a mark, or an invisible character (joiners, variation selectors, tags, zero-width spaces).
bool leansOnWhatPrecedes(gunichar c) {
    const auto u = UChar32(c);
    return (U_GET_GC_MASK(u) & U_GC_M_MASK) != 0 || u_hasBinaryProperty(u, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text as laid out: each cluster bounded, and long runs given break opportunities. Where it
// differs from the text, it replaces a span of the text (maybe empty) by characters of its own
// (maybe none).
struct ShownText {
    std::string shown;
    struct Edit {
        std::size_t at = 0;       // byte offset in the text
        std::size_t removed = 0;  // bytes of the text left out from there
        std::size_t shownAt = 0;  // byte offset in the shown text
        std::size_t inserted = 0; // bytes shown in their place
    };
    std::vector<Edit> edits;

    void make(const std::string& text, bool breakLongRuns) {
        shown.clear();
        edits.clear();
        copied_ = 0;
        if (text.size() <= std::size_t(kMaxCarried)) return;
        // No ASCII character leans on another, and no ASCII cluster is longer than CR LF.
        const bool boundClusters = !isAscii(text);
        breakLongRuns = breakLongRuns && text.size() > std::size_t(kLongRun);
        if (!boundClusters && !breakLongRuns) return;

        const glong chars = g_utf8_strlen(text.data(), gssize(text.size()));
        std::vector<PangoLogAttr> attrs(std::size_t(chars) + 1);
        pango_get_log_attrs(text.data(), int(text.size()), -1, pango_context_get_language(text::context()), attrs.data(),
                            int(attrs.size()));
        int carried = 0;  // characters the last one of its own carries so far
        glong run = 0;    // characters shown since the last break opportunity
        const char* p = text.data();
        for (glong i = 0; i < chars; ++i, p = g_utf8_next_char(p)) {
            const auto& a = attrs[std::size_t(i)];
            const std::size_t at = std::size_t(p - text.data());
            if (boundClusters) {
                if (a.is_cursor_position && !leansOnWhatPrecedes(g_utf8_get_char(p))) {
                    carried = 0;
                } else if (++carried > kMaxCarried) {
                    const std::size_t end = std::size_t(g_utf8_next_char(p) - text.data());
                    replace(text, at, end, {});
                    continue;
                }
            }
            if (!breakLongRuns) continue;
            if (a.is_line_break || a.is_mandatory_break) {
                run = 0;
                continue;
            }
            if (++run <= kLongRun || !a.is_char_break) continue;
            replace(text, at, at, a.break_inserts_hyphen ? "\u00AD" : "\u200B");
        }
        if (!edits.empty()) shown.append(text, copied_, std::string::npos);
    }

    bool altered() const { return !edits.empty(); }

    // A byte offset of the text in the laid-out text (after what is inserted there; where the text
    // goes on for an offset in what is left out).
    std::size_t toShown(std::size_t offset) const {
        return across(offset, &Edit::at, &Edit::removed, &Edit::shownAt, &Edit::inserted);
    }
    // A byte offset of the laid-out text in the text; an inserted character counts as the one after it.
    std::size_t toText(std::size_t offset) const {
        return across(offset, &Edit::shownAt, &Edit::inserted, &Edit::at, &Edit::removed);
    }

private:
    // The text's bytes [from, to) shown as `with`, after what lies between the last change and
    // `from`. A change where the last one ended joins it.
    void replace(const std::string& text, std::size_t from, std::size_t to, std::string_view with) {
        shown.append(text, copied_, from - copied_);
        if (!edits.empty() && edits.back().at + edits.back().removed == from) {
            edits.back().removed += to - from;
            edits.back().inserted += with.size();
        } else {
            edits.push_back({from, to - from, shown.size(), with.size()});
        }
        shown.append(with);
        copied_ = to;
    }

    // An offset on one side of the edits (each edit's span there named by `at` and `length`) on
    // the other side; an offset inside an edit's span goes to the end of its span there.
    using Field = std::size_t Edit::*;
    std::size_t across(std::size_t offset, Field at, Field length, Field otherAt, Field otherLength) const {
        const auto it = std::upper_bound(edits.begin(), edits.end(), offset,
                                         [&](std::size_t o, const Edit& e) { return o < e.*at; });
        if (it == edits.begin()) return offset;
        const Edit& e = *std::prev(it);
        const std::size_t after = e.*otherAt + e.*otherLength;
        return offset < e.*at + e.*length ? after : after + (offset - e.*at - e.*length);
    }

    std::size_t copied_ = 0;  // bytes of the text up to which `shown` is made
};

std::string validUtf8(std::string_view text) {
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return std::string(text);
    gchar* fixed = g_utf8_make_valid(text.data(), gssize(text.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

guint16 channel(double v) { return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

bool ellipsizes(LineBreakMode m) {
    return m == LineBreakMode::truncateHead || m == LineBreakMode::truncateTail || m == LineBreakMode::truncateMiddle;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode m) {
    switch (m) {
        case LineBreakMode::truncateHead: return PANGO_ELLIPSIZE_START;
        case LineBreakMode::truncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
        case LineBreakMode::truncateTail: return PANGO_ELLIPSIZE_END;
        default: return PANGO_ELLIPSIZE_NONE;
    }
}

}  // namespace

struct TextLayout::State {
    std::string text;
    std::vector<TextAttribute> attributes;
    TextStyle style;
    double width = 0;
    double maxHeight = 0;

    PangoLayout* layout = nullptr;
    bool dirty = true;
    ShownText shown;

    Size size;
    int visibleLines = 0;
    double clipHeight = -1;  // > 0 when lines below it are cut off without an ellipsis
    double scale = 1;
    bool truncated = false;

    ~State() {
        if (layout) g_object_unref(layout);
    }

    void applyFonts(double s) {
        PangoFontDescription* d = text::describe(style.font, style.font.size * s);
        pango_layout_set_font_description(layout, d);
        pango_font_description_free(d);

        PangoAttrList* list = pango_attr_list_new();
        const std::optional<Utf16Positions> positions =
            attributes.empty() ? std::nullopt : std::optional<Utf16Positions>(std::in_place, text);
        for (const TextAttribute& a : attributes) {
            std::size_t endUnits = a.length > SIZE_MAX - a.location ? SIZE_MAX : a.location + a.length;
            guint start = guint(shown.toShown(positions->byteOffset(a.location)));
            guint end = guint(shown.toShown(positions->byteOffset(endUnits)));
            if (end <= start) continue;
            auto add = [&](PangoAttribute* attr) {
                attr->start_index = start;
                attr->end_index = end;
                pango_attr_list_insert(list, attr);
            };
            if (a.font) {
                PangoFontDescription* fd = text::describe(*a.font, a.font->size * s);
                add(pango_attr_font_desc_new(fd));
                pango_font_description_free(fd);
            }
            if (a.color) {
                add(pango_attr_foreground_new(channel(a.color->r), channel(a.color->g), channel(a.color->b)));
                add(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(a.color->a))));
            }
            if (a.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (a.strikethrough) add(pango_attr_strikethrough_new(TRUE));
        }
        pango_layout_set_attributes(layout, list);
        pango_attr_list_unref(list);
    }

    double naturalWidth() {
        pango_layout_set_width(layout, -1);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        pango_layout_set_width(layout, width > 0 ? int(width * PANGO_SCALE) : -1);
        return logical.width / double(PANGO_SCALE);
    }

    // Bottom of a line's logical box, from the top of the layout.
    double lineBottom(int index) {
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        for (int i = 0; i < index && pango_layout_iter_next_line(it);) ++i;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        pango_layout_iter_free(it);
        return (logical.y + logical.height) / double(PANGO_SCALE);
    }

    double widestLine(int count) {
        double widest = 0;
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        int i = 0;
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            widest = std::max(widest, logical.width / double(PANGO_SCALE));
        } while (++i < count && pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        return widest;
    }

    void build() {
        ++text::layoutsBuilt();
        dirty = false;
        if (!layout) layout = pango_layout_new(text::context());

        shown.make(text, width > 0 && style.lineBreakMode != LineBreakMode::charWrap);
        const std::string& laidOut = shown.altered() ? shown.shown : text;
        pango_layout_set_text(layout, laidOut.c_str(), int(laidOut.size()));
        pango_layout_set_width(layout, width > 0 ? int(width * PANGO_SCALE) : -1);
        pango_layout_set_height(layout, -1);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        pango_layout_set_wrap(layout, style.lineBreakMode == LineBreakMode::charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        pango_layout_set_spacing(layout, int(std::max(0.0, style.lineSpacing) * PANGO_SCALE));
        pango_layout_set_justify(layout, style.alignment == TextAlignment::justified);
        pango_layout_set_auto_dir(layout, style.alignment == TextAlignment::natural);
        switch (style.alignment) {
            case TextAlignment::center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
            case TextAlignment::right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
            default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
        }

        scale = 1;
        applyFonts(scale);

        // Shrink a single line towards the minimum scale until it fits the width.
        double minScale = style.minimumScaleFactor;
        if (minScale > 0 && minScale < 1 && style.numberOfLines == 1 && width > 0) {
            for (int i = 0; i < 4; ++i) {
                double natural = naturalWidth();
                if (natural <= width || scale <= minScale) break;
                scale = std::max(minScale, scale * width / natural * 0.999);
                applyFonts(scale);
            }
        }

        int total = pango_layout_get_line_count(layout);
        int limit = style.numberOfLines > 0 ? style.numberOfLines : INT_MAX;
        if (maxHeight > 0) {
            int fitting = 1;
            while (fitting < total && lineBottom(fitting) <= maxHeight + 0.01) ++fitting;
            limit = std::min(limit, fitting);
        }

        truncated = false;
        clipHeight = -1;
        visibleLines = total;
        if (total > limit) {
            truncated = true;
            if (ellipsizes(style.lineBreakMode) && width > 0) {
                pango_layout_set_ellipsize(layout, ellipsizeMode(style.lineBreakMode));
                pango_layout_set_height(layout, -limit);
                total = pango_layout_get_line_count(layout);
                visibleLines = total;
            }
            // Still too many (explicit line breaks, no width, or a mode without ellipsis): cut.
            if (total > limit) {
                visibleLines = limit;
                clipHeight = lineBottom(limit - 1);
            }
        }

        if (text.empty()) {
            size = {0, 0};
        } else if (clipHeight > 0) {
            size = {widestLine(visibleLines), clipHeight};
        } else {
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            size = {logical.width / double(PANGO_SCALE), logical.height / double(PANGO_SCALE)};
        }
        if (width > 0) size.width = std::min(size.width, width);
    }

    void ensure() {
        if (dirty || !layout) build();
    }
};

TextLayout::TextLayout() : state_(std::make_unique<State>()) {}
TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

void TextLayout::setText(std::string_view utf8) {
    std::string valid = validUtf8(utf8);
    if (valid == state_->text && state_->attributes.empty()) return;
    state_->text = std::move(valid);
    state_->attributes.clear();
    state_->dirty = true;
}

void TextLayout::setAttributedText(const AttributedText& text) {
    std::string valid = validUtf8(text.text);
    if (valid == state_->text && text.attributes == state_->attributes) return;
    state_->text = std::move(valid);
    state_->attributes = text.attributes;
    state_->dirty = true;
}

void TextLayout::setStyle(const TextStyle& style) {
    if (style == state_->style) return;
    state_->style = style;
    state_->dirty = true;
}

void TextLayout::setWidth(double width) {
    width = width > 0 ? width : 0;
    if (width == state_->width) return;
    state_->width = width;
    state_->dirty = true;
}

void TextLayout::setMaxHeight(double height) {
    height = height > 0 ? height : 0;
    if (height == state_->maxHeight) return;
    state_->maxHeight = height;
    state_->dirty = true;
}

const std::string& TextLayout::text() const { return state_->text; }
const TextStyle& TextLayout::style() const { return state_->style; }
double TextLayout::width() const { return state_->width; }

Size TextLayout::size() {
    state_->ensure();
    return state_->size;
}

int TextLayout::lineCount() {
    state_->ensure();
    return state_->text.empty() ? 0 : state_->visibleLines;
}

double TextLayout::firstBaseline() {
    state_->ensure();
    return pango_layout_get_baseline(state_->layout) / double(PANGO_SCALE);
}

double TextLayout::appliedScale() {
    state_->ensure();
    return state_->scale;
}

bool TextLayout::isTruncated() {
    state_->ensure();
    return state_->truncated;
}

int TextLayout::unknownGlyphCount() {
    state_->ensure();
    return pango_layout_get_unknown_glyphs_count(state_->layout);
}

PangoLayout* TextLayout::pangoLayout() {
    state_->ensure();
    return state_->layout;
}

std::optional<std::size_t> TextLayout::indexAtPoint(Point point) {
    state_->ensure();
    int index = 0;
    int trailing = 0;
    if (!pango_layout_xy_to_index(state_->layout, int(point.x * PANGO_SCALE), int(point.y * PANGO_SCALE), &index, &trailing))
        return std::nullopt;
    return state_->shown.toText(std::size_t(index));
}

void TextLayout::paint(cairo_t* cr, Point origin) {
    state_->ensure();
    if (state_->text.empty()) return;
    cairo_save(cr);
    if (state_->clipHeight > 0) {
        double w = state_->width > 0 ? state_->width : state_->size.width;
        // Wide enough for glyphs that overhang their advance; only the cut lines must go.
        cairo_rectangle(cr, origin.x - w, origin.y - state_->clipHeight, 3 * w, 2 * state_->clipHeight);
        cairo_clip(cr);
    }
    cairo_set_font_options(cr, text::fontOptions());
    const Color& c = state_->style.color;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, state_->layout);
    cairo_restore(cr);
}

Size TextLayout::measure(std::string_view utf8, const TextStyle& style, double width, double maxHeight) {
    TextLayout layout;
    layout.setText(utf8);
    layout.setStyle(style);
    layout.setWidth(width);
    layout.setMaxHeight(maxHeight);
    return layout.size();
}

Size TextLayout::measure(const AttributedText& text, const TextStyle& style, double width, double maxHeight) {
    TextLayout layout;
    layout.setAttributedText(text);
    layout.setStyle(style);
    layout.setWidth(width);
    layout.setMaxHeight(maxHeight);
    return layout.size();
}

}  // namespace gfx
