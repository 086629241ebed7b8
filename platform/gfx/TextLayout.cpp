#include "platform/gfx/TextLayout.h"

#include "platform/gfx/TextSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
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
// every line: a word of n characters costs n² / (characters per line). A run of more than
// kLongRun characters without a break opportunity is given its line ends where pango would break
// it (LineEnds below); one that cannot be, past its first kLongRun characters, gets a break
// opportunity at every character boundary: a soft hyphen where a break would show a hyphen, else a
// zero-width space. Lines break where they broke before (the run is longer than a line, so it is
// broken at characters anyway) and look the same; genuine text has no such runs.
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

// A letter or ideograph (or, if asked, a digit) that starts a cluster of its own: no rule of line,
// cluster or word breaking joins it to what precedes it or looks back past it from what follows.
bool standsAlone(gunichar c, bool digitsToo) {
    const auto u = UChar32(c);
    const auto lb = u_getIntPropertyValue(u, UCHAR_LINE_BREAK);
    return (lb == U_LB_ALPHABETIC || lb == U_LB_HEBREW_LETTER || lb == U_LB_IDEOGRAPHIC ||
            (digitsToo && lb == U_LB_NUMERIC)) &&
           u_getIntPropertyValue(u, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER && !leansOnWhatPrecedes(c);
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Pango 1.50 ends the process when it wraps a line at a break opportunity that falls inside a
// cluster: where a line overflows, it goes back to the last piece of the line with a break
// opportunity (a line break) and, should the best one there not fit, tries that piece again at
// character boundaries alone; a piece without one comes back whole, and an assertion fails. Its line
// breaking offers breaks that its cluster rules join across: before an emoji modifier that follows
// no emoji base (after a letter, another modifier, a face without skin tones), before a mark or a
// joiner after a space, before Hangul or a regional indicator after a prepended sign; and, where a
// font change starts a piece with a Sinhala virama and joiner, at a boundary that its own Sinhala
// rules then take away. Such a character is shown after a word joiner (U+2060): it starts a
// cluster of its own, no line breaks before it, and it is drawn where it was.
constexpr std::string_view kWordJoiner = "\u2060";

// Only these characters can stand inside a cluster at one of pango's line breaks.
bool mayFollowABreakInsideACluster(gunichar c) {
    switch (g_unichar_break_type(c)) {
        case G_UNICODE_BREAK_COMBINING_MARK:
        case G_UNICODE_BREAK_ZERO_WIDTH_JOINER:
        case G_UNICODE_BREAK_EMOJI_MODIFIER:
        case G_UNICODE_BREAK_REGIONAL_INDICATOR:
        case G_UNICODE_BREAK_HANGUL_L_JAMO:
        case G_UNICODE_BREAK_HANGUL_V_JAMO:
        case G_UNICODE_BREAK_HANGUL_T_JAMO:
        case G_UNICODE_BREAK_HANGUL_LV_SYLLABLE:
        case G_UNICODE_BREAK_HANGUL_LVT_SYLLABLE:
        case G_UNICODE_BREAK_COMPLEX_CONTEXT: return true;
        default: return false;
    }
}

// A Sinhala virama and a joiner, in either order: pango's Sinhala rules take every boundary before
// them away, but not a line break where a piece of the text in another font starts there.
bool startsSinhalaConjunct(gunichar c, gunichar next) {
    return (c == 0x0DCA && next == 0x200D) || (c == 0x200D && next == 0x0DCA);
}

// A text's character attributes, found in pieces of about kPiece characters: pango's default
// rules alone, or (`tailored`) with its rules for each script as well. Pango's sentence analysis
// walks back to the last sentence's start at some full stops (as in links), which costs the square
// of the text's length; the attributes used here (clusters, line and character breaks, hyphens) do
// not reach across a space between two characters that stand alone, where the pieces are cut. Each
// piece after the first is analysed from the two characters before it.
std::vector<PangoLogAttr> logAttrs(const std::string& text, glong chars, bool tailored) {
    constexpr glong kPiece = 4096;
    std::vector<PangoLogAttr> attrs(std::size_t(chars) + 1, PangoLogAttr{});
    PangoLanguage* language = pango_context_get_language(text::context());
    const char* end = text.data() + text.size();
    const char* from = text.data();  // where the piece's analysis starts
    glong fromChar = 0;
    glong skip = 0;                  // characters of context before the piece
    const char* p = text.data();
    glong i = 0;
    const char* before2 = nullptr;   // the two characters before p
    const char* before1 = nullptr;
    while (true) {
        const bool last = p >= end;
        const bool cut = !last && i - fromChar - skip >= kPiece && before2 && *before1 == ' ' &&
                         standsAlone(g_utf8_get_char(before2), true) && standsAlone(g_utf8_get_char(p), true);
        if (last || cut) {
            const glong count = i - fromChar;  // characters analysed, context included
            std::vector<PangoLogAttr> piece(std::size_t(count) + 1);
            if (tailored)
                pango_get_log_attrs(from, int(p - from), -1, language, piece.data(), int(piece.size()));
            else
                pango_default_break(from, int(p - from), nullptr, piece.data(), int(piece.size()));
            // A piece's own end is the next piece's start, found with what follows it.
            const glong kept = last ? count + 1 - skip : count - skip;
            std::copy_n(piece.begin() + skip, kept, attrs.begin() + (fromChar + skip));
            if (last) break;
            from = before2;
            fromChar = i - 2;
            skip = 2;
        }
        before2 = before1;
        before1 = p;
        p = g_utf8_next_char(p);
        ++i;
    }
    return attrs;
}

// The text as laid out: each cluster bounded, long runs given break opportunities or line ends,
// and a cluster that pango would break inside split with a word joiner. Where it differs from the
// text, it replaces a span of the text (maybe empty) by characters of its own (maybe none).
struct ShownText {
    std::string shown;
    struct Edit {
        std::size_t at = 0;       // byte offset in the text
        std::size_t removed = 0;  // bytes of the text left out from there
        std::size_t shownAt = 0;  // byte offset in the shown text
        std::size_t inserted = 0; // bytes shown in their place
    };
    std::vector<Edit> edits;
    // Runs of more than kLongRun characters without a break opportunity, as byte offsets in the
    // text: [begin, end); `ended` when the run is given line ends.
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool ended = false;
    };
    std::vector<Span> longRuns;
    // A line end chosen for a long run: the byte offset in the text of the line's end, the bytes
    // of the text left out there (a space that pango would not count at a line's end), and what is
    // shown there.
    struct LineEnd {
        std::size_t at = 0;
        std::size_t removed = 0;
        std::string_view with;
    };

    // Without `lineEnds`, long runs are found and nothing is inserted. With them (sorted, for the
    // same text and the same `breakLongRuns` as a call without them just before), the long runs
    // marked `ended` are shown with them alone; the others get a break opportunity at every
    // character past their first kLongRun. The characters at `separated` (sorted byte offsets in
    // the text, of characters shown) are shown after a word joiner.
    void make(const std::string& text, bool breakLongRuns, const std::vector<LineEnd>* lineEnds = nullptr,
              const std::vector<std::size_t>* separated = nullptr) {
        shown.clear();
        edits.clear();
        copied_ = 0;
        const bool inserting = lineEnds != nullptr;
        if (!inserting) longRuns.clear();
        // No ASCII character leans on another, and no ASCII cluster is longer than CR LF.
        const bool boundClusters = text.size() > std::size_t(kMaxCarried) && !isAscii(text);
        breakLongRuns = breakLongRuns && text.size() > std::size_t(kLongRun);
        const bool analysed = boundClusters || breakLongRuns;
        const bool separating = separated && !separated->empty();
        if (!analysed && !separating) return;

        const glong chars = g_utf8_strlen(text.data(), gssize(text.size()));
        if (!inserting && analysed) attrs_ = logAttrs(text, chars, true);
        std::size_t nextEnd = 0;   // the next of lineEnds
        std::size_t nextRun = 0;   // the long run at or after this character
        std::size_t nextSeparated = 0;
        int carried = 0;           // characters the last one of its own carries so far
        glong run = 0;             // characters shown since the last break opportunity
        std::size_t runBegin = 0;  // where that run began
        const char* p = text.data();
        for (glong i = 0; i < chars; ++i, p = g_utf8_next_char(p)) {
            const std::size_t at = std::size_t(p - text.data());
            bool leftOut = false;  // by a line end: nothing more goes in its place
            while (inserting && nextEnd < lineEnds->size() && (*lineEnds)[nextEnd].at < at) ++nextEnd;
            if (inserting && nextEnd < lineEnds->size() && (*lineEnds)[nextEnd].at == at) {
                const LineEnd& e = (*lineEnds)[nextEnd++];
                replace(text, at, at + e.removed, e.with);
                leftOut = e.removed > 0;
            }
            while (separating && nextSeparated < separated->size() && (*separated)[nextSeparated] < at) ++nextSeparated;
            if (separating && nextSeparated < separated->size() && (*separated)[nextSeparated] == at)
                replace(text, at, at, kWordJoiner);
            if (!analysed) continue;
            const auto& a = attrs_[std::size_t(i)];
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
                if (!inserting && run > kLongRun) longRuns.push_back({runBegin, at});
                run = 0;
                runBegin = at;
                continue;
            }
            if (++run <= kLongRun || !a.is_char_break || !inserting || leftOut) continue;
            while (nextRun < longRuns.size() && longRuns[nextRun].end <= at) ++nextRun;
            if (nextRun < longRuns.size() && longRuns[nextRun].ended) continue;
            replace(text, at, at, a.break_inserts_hyphen ? "\u00AD" : "\u200B");
        }
        if (!inserting && breakLongRuns && run > kLongRun) longRuns.push_back({runBegin, text.size()});
        if (!edits.empty()) shown.append(text, copied_, std::string::npos);
    }

    // The characters of the laid-out text that pango's line breaking would let a line break
    // before although its cluster rules join them to what precedes them, as byte offsets in the
    // text (each is a character of the text shown as it stands: what is inserted starts a cluster
    // of its own).
    std::vector<std::size_t> splitClusters(const std::string& text) const {
        std::vector<std::size_t> found;
        const std::string& laid = laidOut(text);
        if (isAscii(laid)) return found;
        const char* end = laid.data() + laid.size();
        bool suspect = false;
        for (const char* p = laid.data(); p < end && !suspect; p = g_utf8_next_char(p))
            suspect = mayFollowABreakInsideACluster(g_utf8_get_char(p));
        if (!suspect) return found;
        const glong chars = g_utf8_strlen(laid.data(), gssize(laid.size()));
        // Pango's own rules for each script only take breaks away (or add one with its boundary),
        // but it applies them to each piece of the text in one font: a break they would take away
        // stays where such a piece starts.
        const std::vector<PangoLogAttr> attrs = logAttrs(laid, chars, false);
        const char* p = laid.data();
        for (glong i = 0; i < chars; ++i, p = g_utf8_next_char(p)) {
            const PangoLogAttr& a = attrs[std::size_t(i)];
            if (i == 0 || !a.is_line_break || a.is_mandatory_break) continue;
            const gunichar c = g_utf8_get_char(p);
            const char* next = g_utf8_next_char(p);
            if (!a.is_char_break || (next < end && startsSinhalaConjunct(c, g_utf8_get_char(next))))
                found.push_back(toText(std::size_t(p - laid.data())));
        }
        return found;
    }

    bool altered() const { return !edits.empty(); }
    const std::string& laidOut(const std::string& text) const { return altered() ? shown : text; }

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
    std::vector<PangoLogAttr> attrs_;  // of the text, from the call without line ends
};

