#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextLayoutCache.h"
#include "platform/gfx/TextSystem.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace gfx;

namespace {

const char* const slogan = "紫桐众筹 立即体验";
const char* const paragraph = "众筹项目由发起人设立目标金额，支持者按份额参与，项目成功后按约定分配收益。";

TextStyle styleOf(Font font, int lines = 0) {
    TextStyle s;
    s.font = std::move(font);
    s.numberOfLines = lines;
    s.lineBreakMode = LineBreakMode::wordWrap;
    return s;
}

// The drawn pixels' bounding box, in points.
Rect inkBox(const Canvas& c) {
    int x0 = c.pixelWidth(), y0 = c.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.pixelHeight(); ++y)
        for (int x = 0; x < c.pixelWidth(); ++x)
            if (c.rawPixel(x, y) >> 24) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    double s = c.scale();
    return {x0 / s, y0 / s, (x1 + 1 - x0) / s, (y1 + 1 - y0) / s};
}

Rect drawnInk(const std::string& text, const TextStyle& style, double width, double scale, Point origin) {
    Canvas canvas(Size{640, 240}, scale);
    Painter painter(canvas);
    TextLayout layout;
    layout.setText(text);
    layout.setStyle(style);
    layout.setWidth(width);
    painter.drawText(layout, origin);
    return inkBox(canvas);
}

}  // namespace

TEST(TextLayout, chineseTextHasGlyphsInEveryFont) {
    for (const Font& font : {Font::system(17), Font::boldSystem(15), Font::named("Helvetica", 14),
                             Font::named("STHeitiSC-Light", 12)}) {
        TextLayout layout;
        layout.setText(slogan);
        layout.setStyle(styleOf(font));
        EXPECT_EQ(layout.unknownGlyphCount(), 0) << font.family;
        EXPECT_GT(layout.size().width, 0) << font.family;
    }
}

TEST(TextLayout, sizesAreInPointsWhateverThePixelScale) {
    TextStyle style = styleOf(Font::system(17));
    Size measured = TextLayout::measure(slogan, style);
    // A 17-point font's line is somewhat taller than 17 points; never twice as tall.
    EXPECT_GT(measured.height, 17);
    EXPECT_LT(measured.height, 30);

    Rect one = drawnInk(slogan, style, 0, 1, {10, 10});
    Rect two = drawnInk(slogan, style, 0, 2, {10, 10});
    EXPECT_NEAR(one.size.width, two.size.width, 1.0);
    EXPECT_NEAR(one.size.height, two.size.height, 1.0);
    EXPECT_NEAR(one.origin.x, two.origin.x, 1.0);
    EXPECT_NEAR(one.origin.y, two.origin.y, 1.0);
}

TEST(TextLayout, drawnInkLiesInTheMeasuredBox) {
    for (double width : {0.0, 120.0}) {
        TextStyle style = styleOf(Font::system(16));
        Size measured = TextLayout::measure(paragraph, style, width);
        Point origin{20, 10};
        Rect ink = drawnInk(paragraph, style, width, 2, origin);
        ASSERT_FALSE(ink.isEmpty());
        const double slack = 1.0;
        EXPECT_GE(ink.minX(), origin.x - slack) << width;
        EXPECT_GE(ink.minY(), origin.y - slack) << width;
        EXPECT_LE(ink.maxX(), origin.x + measured.width + slack) << width;
        EXPECT_LE(ink.maxY(), origin.y + measured.height + slack) << width;
        // The box is not padded beyond the text either.
        EXPECT_GT(ink.size.width, measured.width * 0.8) << width;
        EXPECT_GT(ink.size.height, measured.height * 0.6) << width;
    }
}

TEST(TextLayout, longerTextIsNeverShorterAtTheSameWidth) {
    TextStyle style = styleOf(Font::system(15));
    std::string text;
    double lastHeight = 0;
    const std::string source = paragraph;
    for (std::size_t i = 0; i < source.size(); i += 3) {  // one CJK character at a time
        text = source.substr(0, i + 3);
        Size s = TextLayout::measure(text, style, 100);
        EXPECT_GE(s.height, lastHeight) << text;
        EXPECT_LE(s.width, 100) << text;
        lastHeight = s.height;
    }
    EXPECT_GT(lastHeight, 3 * TextLayout::measure("众", style).height);
}

