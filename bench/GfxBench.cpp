// One frame of a typical screen: ~30 short Chinese labels, 10 pictures and 5 rounded buttons on a
// 375x667 surface at scale 2. Run with FONTCONFIG_FILE=tests/fonts.conf for numbers comparable
// with the tests.

#include "platform/gfx/Assets.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextLayout.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

using namespace gfx;

namespace {

// Taken by index modulo 10, both for the 30 labels in makeLabels and in turn by BM_MeasureLabel.
const std::array<const char*, 10> kTexts = {"紫桐众筹", "立即体验", "我的众筹", "亲友助力", "目标金额 ¥120,000.00",
                                            "已筹 86%", "剩余 12 天", "支持者 318 人", "项目详情", "查看更多"};

// Names that Assets::named does not resolve are skipped, so fewer than ten named pictures may be
// kept; the drawn banner is always appended last, and paintFrame depends on that order.
std::vector<PictureRef> pictures() {
    std::vector<PictureRef> out;
    for (const char* name : {"首页a", "首页", "我的众筹", "我的众筹点击", "朋友担保", "朋友担保点击", "寄售平台", "寄售平台点击", "back"})
        if (auto p = Assets::named(name)) out.push_back(p);
    // A photo-sized picture, as a banner would show.
    out.push_back(Picture::draw(Size{320, 150}, 2, [](Painter& p) {
        p.fillRect(Rect{0, 0, 320, 150}, Color::rgb(80, 120, 200));
        p.fillEllipse(Rect{100, 20, 120, 110}, Color::rgb(250, 200, 40));
    }));
    return out;
}

// Paints background, pictures, labels, then buttons, so later items cover earlier ones; every
// picture but the last is a 25-point icon in a column 60 points apart, drawn centred with
// Color::gray().
void paintFrame(Painter& p, std::vector<TextLayout>& labels, const std::vector<PictureRef>& pics) {
    p.fillRect(Rect{0, 0, 375, 667}, Color::white());
    for (std::size_t i = 0; i < pics.size(); ++i) {
        double y = 20 + double(i) * 60;
        // The last entry is the banner from pictures(), drawn across the full 375-point width at y
        // 64 with aspectFill.
        if (i + 1 == pics.size())
            p.drawPicture(*pics[i], Rect{0, 64, 375, 150}, ContentMode::aspectFill);
        else
            p.drawPicture(*pics[i], Rect{10, y, 25, 25}, ContentMode::center, Color::gray());
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Two columns at x 45 and 210, rows 28 points apart from y 220; label 29 sits at x 210, y
        // 220 + 14 * 28 = 612.
        double x = 45 + double(i % 2) * 165, y = 220 + double(i / 2) * 28;
        p.drawText(labels[i], Point{x, y});
    }
    for (int i = 0; i < 5; ++i) {
        // Five bars from y 560, 20 points apart and 16 high, leaving 4-point gaps; the fill and
        // the border share the same rect and radius 8.
        Rect button{28, 560 + i * 20.0, 319, 16};
        p.fillRoundedRect(button, 8, Color::rgb(255, 217, 22));
        p.drawBorder(button, 8, Color::rgb(170, 170, 170), 0.5);
    }
}

std::vector<TextLayout> makeLabels() {
    std::vector<TextLayout> labels(30);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        TextStyle style;
        // Every third label is bold at 17 points, the rest 14, and every label is bounded to width
        // 160.
        style.font = i % 3 == 0 ? Font::boldSystem(17) : Font::system(14);
        style.color = Color::rgb(51, 51, 51);
        labels[i].setText(kTexts[i % kTexts.size()]);
        labels[i].setStyle(style);
        labels[i].setWidth(160);
    }
    return labels;
}

// Labels laid out afresh every frame (first show of a screen).
void BM_FrameWithFreshLayouts(benchmark::State& state) {
    auto pics = pictures();
    Canvas canvas(Size{375, 667}, 2);
    for (auto _ : state) {
        // Made inside the loop, so each frame pays for creating and laying out all 30 labels.
        auto labels = makeLabels();
        Painter painter(canvas);
        paintFrame(painter, labels, pics);
        benchmark::DoNotOptimize(canvas.rawPixel(100, 300));
    }
}
BENCHMARK(BM_FrameWithFreshLayouts)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Labels kept between frames (a redraw of a screen already shown).
void BM_FrameWithCachedLayouts(benchmark::State& state) {
    auto pics = pictures();
    // Made once, so the same TextLayout objects are drawn every frame and any layout they keep
    // between draws is reused.
    auto labels = makeLabels();
    Canvas canvas(Size{375, 667}, 2);
    for (auto _ : state) {
        Painter painter(canvas);
        paintFrame(painter, labels, pics);
        benchmark::DoNotOptimize(canvas.rawPixel(100, 300));
    }
}
BENCHMARK(BM_FrameWithCachedLayouts)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Measuring alone, as a table computing row heights does.
void BM_MeasureLabel(benchmark::State& state) {
    TextStyle style;
    style.font = Font::system(15);
    style.numberOfLines = 0;
    std::size_t i = 0;
    // i++ walks the ten texts in turn, each measured at width 200.
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::measure(kTexts[i++ % kTexts.size()], style, 200));
}
BENCHMARK(BM_MeasureLabel)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
