// Labels: what size they want, how they wrap and shrink, attributed text, and where the text lands.
#include "platform/ui/Label.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using ui::Label;

TEST(LabelTest, SingleLineSizeGrowsWithTheTextAndNeverWraps) {
    Label label;
    label.setFont(gfx::Font::system(14));
    label.setText("请输入");
    const gfx::Size shortSize = label.sizeThatFits({50, 0});
    label.setText("请输入正确的手机号，谢谢");
    const gfx::Size longSize = label.sizeThatFits({50, 0});
    EXPECT_GT(longSize.width, shortSize.width);
    EXPECT_GT(longSize.width, 50);  // one line answers its whole width
    EXPECT_DOUBLE_EQ(longSize.height, shortSize.height);
    EXPECT_EQ(longSize.width, std::ceil(longSize.width));

    label.setText("");
    EXPECT_EQ(label.sizeThatFits({50, 0}), (gfx::Size{0, 0}));
}

TEST(LabelTest, UnlimitedLinesWrapAtTheGivenWidth) {
    Label label;
    label.setFont(gfx::Font::system(14));
    label.setText("请输入正确的手机号请输入正确的手机号请输入正确的手机号");
    const gfx::Size oneLine = label.sizeThatFits({100, 0});
    label.setNumberOfLines(0);
    const gfx::Size wrapped = label.sizeThatFits({100, 0});
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 3 * oneLine.height - 1);

    label.setNumberOfLines(2);
    const gfx::Size two = label.sizeThatFits({100, 0});
    EXPECT_LT(two.height, wrapped.height);
    EXPECT_GT(two.height, oneLine.height);
}

TEST(LabelTest, SizeToFitKeepsTheOrigin) {
    auto label = std::make_shared<Label>(gfx::Rect{28, 40, 10, 10});
    label->setText("密码长度不能小于6位!!");
    label->sizeToFit();
    EXPECT_EQ(label->frame().origin, (gfx::Point{28, 40}));
    EXPECT_EQ(label->frame().size, label->sizeThatFits({0, 0}));
}

TEST(LabelTest, AttributedTextAndPlainTextReplaceEachOther) {
    Label label;
    gfx::AttributedText text{"¥100.00 元", {{0, 7, gfx::Font::boldSystem(20), gfx::Color::red()}}};
    label.setAttributedText(text);
    EXPECT_EQ(label.text(), "¥100.00 元");
    const gfx::Size attributed = label.sizeThatFits({0, 0});
    label.setText("¥100.00 元");
    EXPECT_FALSE(label.attributedText().has_value());
    EXPECT_LT(label.sizeThatFits({0, 0}).width, attributed.width);  // the big bold range is gone
}

TEST(LabelTest, AdjustingFontSizeShrinksATooWideLineDownToTheFactor) {
    Label label(gfx::Rect{0, 0, 60, 20});
    label.setFont(gfx::Font::system(12));
    label.setText("获取验证码获取验证码");
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    label.textRectForBounds(label.bounds(), 1);
    EXPECT_LT(label.layout().appliedScale(), 1);
    EXPECT_GE(label.layout().appliedScale(), 0.5);

    label.setAdjustsFontSizeToFitWidth(false);
    label.textRectForBounds(label.bounds(), 1);
    EXPECT_DOUBLE_EQ(label.layout().appliedScale(), 1);
}

// Rows of the canvas that hold any dark pixel.
std::pair<int, int> inkRows(const gfx::Canvas& canvas) {
    int top = -1, bottom = -1;
    for (int y = 0; y < canvas.pixelHeight(); ++y) {
        for (int x = 0; x < canvas.pixelWidth(); ++x) {
            if (canvas.pixel(x, y).a > 0.5) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

TEST(LabelTest, TextIsCentredVertically) {
    auto label = std::make_shared<Label>(gfx::Rect{0, 0, 200, 100});
    label->setFont(gfx::Font::system(20));
    label->setText("正在加载");
    gfx::Canvas canvas({200, 100});
    gfx::Painter painter(canvas);
    label->renderTree(painter);
    const auto [top, bottom] = inkRows(canvas);
    ASSERT_GE(top, 0);
    EXPECT_NEAR((top + bottom) / 2.0, 50, 6);
    EXPECT_GT(top, 30);
}

// A big font in a frame lower than its line (a 24-point title in 25 points) keeps the glyphs whole:
// the line's leading goes evenly above and below, not the glyphs' lower half.
TEST(LabelTest, ALineTallerThanItsFrameKeepsItsGlyphsWhole) {
    auto label = std::make_shared<Label>(gfx::Rect{0, 0, 200, 25});
    label->setFont(gfx::Font::boldSystem(24));
    label->setText("正在加载");
    gfx::Canvas canvas({200, 25});
    gfx::Painter painter(canvas);
    label->renderTree(painter);
    const auto [top, bottom] = inkRows(canvas);
    ASSERT_GE(top, 0);
    EXPECT_GT(top, 0) << "the glyphs' tops are not cut";
    EXPECT_NEAR((top + bottom) / 2.0, canvas.pixelHeight() / 2.0, 1.5) << top << ".." << bottom;
}

TEST(LabelTest, CentredAlignmentCentresTheLine) {
    auto label = std::make_shared<Label>(gfx::Rect{0, 0, 200, 40});
    label->setText("正在加载");
    label->setTextAlignment(gfx::TextAlignment::center);
    gfx::Canvas canvas({200, 40});
    gfx::Painter painter(canvas);
    label->renderTree(painter);
    int left = -1, right = -1;
    for (int x = 0; x < canvas.pixelWidth(); ++x) {
        for (int y = 0; y < canvas.pixelHeight(); ++y) {
            if (canvas.pixel(x, y).a > 0.5) {
                if (left < 0) left = x;
                right = x;
                break;
            }
        }
    }
    ASSERT_GE(left, 0);
    EXPECT_NEAR((left + right) / 2.0, 100, 4);
}

}  // namespace

namespace {

// Names from the gateway that plain pango 1.50 cannot wrap (a line break inside a cluster, before a
// skin tone that follows no emoji base): a one-line label wraps before it truncates at the tail, so
// pango ended the process; the label shows each name.
TEST(LabelTest, NamesWithABreakInsideAClusterAreShownTruncated) {
    struct Case {
        const char* name;
        std::string text;
        double width;
    };
    const Case cases[] = {
        {"a nickname", "BqHtJvaYALuby\u200D\U0001F3FB\U0001F3FB\u200D\U0001F600", 120},
        {"a skin tone after a letter, then a vowel sign", "a\U0001F3FB\u093F", 20},
        {"two skin tones, a joiner, a letter", "\U0001F3FB\U0001F3FC\u200DF", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = std::make_shared<Label>(gfx::Rect{0, 0, c.width, 24});
        label->setFont(gfx::Font::system(15));
        label->setText(c.text);
        gfx::Canvas canvas({c.width, 24});
        gfx::Painter painter(canvas);
        label->renderTree(painter);
        EXPECT_GE(inkRows(canvas).first, 0) << "the name is drawn";
        EXPECT_EQ(label->text(), c.text);
    }
}

}  // namespace