TEST(TextLayout, lineLimitsAndTruncation) {
    struct Case {
        LineBreakMode mode;
        int lines;
        bool ellipsis;
    } cases[] = {
        {LineBreakMode::truncateTail, 1, true},
        {LineBreakMode::truncateHead, 1, true},
        {LineBreakMode::truncateMiddle, 2, true},
        {LineBreakMode::wordWrap, 1, false},
        {LineBreakMode::charWrap, 2, false},
        {LineBreakMode::clip, 1, false},
    };
    const double oneLine = TextLayout::measure("众", styleOf(Font::system(15))).height;
    for (const Case& c : cases) {
        TextStyle style = styleOf(Font::system(15), c.lines);
        style.lineBreakMode = c.mode;
        TextLayout layout;
        layout.setText(paragraph);
        layout.setStyle(style);
        layout.setWidth(80);
        EXPECT_EQ(layout.lineCount(), c.lines) << int(c.mode);
        EXPECT_TRUE(layout.isTruncated()) << int(c.mode);
        EXPECT_EQ(bool(pango_layout_is_ellipsized(layout.pangoLayout())), c.ellipsis) << int(c.mode);
        EXPECT_LE(layout.size().width, 80) << int(c.mode);
        EXPECT_NEAR(layout.size().height, c.lines * oneLine, 0.5) << int(c.mode);
    }
}

TEST(TextLayout, singleLineTailTruncationEndsWithAnEllipsis) {
    TextStyle style = styleOf(Font::system(15), 1);
    style.lineBreakMode = LineBreakMode::truncateTail;
    TextLayout layout;
    layout.setText(paragraph);
    layout.setStyle(style);
    layout.setWidth(90);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.pangoLayout(), 0);
    ASSERT_NE(line, nullptr);
    // The ellipsis run is the last one on the line.
    GSList* runs = line->runs;
    ASSERT_NE(runs, nullptr);
    auto* last = static_cast<PangoGlyphItem*>(g_slist_last(runs)->data);
    EXPECT_NE(last->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS, 0);
    // A text that fits is left whole.
    layout.setText("众筹");
    EXPECT_FALSE(layout.isTruncated());
    EXPECT_FALSE(pango_layout_is_ellipsized(layout.pangoLayout()));
}

TEST(TextLayout, maxHeightKeepsOnlyWholeLines) {
    TextStyle style = styleOf(Font::system(15));
    double oneLine = TextLayout::measure("众", style).height;
    Size s = TextLayout::measure(paragraph, style, 100, oneLine * 2.5);
    EXPECT_NEAR(s.height, oneLine * 2, 0.5);
}

TEST(TextLayout, shrinksASingleLineDownToTheMinimumScale) {
    TextStyle style = styleOf(Font::system(20), 1);
    style.lineBreakMode = LineBreakMode::truncateTail;
    const double natural = TextLayout::measure(slogan, style).width;

    style.minimumScaleFactor = 0.5;
    TextLayout fits;
    fits.setText(slogan);
    fits.setStyle(style);
    fits.setWidth(natural * 0.75);
    EXPECT_LT(fits.appliedScale(), 0.8);
    EXPECT_GT(fits.appliedScale(), 0.6);
    EXPECT_FALSE(fits.isTruncated());
    EXPECT_LE(fits.size().width, natural * 0.75);

    style.minimumScaleFactor = 0.9;
    TextLayout stillTooWide;
    stillTooWide.setText(slogan);
    stillTooWide.setStyle(style);
    stillTooWide.setWidth(natural * 0.5);
    EXPECT_DOUBLE_EQ(stillTooWide.appliedScale(), 0.9);
    EXPECT_TRUE(stillTooWide.isTruncated());
}

TEST(TextLayout, attributeRangesCountUtf16UnitsAcrossEmoji) {
    // U+1F600 takes two UTF-16 units and four bytes; 红 and 色 take one unit and three bytes each.
    AttributedText text{"😀红色abc", {}};
    TextAttribute red;
    red.location = 2;
    red.length = 2;
    red.color = Color::red();
    TextAttribute big;
    big.location = 4;
    big.length = 100;  // runs past the end: cut at the end
    big.font = Font::boldSystem(30);
    TextAttribute inPair;  // starts inside the emoji's pair: moves to after it
    inPair.location = 1;
    inPair.length = 2;
    inPair.underline = true;
    text.attributes = {red, big, inPair};

    TextLayout layout;
    layout.setAttributedText(text);
    layout.setStyle(styleOf(Font::system(15)));
    PangoAttrList* list = pango_layout_get_attributes(layout.pangoLayout());
    ASSERT_NE(list, nullptr);
    struct Seen {
        PangoAttrType type;
        guint start, end;
    };
    std::vector<Seen> seen;
    GSList* attrs = pango_attr_list_get_attributes(list);
    for (GSList* l = attrs; l; l = l->next) {
        auto* a = static_cast<PangoAttribute*>(l->data);
        seen.push_back({a->klass->type, a->start_index, a->end_index});
    }
    g_slist_free_full(attrs, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));

    auto find = [&](PangoAttrType type) {
        for (const Seen& s : seen)
            if (s.type == type) return s;
        return Seen{PANGO_ATTR_INVALID, 0, 0};
    };
    EXPECT_EQ(find(PANGO_ATTR_FOREGROUND).start, 4u);
    EXPECT_EQ(find(PANGO_ATTR_FOREGROUND).end, 10u);
    EXPECT_EQ(find(PANGO_ATTR_FONT_DESC).start, 10u);
    EXPECT_EQ(find(PANGO_ATTR_FONT_DESC).end, 13u);
    EXPECT_EQ(find(PANGO_ATTR_UNDERLINE).start, 4u);
    EXPECT_EQ(find(PANGO_ATTR_UNDERLINE).end, 7u);

    // The larger font makes the line taller than plain text.
    EXPECT_GT(layout.size().height, TextLayout::measure("😀红色abc", styleOf(Font::system(15))).height);
}