// Where pango ends the lines of the long runs it breaks at characters, found from one shaping of
// the text. Pango finds each such line end by shaping the line anew at every character within a few
// characters of the width (a run of letters cost three times as much as words of its size); here
// the run's characters are measured once in a layout without a width, and only the end chosen (and
// the character after it) is shaped with the hyphen that pango would draw there, each pair of
// characters once. The lines end where pango ends them: a line ends at the last character boundary
// where the line and its hyphen fit, at least one cluster on. A run is left to pango, as it stands,
// where the same choice is not sure to follow: one in more than one font or style, one whose breaks
// would take away the character before them, and one with a line that does not fit the width. The
// last line or two of a run are left to pango too, where words after the run could share them.
class LineEnds {
public:
    // `measuring` lays out the shown text (cluster-bounded, with nothing inserted) in the
    // layout's fonts and attributes, without a width.
    LineEnds(PangoLayout* measuring, const std::string& shown, int width) : layout_(measuring), text_(shown), width_(width) {
        int count = 0;
        attrs_ = pango_layout_get_log_attrs_readonly(layout_, &count);
        chars_ = std::max(0, count - 1);
        charAt_.assign(text_.size() + 1, chars_);
        byteOf_.assign(std::size_t(chars_) + 1, text_.size());
        int c = 0;
        for (const char* p = text_.data(); p < text_.data() + text_.size() && c < chars_; p = g_utf8_next_char(p), ++c) {
            const std::size_t at = std::size_t(p - text_.data());
            byteOf_[std::size_t(c)] = at;
            const std::size_t next = std::min(text_.size(), std::size_t(g_utf8_next_char(p) - text_.data()));
            std::fill(charAt_.begin() + std::ptrdiff_t(at), charAt_.begin() + std::ptrdiff_t(next), c);
        }
        std::vector<int> widths(std::size_t(chars_) + 1, 0);
        glyphStart_.resize(std::size_t(chars_) + 1);
        for (int i = 0; i <= chars_; ++i) glyphStart_[std::size_t(i)] = i;
        for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next) {
            for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
                auto* run = static_cast<PangoGlyphItem*>(r->data);
                const int begin = charAt_[std::size_t(run->item->offset)];
                if (begin + run->item->num_chars > chars_) continue;
                pango_glyph_item_get_logical_widths(run, text_.c_str(), widths.data() + begin);
                items_.push_back({begin, begin + run->item->num_chars, run->item});
                PangoGlyphItemIter cluster;
                for (gboolean more = pango_glyph_item_iter_init_start(&cluster, run, text_.c_str()); more;
                     more = pango_glyph_item_iter_next_cluster(&cluster)) {
                    const int from = charAt_[std::size_t(cluster.start_index)];
                    const int to = charAt_[std::size_t(cluster.end_index)];
                    for (int i = from; i < to && i < chars_; ++i) glyphStart_[std::size_t(i)] = from;
                }
            }
        }
        std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.begin < b.begin; });
        sums_.assign(std::size_t(chars_) + 1, 0);
        for (int i = 0; i < chars_; ++i) sums_[std::size_t(i) + 1] = sums_[std::size_t(i)] + widths[std::size_t(i)];
        widest_ = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        if (pango_context_get_round_glyph_positions(pango_layout_get_context(layout_))) flags_ = PANGO_SHAPE_ROUND_POSITIONS;
    }

    // The line ends of the shown text's bytes [begin, end), a run that pango starts a line with
    // (it is wider than a line, and a line may break before it), in bytes of the shown text; none
    // where the run is left to pango.
    std::vector<ShownText::LineEnd> ofRun(std::size_t begin, std::size_t end) {
        std::vector<ShownText::LineEnd> ends;
        const int first = charAt_[std::min(begin, text_.size())];
        const int last = charAt_[std::min(end, text_.size())];
        const auto item = std::upper_bound(items_.begin(), items_.end(), first,
                                           [](int c, const Item& i) { return c < i.begin; });
        if (item == items_.begin() || first >= last) return ends;
        const Item& in = *std::prev(item);
        if (in.begin > first || in.end < last) return ends;
        for (int c = first + 1; c < last; ++c)
            if (attrs_[c].is_char_break && attrs_[c].break_removes_preceding) return ends;

        // The hyphen pango draws, and must come in the run's own font when shown as a character.
        hb_font_t* font = pango_font_get_hb_font(in.item->analysis.font);
        hb_codepoint_t glyph = 0;
        std::string_view hyphenated;
        int hyphenWidth = 0;
        if (font && hb_font_get_nominal_glyph(font, 0x2010, &glyph))
            hyphenated = "\u2010\u2028";
        else if (font && hb_font_get_nominal_glyph(font, '-', &glyph))
            hyphenated = "-\u2028";
        if (!hyphenated.empty()) hyphenWidth = hb_font_get_glyph_h_advance(font, glyph);
        bool hyphenChecked = false;

        pieces_.clear();
        item_ = in.item;
        // Pango weighs each break opportunity up to `safe` past the width, and takes one nearer than
        // `safe` to the width only if the line shaped to end there fits; a shaped line is within
        // `near` of its measure in the run, so only those so near the width are shaped here.
        PangoFontMetrics* metrics = pango_font_get_metrics(in.item->analysis.font, in.item->analysis.language);
        const std::int64_t safe = 3 * std::int64_t(pango_font_metrics_get_approximate_char_width(metrics));
        pango_font_metrics_unref(metrics);
        const std::int64_t near = std::int64_t(hyphenWidth) + 2 * std::int64_t(widest_);
        const std::int64_t margin = std::max(safe, near) + widest_;
        int start = first;
        while (sums_[std::size_t(last)] - sums_[std::size_t(start)] > width_ + margin) {
            // The last break that fits, as pango finds it; the first one if none does.
            int end = -1;
            bool fitting = false;
            for (int c = start + 1; c < last; ++c) {
                if (!attrs_[c].is_char_break) continue;
                const std::int64_t width = sums_[std::size_t(c)] - sums_[std::size_t(start)];
                if (width > width_ + safe && end >= 0) break;
                const std::int64_t measure = width + (attrs_[c].break_inserts_hyphen ? hyphenWidth : 0);
                bool fits = measure < width_ - safe || measure + near <= width_;
                if (!fits && measure - near <= width_) fits = shaped(start, c) <= width_;
                if (end < 0 || fits) {
                    end = c;
                    fitting = fits;
                }
            }
            // A line wider than the width (a cluster and its hyphen wider than it) would be broken
            // again at the hyphen shown: such a run is left to pango.
            if (end < 0) break;
            if (!fitting) return {};
            const bool hyphen = attrs_[end].break_inserts_hyphen && !hyphenated.empty();
            if (hyphen && !hyphenChecked) {
                if (!hyphenInRunsFont(first, hyphenated)) return {};
                hyphenChecked = true;
            }
            ends.push_back({byteOf_[std::size_t(end)], 0, hyphen ? hyphenated : std::string_view("\u2028")});
            start = end;
        }
        // What follows the last line end is broken by pango, with what it sees before it: the line
        // separator, where the run had a character that rules of line breaking may look back to
        // (in a number, say). The last line ends before a character that none looks back past.
        while (!ends.empty() && !standsAlone(g_utf8_get_char(text_.c_str() + ends.back().at), false)) ends.pop_back();
        if (ends.empty() || last - charAt_[ends.back().at] > kLongRun) return {};
        // The line before the run ends where it starts, as pango ends it: a space there is not
        // counted in the line's width.
        if (first > 0 && !attrs_[first].is_mandatory_break) {
            const bool space = attrs_[first - 1].is_white && attrs_[first - 1].is_cursor_position &&
                               glyphStart_[std::size_t(first - 1)] == first - 1;
            const std::size_t at = byteOf_[std::size_t(space ? first - 1 : first)];
            ends.insert(ends.begin(), {at, space ? byteOf_[std::size_t(first)] - at : 0, "\u2028"});
        }
        return ends;
    }

