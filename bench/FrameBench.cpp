// A full frame of a busy phone screen: layout and drawing of a 375x667 @2 window holding 30 Chinese
// labels, 10 pictures and 5 buttons, into a reused canvas as the desktop window does.
#include "platform/gfx/Assets.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The six texts are taken by index modulo 6, so the 30 labels show each text five times;
// BM_FullFrameNewTexts later appends a digit to them.
const char* const kTexts[] = {"北京朝阳区精品公寓众筹", "预期年化收益 8.5%", "已筹金额 1,250,000 元",
                              "剩余 12 天",            "起投金额 1,000 元", "项目进度"};
// Looked up through gfx::Assets::named, one per picture view: the i-th of the ten views takes the
// i-th name.
const char* const kPictures[] = {"首页", "首页a", "我的众筹", "我的众筹点击", "朋友担保",
                                 "朋友担保点击", "寄售平台", "寄售平台点击", "back", "状态栏"};

// Builds the view tree once in the constructor, and frame() redraws it into one reused canvas;
// canvas is declared after headless so it is initialised from the window's size and scale, and
// moving it above headless would read an unbuilt member.
struct Screen {
    shell::Headless headless;
    std::shared_ptr<ui::View> root = ui::View::create();
    std::vector<std::shared_ptr<ui::Label>> labels;
    gfx::Canvas canvas{headless.size(), headless.scale()};

    Screen() {
        headless.setRootView(root);
        root->setBackgroundColor(gfx::Color::fromHex(0xf2f2f2));
        // Two columns, with i % 2 choosing x 15 or 195 and i / 2 choosing a row 24 points down
        // from y 70; label 29 lands at x 195, y 70 + 14 * 24 = 406.
        for (int i = 0; i < 30; ++i) {
            auto label = ui::View::create<ui::Label>(gfx::Rect{15.0 + (i % 2) * 180, 70.0 + (i / 2) * 24, 170, 20});
            label->setText(kTexts[i % 6]);
            // Every third label (i = 0, 3, 6, …) gets the 15-point font, the others 13.
            label->setFont(gfx::Font::system(i % 3 == 0 ? 15 : 13));
            label->setTextColor(gfx::Color::fromHex(i % 2 ? 0x333333 : 0xe64a19));
            root->addSubview(label);
            labels.push_back(label);
        }
        for (int i = 0; i < 10; ++i) {
            // Ten 30-point pictures in a row 36 points apart; the last starts at x 334 and ends at
            // 364, inside the 375-point width.
            auto image = ui::View::create<ui::ImageView>(gfx::Rect{10.0 + i * 36, 20, 30, 30});
            image->setPicture(gfx::Assets::named(kPictures[i]));
            image->setContentMode(gfx::ContentMode::aspectFit);
            root->addSubview(image);
        }
        for (int i = 0; i < 5; ++i) {
            // Five buttons 70 points apart at y 610; the last runs from x 295 to 359.
            auto button = ui::View::create<ui::Button>(gfx::Rect{15.0 + i * 70, 610, 64, 40});
            button->setTitle("投资" + std::to_string(i + 1));
            button->setBackgroundColor(gfx::Color::fromHex(0xe64a19));
            button->setCornerRadius(4);
            root->addSubview(button);
        }
    }

    void frame() {
        // Marking the root for layout makes each frame pay for a layout pass as well as drawing,
        // and clearing keeps the previous frame's pixels out of this one.
        root->setNeedsLayout();
        canvas.clear(gfx::Color::white());
        gfx::Painter painter(canvas);
        headless.window()->renderTree(painter);
    }
};

// Everything laid out before: what a redraw after a small change costs.
void BM_FullFrame(benchmark::State& state) {
    Screen screen;
    // One frame before the loop keeps first-time costs out of the timed iterations.
    screen.frame();
    for (auto _ : state) {
        screen.frame();
        // Reading a pixel keeps the drawing from being treated as unused work.
        benchmark::DoNotOptimize(screen.canvas.rawPixel(10, 10));
    }
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

// Every label gets a new text each frame, so each text is laid out again too.
void BM_FullFrameNewTexts(benchmark::State& state) {
    Screen screen;
    screen.frame();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (std::size_t i = 0; i < screen.labels.size(); ++i) {
            // (i + round) % 6 shifts each label to the next text and round % 10 adds a digit, so
            // on round 1 label 0 shows kTexts[1] followed by "1"; every label's text differs from
            // its previous frame.
            screen.labels[i]->setText(std::string(kTexts[(i + round) % 6]) + std::to_string(round % 10));
        }
        screen.frame();
        benchmark::DoNotOptimize(screen.canvas.rawPixel(10, 10));
    }
}
BENCHMARK(BM_FullFrameNewTexts)->Unit(benchmark::kMillisecond);

}  // namespace