TEST(TextLayout, rebuildsOnlyWhenSomethingChanged) {
    TextLayout layout;
    layout.setText(slogan);
    layout.setStyle(styleOf(Font::system(15)));
    layout.setWidth(100);
    PangoLayout* pango = layout.pangoLayout();
    guint serial = pango_layout_get_serial(pango);

    layout.setText(slogan);
    layout.setStyle(styleOf(Font::system(15)));
    layout.setWidth(100);
    EXPECT_EQ(layout.pangoLayout(), pango);
    EXPECT_EQ(pango_layout_get_serial(pango), serial);

    layout.setWidth(60);
    EXPECT_EQ(layout.pangoLayout(), pango);
    EXPECT_NE(pango_layout_get_serial(pango), serial);
}

TEST(TextLayout, centredTextSitsInTheMiddleOfItsWidth) {
    TextStyle style = styleOf(Font::system(15));
    style.alignment = TextAlignment::center;
    Rect ink = drawnInk("众筹", style, 200, 2, {0, 0});
    EXPECT_NEAR(ink.midX(), 100, 2);
}

TEST(TextLayout, invalidUtf8IsRepairedNotRejected) {
    TextLayout layout;
    layout.setText(std::string("ab\xff\xfe" "cd"));
    layout.setStyle(styleOf(Font::system(15)));
    EXPECT_GT(layout.size().width, TextLayout::measure("abcd", styleOf(Font::system(15))).width);
    EXPECT_EQ(TextLayout::measure("", styleOf(Font::system(15))), (Size{0, 0}));
}

namespace {

// The longest stretch of characters of a laid-out text without a line-break opportunity: what
// pango's line breaking walks, and shapes anew, for every line it breaks inside it.
int longestUnbreakable(TextLayout& layout) {
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout.pangoLayout(), &count);
    int longest = 0;
    int start = 0;
    for (int i = 1; i < count; ++i) {
        if (attrs[i].is_line_break) start = i;
        longest = std::max(longest, i - start);
    }
    return longest;
}

int breakOpportunities(TextLayout& layout) {
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout.pangoLayout(), &count);
    return int(std::count_if(attrs, attrs + count, [](const PangoLogAttr& a) { return a.is_line_break; }));
}

std::string letters(std::size_t count) {
    std::string run;
    for (std::size_t i = 0; i < count; ++i) run += char('a' + i % 26);
    return run;
}

std::string repeated(const std::string& unit, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += unit;
    return out;
}

// The pixels of a text drawn black at 1 point per pixel: by a TextLayout, or (plain) by a pango
// layout of the text as it is, set as TextLayout sets its own.
std::vector<unsigned char> drawn(const std::string& text, const TextStyle& style, double width, Size size, bool plain) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size.width), int(size.height));
    cairo_t* cr = cairo_create(surface);
    TextLayout layout;
    PangoLayout* reference = nullptr;
    if (plain) {
        reference = pango_layout_new(text::context());
        pango_layout_set_text(reference, text.data(), int(text.size()));
        pango_layout_set_width(reference, int(width * PANGO_SCALE));
        pango_layout_set_wrap(reference, PANGO_WRAP_WORD_CHAR);
        PangoFontDescription* font = text::describe(style.font, style.font.size);
        pango_layout_set_font_description(reference, font);
        pango_font_description_free(font);
        cairo_set_font_options(cr, text::fontOptions());
        cairo_set_source_rgb(cr, 0, 0, 0);
        pango_cairo_show_layout(cr, reference);
        g_object_unref(reference);
    } else {
        layout.setText(text);
        layout.setStyle(style);
        layout.setWidth(width);
        layout.paint(cr, {0, 0});
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * int(size.height));
    cairo_surface_destroy(surface);
    return pixels;
}

}  // namespace