private:
    struct Item {
        int begin = 0;
        int end = 0;
        PangoItem* item = nullptr;
    };

    // The width of the line [start, end) as pango measures a line it ends there: shaped with the
    // hyphen, if one is drawn there. Only its first cluster of glyphs (a ligature the line's start
    // cuts), and its last two clusters, of characters and of glyphs (a ligature, a kerned pair),
    // can differ from their measure in the run.
    std::int64_t shaped(int start, int end) {
        const bool hyphen = attrs_[end].break_inserts_hyphen;
        const auto clusterOf = [&](int c) {
            int first = std::min(glyphStart_[std::size_t(c)], c);
            while (first > start && !attrs_[first].is_cursor_position) --first;
            return std::max(start, std::min(first, glyphStart_[std::size_t(first)]));
        };
        int tail = clusterOf(end - 1);
        if (tail > start) tail = clusterOf(tail - 1);
        int lead = start;  // the run's measure holds from here
        std::int64_t leading = 0;
        if (glyphStart_[std::size_t(start)] < start) {
            lead = nextCluster(start);
            const int after = nextCluster(lead);
            if (after > tail) return piece(start, end, hyphen, end - start);
            leading = piece(start, after, false, lead - start);
        }
        return leading + sums_[std::size_t(tail)] - sums_[std::size_t(lead)] + piece(tail, end, hyphen, end - tail);
    }

    // The first character of the next cluster of glyphs of the run after the one `c` is in.
    int nextCluster(int c) const {
        for (++c; c < chars_; ++c)
            if (glyphStart_[std::size_t(c)] == c) return c;
        return chars_;
    }

    // The width of the first `counted` characters of the shown text's [from, to), shaped as a part
    // of a line (with the hyphen if asked), each such part once.
    int piece(int from, int to, bool hyphen, int counted) {
        const std::size_t context = byteOf_[std::size_t(from > 0 ? from - 1 : 0)];
        std::string key(text_, context, byteOf_[std::size_t(to)] - context);
        key += hyphen ? '1' : '0';
        key += std::to_string(counted);
        auto found = pieces_.find(key);
        if (found != pieces_.end()) return found->second;
        PangoItem* part = pango_item_copy(item_);
        part->offset = int(byteOf_[std::size_t(from)]);
        part->length = int(byteOf_[std::size_t(to)] - byteOf_[std::size_t(from)]);
        part->num_chars = to - from;
        if (hyphen)
            part->analysis.flags |= PANGO_ANALYSIS_FLAG_NEED_HYPHEN;
        else
            part->analysis.flags &= ~PANGO_ANALYSIS_FLAG_NEED_HYPHEN;
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_shape_item(part, text_.c_str(), int(text_.size()), const_cast<PangoLogAttr*>(attrs_ + from), glyphs, flags_);
        int width = pango_glyph_string_get_width(glyphs);
        if (counted < to - from) {
            std::vector<int> widths(std::size_t(to - from));
            pango_glyph_string_get_logical_widths(glyphs, text_.c_str() + part->offset, part->length,
                                                  part->analysis.level, widths.data());
            width = std::accumulate(widths.begin(), widths.begin() + counted, 0);
        }
        pango_glyph_string_free(glyphs);
        pango_item_free(part);
        return pieces_.emplace(std::move(key), width).first->second;
    }

    // Whether a hyphen shown as a character after the run's first character comes in the run's font.
    bool hyphenInRunsFont(int first, std::string_view hyphenated) const {
        const std::string hyphen(hyphenated.substr(0, hyphenated.size() - std::strlen("\u2028")));
        const std::string probe =
            text_.substr(byteOf_[std::size_t(first)], byteOf_[std::size_t(first) + 1] - byteOf_[std::size_t(first)]) + hyphen;
        PangoAttrList* list = pango_attr_list_new();
        pango_attr_list_insert(list, pango_attr_font_desc_new(pango_layout_get_font_description(layout_)));
        GList* items = pango_itemize(pango_layout_get_context(layout_), probe.c_str(), 0, int(probe.size()), list, nullptr);
        bool same = items != nullptr;
        for (GList* i = items; i; i = i->next) {
            same = same && static_cast<PangoItem*>(i->data)->analysis.font == item_->analysis.font;
            pango_item_free(static_cast<PangoItem*>(i->data));
        }
        g_list_free(items);
        pango_attr_list_unref(list);
        return same;
    }

    PangoLayout* layout_;
    const std::string& text_;
    std::int64_t width_;
    const PangoLogAttr* attrs_ = nullptr;
    int chars_ = 0;
    std::vector<int> charAt_;           // the character each byte belongs to
    std::vector<std::size_t> byteOf_;   // the byte each character starts at
    std::vector<std::int64_t> sums_;    // the width of the characters before each one
    std::vector<int> glyphStart_;       // the first character of the glyphs each one is shaped in
    std::vector<Item> items_;           // the shaped runs, by their first character
    int widest_ = 0;
    PangoShapeFlags flags_ = PANGO_SHAPE_NONE;
    PangoItem* item_ = nullptr;                           // of the run being ended
    std::unordered_map<std::string, int> pieces_;  // parts of lines shaped, by their text and the one before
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

    void applyFonts(double s) { applyFonts(layout, s); }

    void applyFonts(PangoLayout* target, double s) {
        PangoFontDescription* d = text::describe(style.font, style.font.size * s);
        pango_layout_set_font_description(target, d);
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
        pango_layout_set_attributes(target, list);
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

        // Lines wrap at words (else at characters, where pango's breaks all fall between clusters).
        const bool breakRuns = width > 0 && style.lineBreakMode != LineBreakMode::charWrap;
        shown.make(text, breakRuns);
        std::vector<ShownText::LineEnd> ends;
        if (!shown.longRuns.empty()) {
            if (linesEndedHere()) ends = lineEndsOfLongRuns();
            shown.make(text, breakRuns, &ends);
        }
        if (breakRuns) {
            const std::vector<std::size_t> split = shown.splitClusters(text);
            if (!split.empty()) shown.make(text, breakRuns, &ends, &split);
        }
        const std::string& laidOut = shown.laidOut(text);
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

    // Line ends chosen here hold as long as pango breaks the lines once, at the style's font size:
    // not where the last line is shortened for an ellipsis, nor where a line shrinks to fit.
    bool linesEndedHere() const {
        const bool limited = style.numberOfLines > 0 || maxHeight > 0;
        const bool shrinks = style.minimumScaleFactor > 0 && style.minimumScaleFactor < 1 && style.numberOfLines == 1;
        return !(ellipsizes(style.lineBreakMode) && limited) && !shrinks;
    }

    // The line ends of the long runs, as byte offsets in the text, measured on the text as shown
    // without them (the last call of shown.make).
    std::vector<ShownText::LineEnd> lineEndsOfLongRuns() {
        std::vector<ShownText::LineEnd> ends;
        const std::string& bounded = shown.laidOut(text);
        PangoLayout* measuring = pango_layout_new(text::context());
        pango_layout_set_text(measuring, bounded.c_str(), int(bounded.size()));
        pango_layout_set_auto_dir(measuring, style.alignment == TextAlignment::natural);
        applyFonts(measuring, 1);
        // A run in a font of its own is left to pango: its hyphen is not sure to come in that font.
        std::vector<ShownText::Span> ownFonts;
        if (!attributes.empty()) {
            const Utf16Positions positions(text);
            for (const TextAttribute& a : attributes) {
                if (!a.font) continue;
                const std::size_t endUnits = a.length > SIZE_MAX - a.location ? SIZE_MAX : a.location + a.length;
                ownFonts.push_back({positions.byteOffset(a.location), positions.byteOffset(endUnits)});
            }
        }
        LineEnds finder(measuring, bounded, int(width * PANGO_SCALE));
        for (ShownText::Span& run : shown.longRuns) {
            const bool ownFont = std::any_of(ownFonts.begin(), ownFonts.end(), [&](const ShownText::Span& f) {
                return f.begin < run.end && run.begin < f.end;
            });
            if (ownFont) continue;
            for (const ShownText::LineEnd& e : finder.ofRun(shown.toShown(run.begin), shown.toShown(run.end))) {
                ends.push_back({shown.toText(e.at), e.removed, e.with});
                run.ended = true;
            }
        }
        g_object_unref(measuring);
        return ends;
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