// Pango breaks a line inside a word only after walking the rest of the word and shaping it anew
// at every character near the line's end: a word of n letters costs n² / (letters per line), 60,000
// letters minutes. A run without a break opportunity longer than a line is given its line ends
// instead, and it is drawn exactly as before: where pango breaks it, with a hyphen between letters,
// whatever the letters' kerning, at widths of a few letters to many.
TEST(TextLayout, longRunsWithoutBreaksLookAsBeforeAndBreakEvery256CharactersAtMost) {
    const TextStyle style = styleOf(Font::system(15));
    const std::vector<std::string> texts = {
        letters(700),
        "hello there " + letters(700) + " and some words after it",
        "你好，" + repeated("0123456789", 70) + "。",
        "see http://x.example/" + repeated("e\xCC\x81", 400),  // accents that join their letter
        repeated("\xF0\x9F\x98\x80", 300),                     // emoji, no hyphens
        "line one\n" + letters(600) + "\n" + letters(300),
        repeated("AVAWAYTaToVaWoLTPAffiyw.", 30),                 // kerning pairs, ligatures, a stop
        "sum: ." + repeated("439,87.x", 90) + " in all",          // a number's breaks look back
        repeated("\xD1\x81\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C\xD0\xB6\xD0\xB5", 100),  // Cyrillic
        std::string(paragraph) + paragraph,  // ordinary text is left alone
        repeated("words of an ordinary message ", 142) + letters(700) + " end",  // past the first 4096
    };
    for (const double width : {41.0, 200.0, 333.0}) {
        for (const auto& text : texts) {
            SCOPED_TRACE(text.substr(0, 40) + " at width " + std::to_string(int(width)));
            TextLayout layout;
            layout.setText(text);
            layout.setStyle(style);
            layout.setWidth(width);
            EXPECT_LE(longestUnbreakable(layout), 258);  // 256 characters, and the accent of the last
            EXPECT_EQ(layout.text(), text);
            const Size size{width, std::ceil(layout.size().height) + 4};
            EXPECT_TRUE(drawn(text, style, width, size, false) == drawn(text, style, width, size, true));
        }
    }
}

// A run that keeps its break opportunity at every character (here, one in a font of its own) and a
// run given line ends after it: each keeps its own, whatever the space between them becomes.
TEST(TextLayout, aRunLeftToPangoBeforeARunGivenLineEndsKeepsItsBreakOpportunities) {
    std::string bold;
    for (std::size_t i = 0; i < 600; ++i) bold += char('z' - i % 26);
    AttributedText text{bold + " " + letters(700), {}};
    TextAttribute font;
    font.location = 0;
    font.length = bold.size();
    font.font = Font::boldSystem(15);
    text.attributes = {font};
    TextLayout layout;
    layout.setAttributedText(text);
    layout.setStyle(styleOf(Font::system(15)));
    layout.setWidth(200);
    EXPECT_LE(longestUnbreakable(layout), 257);
    EXPECT_EQ(layout.text(), text.text);
    EXPECT_LE(breakOpportunities(layout), 600 + layout.lineCount());
}

// The relay takes texts of 60,000 characters: one run of that many letters breaks in linear time,
// and a point of the layout still finds its character in the text.
TEST(TextLayout, aRunOfSixtyThousandLettersIsBrokenInLinearTimeAndFoundByPoint) {
    const std::string text = "start " + letters(60000) + " end";
    TextLayout layout;
    layout.setText(text);
    layout.setStyle(styleOf(Font::system(15)));
    layout.setWidth(200);
    EXPECT_LE(longestUnbreakable(layout), 257);
    EXPECT_GT(layout.lineCount(), 2000);
    // Pango weighs each break opportunity near a line's end by shaping the line anew: the run has
    // one at each of its line ends, not one at each letter.
    EXPECT_LE(breakOpportunities(layout), layout.lineCount() + 2);
    EXPECT_EQ(layout.indexAtPoint({1, 1}), 0u);
    // The last line holds the run's last letters and " end".
    const auto last = layout.indexAtPoint({0.5, layout.size().height - 2});
    ASSERT_TRUE(last);
    EXPECT_GT(*last, text.size() - 40);
    EXPECT_NE(text.find(" end", *last), std::string::npos);
    // Each line starts where pango put its first character of the text.
    PangoLayoutIter* it = pango_layout_get_iter(layout.pangoLayout());
    std::size_t previous = 0;
    for (int line = 0; line < 100; ++line) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        const auto start = layout.indexAtPoint({0.5, (logical.y + logical.height / 2.0) / PANGO_SCALE});
        ASSERT_TRUE(start);
        EXPECT_GE(*start, previous);
        EXPECT_NE(text[*start], ' ');
        previous = *start;
        pango_layout_iter_next_line(it);
    }
    pango_layout_iter_free(it);
}

namespace {

// What the shaper and the line breaker work through at once in a laid-out text: its longest
// cluster (characters from one cursor position to the next) and its longest run of marks and
// zero-width characters (each mark is placed by walking back over the run before it).
struct ShapingSpans {
    int cluster = 0;
    int leaning = 0;
};

ShapingSpans shapingSpans(TextLayout& layout) {
    ShapingSpans spans;
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout.pangoLayout(), &count);
    int start = 0;
    for (int i = 1; i < count; ++i) {
        if (attrs[i].is_cursor_position) start = i;
        spans.cluster = std::max(spans.cluster, i - start + 1);
    }
    int run = 0;
    for (const char* p = pango_layout_get_text(layout.pangoLayout()); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        run = g_unichar_ismark(c) || g_unichar_iszerowidth(c) ? run + 1 : 0;
        spans.leaning = std::max(spans.leaning, run);
    }
    return spans;
}

const std::string kAcute = "\xCC\x81";        // U+0301, above
const std::string kGrave = "\xCC\x80";        // U+0300, above
const std::string kGraveBelow = "\xCC\x96";   // U+0316, below
const std::string kZeroWidth = "\xE2\x80\x8B";  // U+200B
const std::string kGrinning = "\xF0\x9F\x98\x80";

}  // namespace

// A letter and 60,000 accents is one cluster: the shaper walks back over every accent to place
// each one, and a line cannot break inside it, so it cost the square of its length (19 s for
// 60,000). Shown, a character carries at most 30 (stream-safe text's bound): the work is the
// text's length, whatever shape its one cluster has, at a width or without one.
TEST(TextLayout, oneLongClusterIsShapedInWorkProportionalToItsLength) {
    struct Shape {
        const char* name;
        std::string cluster;
    };
    const std::vector<Shape> shapes = {
        {"a letter and 60,000 accents", "e" + repeated(kAcute, 60000)},
        {"accents above and below, alternating", "x" + repeated(kAcute + kGraveBelow, 15000)},
        {"accents behind zero-width spaces", "a" + repeated(kZeroWidth + repeated(kAcute, 30), 1000)},
        {"variation selectors", "a" + repeated("\xEF\xB8\x8F", 20000)},
        {"an emoji joined to 10,000 more", kGrinning + repeated("\xE2\x80\x8D" + kGrinning, 10000)},
        {"leading Hangul jamo", repeated("\xE1\x84\x80", 20000)},
        {"Devanagari spacing marks", "\xE0\xA4\x95" + repeated("\xE0\xA4\x83", 20000)},
        {"tags", kGrinning + repeated("\xF3\xA0\x80\xA1", 15000)},
    };
    for (const auto& shape : shapes) {
        for (const double width : {200.0, 0.0}) {
            SCOPED_TRACE(std::string(shape.name) + " at width " + std::to_string(int(width)));
            const std::string text = "start " + shape.cluster + " end";
            TextLayout layout;
            layout.setText(text);
            layout.setStyle(styleOf(Font::system(15)));
            layout.setWidth(width);
            const auto spans = shapingSpans(layout);
            EXPECT_LE(spans.cluster, 31);
            EXPECT_LE(spans.leaning, 30);
            EXPECT_EQ(layout.text(), text);
            EXPECT_LE(std::strlen(pango_layout_get_text(layout.pangoLayout())), text.size());
            EXPECT_GE(layout.lineCount(), 1);
        }
    }
}

// Taps and links count in the caller's text: a point on the long cluster finds its letter, a point
// after it the character after it, and a link after the cluster is drawn on the link's characters.
TEST(TextLayout, positionsInAndAfterALongClusterMapBackToTheText) {
    const std::string before = "tap ";
    const std::string cluster = "e" + repeated(kAcute, 60000);
    const std::string after = "x https://zt.example/p/1";
    const std::string text = before + cluster + after;
    AttributedText attributed{text, {}};
    TextAttribute link;
    link.location = before.size() + 1 + 60000 + 2;  // UTF-16 units: one each
    link.length = 22;
    link.underline = true;
    TextAttribute fromInside;  // starts among the accents not shown: from the next character shown
    fromInside.location = before.size() + 1 + 50000;
    fromInside.length = 10001;
    fromInside.color = Color::red();
    attributed.attributes = {link, fromInside};

    TextLayout layout;
    layout.setAttributedText(attributed);
    layout.setStyle(styleOf(Font::system(15), 1));
    layout.setWidth(0);
    EXPECT_EQ(layout.text(), text);
    PangoLayout* pango = layout.pangoLayout();
    const std::string shown = pango_layout_get_text(pango);
    ASSERT_LT(shown.size(), 200u);

    // The points of each character shown, from left to right: each finds its own in the text.
    const auto pointOf = [&](std::size_t shownIndex) {
        PangoRectangle box;
        pango_layout_index_to_pos(pango, int(shownIndex), &box);
        return Point{(box.x + box.width / 2.0) / PANGO_SCALE, (box.y + box.height / 2.0) / PANGO_SCALE};
    };
    EXPECT_EQ(layout.indexAtPoint(pointOf(0)), 0u);
    EXPECT_EQ(layout.indexAtPoint(pointOf(before.size())), before.size());  // the letter under its accents
    const std::size_t x = shown.find('x');
    ASSERT_NE(x, std::string::npos);
    EXPECT_EQ(layout.indexAtPoint(pointOf(x)), text.find('x'));
    EXPECT_EQ(layout.indexAtPoint(pointOf(shown.find("zt."))), text.find("zt."));

    PangoAttrList* list = pango_layout_get_attributes(pango);
    GSList* attrs = pango_attr_list_get_attributes(list);
    std::vector<std::string> underlined, red;
    for (GSList* l = attrs; l; l = l->next) {
        auto* a = static_cast<PangoAttribute*>(l->data);
        const std::string run = shown.substr(a->start_index, a->end_index - a->start_index);
        if (a->klass->type == PANGO_ATTR_UNDERLINE) underlined.push_back(run);
        if (a->klass->type == PANGO_ATTR_FOREGROUND) red.push_back(run);
    }
    g_slist_free_full(attrs, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
    EXPECT_EQ(underlined, std::vector<std::string>{"https://zt.example/p/1"});
    EXPECT_EQ(red, std::vector<std::string>{"x"});
}

// Genuine text with marks, joined emoji, syllables and variation selectors, and a letter with
// exactly 30 accents, is laid out as it is and drawn exactly as pango draws it; a 31st accent is
// the first one left out.
TEST(TextLayout, genuineTextWithCombiningMarksShowsExactlyAsBefore) {
    const TextStyle style = styleOf(Font::system(15));
    const double width = 200;
    const std::vector<std::string> texts = {
        "Cafe" + kAcute + " cre" + kGrave + "me bru" + kAcute + "le" + kAcute + "e, Vie\xCC\xA3\xCC\x82t Nam",
        "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80 \xE0\xB8\x81\xE0\xB8\xB3\xE0\xB9\x89 "
        "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB\xE1\x84\x80\xE1\x85\xB3\xE1\x86\xAF \xED\x95\x9C\xEA\xB8\x80",
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD "
        "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3 \xE2\x9D\xA4\xEF\xB8\x8F \xE5\x8F\xAF\xE4\xBB\xA5 ok",
        "zalgo z" + repeated(kAcute + kGraveBelow, 15) + " and more words after it to wrap the line",
        std::string(paragraph) + "a" + repeated(kAcute, 30) + paragraph,
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        TextLayout layout;
        layout.setText(text);
        layout.setStyle(style);
        layout.setWidth(width);
        EXPECT_EQ(pango_layout_get_text(layout.pangoLayout()), text);
        const Size size{width, std::ceil(layout.size().height) + 4};
        EXPECT_TRUE(drawn(text, style, width, size, false) == drawn(text, style, width, size, true));
    }
    TextLayout one;
    one.setText("a" + repeated(kAcute, 31) + "b");
    EXPECT_EQ(pango_layout_get_text(one.pangoLayout()), "a" + repeated(kAcute, 30) + "b");
}

// A text measured and then drawn is laid out once for each width and style it is asked at; the
// layouts kept are bounded in number and in bytes of text, the last one asked for kept whatever
// its size.
TEST(TextLayoutCache, laysATextOutOncePerWidthWithinItsBounds) {
    TextLayoutCache cache(3, 1000);
    const TextStyle style = styleOf(Font::system(15), 0);
    const AttributedText text{paragraph, {}};
    const auto built = text::layoutsBuilt();
    const auto narrow = cache.layout(text, style, 100);
    EXPECT_GT(narrow->size().height, 0);
    EXPECT_EQ(cache.layout(text, style, 100), narrow);
    const auto wide = cache.layout(text, style, 300);
    EXPECT_NE(wide, narrow);
    EXPECT_LT(wide->size().height, narrow->size().height);
    TextStyle red = style;
    red.color = Color::red();
    const auto redOne = cache.layout(text, red, 100);
    EXPECT_NE(redOne, narrow);
    EXPECT_EQ(redOne->size(), narrow->size());
    EXPECT_EQ(text::layoutsBuilt() - built, 3u);

    // A fourth layout: the one used longest ago goes.
    EXPECT_EQ(cache.layout(text, style, 100), narrow);
    cache.layout({"众筹", {}}, style, 100);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.layout(text, style, 100), narrow);
    EXPECT_NE(cache.layout(text, style, 300), wide);

    // A text over the bound in bytes is kept alone until the next.
    const AttributedText big{letters(5000), {}};
    const auto kept = cache.layout(big, style, 100);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.layout(big, style, 100), kept);
}

namespace {

std::string utf8Of(const std::vector<gunichar>& characters) {
    std::string out;
    for (const gunichar c : characters) {
        char bytes[6];
        out.append(bytes, std::size_t(g_unichar_to_utf8(c, bytes)));
    }
    return out;
}

// Where the laid-out text lets a line break inside a cluster: pango 1.50 ends the process when it
// wraps a line there and finds no character boundary to fall back on.
int breaksInsideClusters(TextLayout& layout) {
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout.pangoLayout(), &count);
    int found = 0;
    for (int i = 1; i + 1 < count; ++i)
        if (attrs[i].is_line_break && !attrs[i].is_mandatory_break && !attrs[i].is_char_break) ++found;
    return found;
}

// Every point of the laid-out text finds a character boundary of the caller's text.
bool pointsFindCharactersOfTheText(TextLayout& layout) {
    const std::string& text = layout.text();
    const Size size = layout.size();
    for (double y = 1; y < size.height; y += 7) {
        for (double x = 0; x < size.width; x += 3) {
            const auto index = layout.indexAtPoint({x, y});
            if (!index) continue;
            if (*index > text.size()) return false;
            if (*index < text.size() && (static_cast<unsigned char>(text[*index]) & 0xC0) == 0x80) return false;
        }
    }
    return true;
}

TextStyle bubbleStyle(double size = 15) {
    TextStyle style = styleOf(Font::system(size), 0);
    style.alignment = TextAlignment::left;
    return style;
}

TextStyle labelStyle(double size = 15) {
    TextStyle style;
    style.font = Font::system(size);
    return style;  // one line, truncated at the tail
}

}  // namespace

// Texts on which plain pango aborts (an assertion in its line breaking ends the process) as a chat
// bubble or a one-line label lays them out at these widths and sizes: each has a line break that
// pango offers inside a cluster, mostly before a skin tone that follows no emoji base. They are
// laid out with the character after such a break starting a cluster of its own: the caller's text
// is kept, points find its characters, and where pango lays the text out (on one line) it is drawn
// exactly as pango draws it.
TEST(TextLayout, textsWithABreakInsideAClusterAreLaidOutAtEveryWidth) {
    const gunichar zwj = 0x200D, light = 0x1F3FB, grinning = 0x1F600;
    struct Case {
        const char* name;
        std::vector<gunichar> text;
        double width;
        double size;
    };
    const auto word = [](const char* letters, std::vector<gunichar> tail) {
        std::vector<gunichar> text(letters, letters + std::strlen(letters));
        text.insert(text.end(), tail.begin(), tail.end());
        return text;
    };
    const std::vector<Case> cases = {
        {"a word, a joiner, two skin tones, a joiner, a face (a chat message)",
         word("FiAPZZKUZSGVxVxxABJUJx", {zwj, light, light, zwj, grinning}), 200, 15},
        {"a nickname", word("BqHtJvaYALuby", {zwj, light, light, zwj, grinning}), 120, 15},
        {"a skin tone after a letter, then a vowel sign", {'a', light, 0x093F}, 20, 15},
        {"a skin tone after a letter, then a full stop", {'i', 0x1F3FF, 0x3002}, 11, 17},
        {"skin tones after skin tones and a mark", {0x1F3FE, 0x1F3FE, 0x0300, 0x1F3FE}, 12, 15},
        {"two skin tones, a joiner, a letter", {light, 0x1F3FC, zwj, 'F'}, 14, 15},
        {"a skin tone after a mark, then a hyphen", {0x0300, light, '-'}, 28, 15},
        {"a skin tone after a Devanagari letter, a joiner, an ideograph", {0x0924, 0x1F3FD, zwj, 0x4F60}, 26, 15},
        {"a skin tone after a flag letter, then a virama", {0x1F1E6, 0x1F3FC, 0x094D}, 18, 17},
        {"a skin tone after a non-joiner", {0xFF0C, 0x200C, 0x1F3FD, 0x0E31}, 22, 15},
        {"a Hangul syllable after a prepended number sign", {0x0600, 0xAC00, 0x0E31}, 25, 15},
    };
    for (const auto& c : cases) {
        for (const bool label : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (label ? " in a label" : " in a bubble"));
            const std::string text = utf8Of(c.text);
            TextLayout layout;
            layout.setText(text);
            layout.setStyle(label ? labelStyle(c.size) : bubbleStyle(c.size));
            layout.setWidth(c.width);
            EXPECT_GE(layout.lineCount(), 1);
            EXPECT_EQ(breaksInsideClusters(layout), 0);
            EXPECT_EQ(layout.text(), text);
            EXPECT_TRUE(pointsFindCharactersOfTheText(layout));
        }
        const std::string text = utf8Of(c.text);
        const TextStyle style = styleOf(Font::system(c.size));
        const Size wide{600, std::ceil(TextLayout::measure(text, style, 600).height) + 4};
        EXPECT_TRUE(drawn(text, style, 600, wide, false) == drawn(text, style, 600, wide, true)) << c.name;
    }
}

namespace {

// A text as a hostile sender might write it: words, emoji with and without skin tones, joiners,
// selectors, marks, several scripts, invisible and broken characters; most short, a few long.
std::string hostileText(std::mt19937& random) {
    static const std::vector<std::vector<gunichar>> kinds = {
        {'a', 'F', 'i', 'x', 'W', 'A', 'V', 'y', 'T', 'o'},                             // letters
        {0x4F60, 0x597D, 0x4E00, 0x3002, 0xFF0C, 0x3000},                               // Chinese
        {0x1F600, 0x1F44D, 0x1F469, 0x1F468, 0x2764, 0x261D, 0x1F3F3, 0x1F9D1, 0x26F9}, // emoji
        {0x1F3FB, 0x1F3FC, 0x1F3FD, 0x1F3FE, 0x1F3FF},                                  // skin tones
        {0x200D, 0x200C},                                                               // joiners
        {0xFE0F, 0xFE0E, 0x20E3, 0xE0067, 0xE007F},                                     // selectors, tags
        {0x0301, 0x0300, 0x0316, 0x20DD, 0x0E31, 0x093F, 0x094D, 0x0DCA, 0x05B0},      // marks
        {0x0627, 0x0644, 0x05D0, 0x0915, 0x0924, 0x0E01, 0x0D9A, 0xAC00, 0x1100, 0x1161, 0x11A8, 0x0600, 0x0410},
        {0x200B, 0x2060, 0x00AD, 0xFEFF, 0x202E, 0x2066, 0x2028, 0xFFFD, 0x1F1E6, 0x1F1E8},  // invisible, flags
        {' ', ' ', ' ', '\n', '1', '.', '-', '(', '/', '\t'},
    };
    const std::size_t length = random() % 12 == 0 ? 40 + random() % 600 : 1 + random() % 30;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        if (random() % 50 == 0) {
            text += random() % 2 ? "\xF0\x9F\x98" : "\xFF";  // a character cut short, a byte of none
            continue;
        }
        const auto& kind = kinds[random() % kinds.size()];
        text += utf8Of({kind[random() % kind.size()]});
    }
    return text;
}

}  // namespace

// A seeded sweep of hostile texts laid out as a chat bubble and as a one-line label, at random
// widths and sizes: none ends the process (plain pango ends it on about one in several hundred),
// and no laid-out text lets a line break inside a cluster.
TEST(TextLayout, aSweepOfHostileTextsLaysOutInTheBubbleAndTheLabel) {
    std::mt19937 random(20261215);
    for (int i = 0; i < 2400; ++i) {
        const std::string text = hostileText(random);
        const bool label = i % 2 == 1;
        const double size = random() % 3 == 0 ? 17 : 15;
        const double width = 8 + random() % 320;
        TextLayout layout;
        layout.setText(text);
        layout.setStyle(label ? labelStyle(size) : bubbleStyle(size));
        layout.setWidth(width);
        ASSERT_GE(layout.lineCount(), 0);
        ASSERT_EQ(breaksInsideClusters(layout), 0) << "text " << i << " at width " << width;
    }
}
