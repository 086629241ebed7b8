// The project detail header's share panels, which nothing shows: their parts laid out for each
// screen width as they are first read, and the switch between the WeChat number and the QR code.
#include "platform/foundation/Log.h"
#include "platform/shell/Headless.h"
#include "projects/detail/ditileView.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zt::ditileView;

// Builds a ditileView header in a headless shell and checks its share parts without ever showing
// them. The parameterised test derives each part's frame from the width, the rule's bottom and the
// per-width numbers in WidthCase. The second test reads the texts, fonts, colours and flags of the
// labels and buttons. The third test drives setUploadWechatType while a log sink catches the lines
// that contain '^', then checks which panel is hidden and where shareBackIV and weDoBtn end up.
// expectFrame compares each coordinate within 1e-9 and names the part when one fails.
void expectFrame(const ui::View& view, const gfx::Rect& expected, const char* what) {
    EXPECT_NEAR(view.x(), expected.origin.x, 1e-9) << what;
    EXPECT_NEAR(view.y(), expected.origin.y, 1e-9) << what;
    EXPECT_NEAR(view.width(), expected.size.width, 1e-9) << what;
    EXPECT_NEAR(view.height(), expected.size.height, 1e-9) << what;
}

// The rule under the description ends at y 220 of the lower panel on every width.
constexpr double ruleBottom = 220;

// One width's expectations: device is the profile the shell runs, W the header width, and the rest
// are the numbers that can't be derived from W; for 320 the number panel is 130 high, its row 70,
// the QR code panel 310, and the copy button sits 80 in from the share panel's right end.
struct WidthCase {
    ui::DeviceProfile device;
    double W;
    double wechatHeight, wechatRow, qrHeight, copyInset;
};

// gtest uses this to name a failing case; the width alone is enough, since all three cases have a
// different W.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.W; }

class SharePanelsByWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(SharePanelsByWidth, PartsTakeTheirFramesFromThoseReadBefore) {
    const WidthCase& c = GetParam();
    shell::Headless h{c.device};
    // The 2000 height leaves room for every panel below the rule, whose bottom all the lower parts
    // take their y from.
    auto header = ditileView::initWithFrame({0, 0, c.W, 2000});
    // An ASSERT, not an EXPECT: every y below is offset from ruleBottom, so a wrong rule would
    // only repeat the same failure in each later check.
    ASSERT_NEAR(header->QRCodeLineView->frame().maxY(), ruleBottom, 1e-9);

    // panel is the width less 15 on each side, and side is the QR code's square edge; for W 320
    // that gives panel 290 and side 290 / 2 - 35 = 110.
    const double panel = c.W - 30;
    const double side = panel / 2 - 35;
    // Both panels start 10 below the rule at x 15 and differ only in height, since the switch test
    // shows that exactly one of them is visible at a time.
    expectFrame(*header->wechatNumView(), {15, ruleBottom + 10, panel, c.wechatHeight}, "wechatNumView");
    expectFrame(*header->wechatNumHeaderLabel(), {0, 0, panel, 50}, "wechatNumHeaderLabel");
    expectFrame(*header->wechatNumBackIV(), {0, 60, panel, c.wechatRow}, "wechatNumBackIV");
    expectFrame(*header->wechatNumBtn(), {70, 5, panel - 70, c.wechatRow}, "wechatNumBtn");
    expectFrame(*header->QRCodeView(), {15, ruleBottom + 10, panel, c.qrHeight}, "QRCodeView");
    expectFrame(*header->QRCodeHeaderLabel(), {0, 20, panel, 50}, "QRCodeHeaderLabel");
    // The picture, the save button 30 below it and the footer label 10 to its right all follow
    // side; for 320 the footer starts at x 120 and is 170 wide, and the button sits at y 240.
    expectFrame(*header->QRCodeIV(), {0, 100, side, side}, "QRCodeIV");
    expectFrame(*header->saveQRCodeBtn(), {0, 100 + side + 30, panel, 45}, "saveQRCodeBtn");
    expectFrame(*header->QRCodeFooterLabel(), {side + 10, 100, panel - side - 10, side}, "QRCodeFooterLabel");
    // back is the share panel's width with a 5 margin on the left; its top is 35 below the QR code
    // panel, so for 320 it is 230 + 310 + 35 = 575, the same top the switch test expects.
    const double back = c.W - 15;
    expectFrame(*header->shareBackIV(), {5, ruleBottom + 10 + c.qrHeight + 35, back, 225}, "shareBackIV");
    expectFrame(*header->linkTFView(), {30, 100, back - 135, 35}, "linkTFView");
    // For 320 the copy button spans x 225 to 295, and the field ends at 200; for 375 the button
    // starts at 260 and the field ends at 255.
    expectFrame(*header->linkCopyBtn(), {back - c.copyInset, 100, 70, 35}, "linkCopyBtn");
    expectFrame(*header->shareStarLabel(), {25, 155, 20, 25}, "shareStarLabel");
    // The introduction starts right after the star (25 + 20) and stops 20 short of the share
    // panel's right end.
    expectFrame(*header->shareIntroduceLabel(), {45, 150, back - 20 - 45, 60}, "shareIntroduceLabel");

    // Each getter keeps what it made, and none of it is put anywhere.
    EXPECT_EQ(header->wechatNumView(), header->wechatNumView());
    EXPECT_EQ(header->shareIntroduceLabel(), header->shareIntroduceLabel());
    const std::vector<std::shared_ptr<ui::View>> parts{header->wechatNumView(), header->wechatNumHeaderLabel(),
                                                      header->wechatNumBtn(),  header->QRCodeView(),
                                                      header->QRCodeIV(),      header->shareBackIV(),
                                                      header->linkCopyBtn()};
    for (const auto& part : parts) EXPECT_EQ(part->superviewPtr(), nullptr);
}

// 375 and 414 share the QR code height and the copy inset; the number panel and its row grow by 10
// at each step.
INSTANTIATE_TEST_SUITE_P(Widths, SharePanelsByWidth,
                         ::testing::Values(WidthCase{ui::DeviceProfile::phone320x568, 320, 130, 70, 310, 80},
                                           WidthCase{ui::DeviceProfile::phone375x667, 375, 140, 80, 350, 100},
                                           WidthCase{ui::DeviceProfile::phone414x736, 414, 150, 90, 350, 100}));

TEST(SharePanels, TextsFontsAndColours) {
    shell::Headless h{ui::DeviceProfile::phone320x568};
    auto header = ditileView::initWithFrame({0, 0, 320, 2000});
    // The grey comes from the class itself, so these checks follow whatever grey it defines, and
    // every label must carry that grey.
    const gfx::Color grey = ditileView::lightGrey();
    struct LabelCase {
        std::shared_ptr<ui::Label> label;
        std::string text;
        double size;
        int lines;
        double spacing;
    };
    const LabelCase labels[] = {
        {header->wechatNumHeaderLabel(), "您可以添加下方众筹发起人微信，和小伙伴们一起交流吧!!!", 16, 0, 0},
        {header->QRCodeHeaderLabel(), "扫描下方二维码，加入此众筹微信群和小伙伴们一起交流吧！！！", 16, 0, 8},
        {header->QRCodeFooterLabel(),
         "您可以点击保存二维码图片，保存二维码到个人相册，打开微信扫一扫页面，点击页面右上方按钮，选择“从相册选取二维码”。",
         14.5, 0, 8},
        {header->shareStarLabel(), "★", 15, 1, 0},
        {header->shareIntroduceLabel(), "您可以复制众筹项目链接地址，分享给小伙伴，我们有巨多奖励等你拿哟！", 14, 0, 8},
    };
    for (const LabelCase& c : labels) {
        EXPECT_EQ(c.label->text(), c.text);
        // The fonts are compared by value with a system font of the given size, so a different
        // face fails even when the size is right.
        EXPECT_EQ(c.label->font(), gfx::Font::system(c.size)) << c.text;
        EXPECT_EQ(c.label->textColor(), grey) << c.text;
        EXPECT_EQ(c.label->numberOfLines(), c.lines) << c.text;
        EXPECT_EQ(c.label->lineSpacing(), c.spacing) << c.text;
    }

    struct ButtonCase {
        std::shared_ptr<ui::Button> button;
        std::string title;
        gfx::Color titleColor;
        gfx::Color background;
        double size;
    };
    // Both buttons must share the gold highlighted title and the radius 8; they differ in normal
    // title colour, background and font size.
    const ButtonCase buttons[] = {
        {header->saveQRCodeBtn(), "保存图片二维码图片", gfx::Color::rgb(170, 170, 170), gfx::Color::rgb(236, 236, 236), 15},
        {header->linkCopyBtn(), "复制链接", gfx::Color::black(), gfx::Color::rgb(249, 249, 249), 14},
    };
    for (const ButtonCase& c : buttons) {
        EXPECT_EQ(c.button->titleForState(ui::ControlState::normal), c.title);
        EXPECT_EQ(c.button->titleColorForState(ui::ControlState::normal), c.titleColor) << c.title;
        EXPECT_EQ(c.button->titleColorForState(ui::ControlState::highlighted), ditileView::gold()) << c.title;
        EXPECT_EQ(c.button->backgroundColor(), c.background) << c.title;
        EXPECT_EQ(c.button->titleLabel()->font(), gfx::Font::system(c.size)) << c.title;
        EXPECT_EQ(c.button->cornerRadius(), 8) << c.title;
    }
    // An empty optional, not an empty string: no title is set for the normal state, but a title
    // colour is.
    EXPECT_FALSE(header->wechatNumBtn()->titleForState(ui::ControlState::normal).has_value());
    EXPECT_EQ(header->wechatNumBtn()->titleColorForState(ui::ControlState::normal), gfx::Color::black());
    EXPECT_EQ(header->linkTFView()->backgroundColor(), gfx::Color::white());
    EXPECT_EQ(header->linkTFView()->cornerRadius(), 8);
    EXPECT_TRUE(header->wechatNumBackIV()->isUserInteractionEnabled());
    EXPECT_TRUE(header->shareBackIV()->isUserInteractionEnabled());
    // No picture is loaded at build time; the switch test relies on this when it filters out the
    // line a missing picture logs.
    EXPECT_EQ(header->QRCodeIV()->picture(), nullptr);
}

TEST(SharePanels, TheTypeShowsOnePanelAndMovesTheLinkPanelAndTheSupportButtonBelowIt) {
    shell::Headless h{ui::DeviceProfile::phone320x568};
    // The lines of the switch (a missing picture logs a line of its own).
    std::vector<std::string> logged;
    // Only lines with '^' are kept, so other log output cannot break the exact comparison; the
    // sink captures logged by reference, so it is reset at the end of the test before logged goes
    // away.
    fnd::setLogSink([&](std::string_view line) {
        if (line.find('^') != std::string_view::npos) logged.emplace_back(line);
    });
    auto header = ditileView::initWithFrame({0, 0, 320, 2000});
    // The frame before any type is set, used to show that an unknown type moves nothing.
    const gfx::Rect support = header->weDoBtn->frame();

    // 3 is neither of the types the loop uses: it is stored and read back, but it logs nothing and
    // leaves the layout as it was built.
    header->setUploadWechatType(3);
    EXPECT_EQ(header->uploadWechatType(), 3);
    EXPECT_EQ(header->weDoBtn->frame(), support);
    EXPECT_TRUE(logged.empty());

    struct Step {
        int type;
        const char* line;
        bool wechatShown;
        double shareTop;  // the WeChat panel ends at 360, the QR code panel at 540
    };
    // The order 2, 1, 2 covers the switch in both directions and the undo; the gap below the shown
    // panel is 45 for the number panel and 35 for the QR code panel.
    for (const Step& s : {Step{2, "^^^^^^^^^^^^^微信号", true, 360 + 45}, Step{1, "^^^^^^^^^^^^^二维码", false, 540 + 35},
                          Step{2, "^^^^^^^^^^^^^微信号", true, 360 + 45}}) {
        SCOPED_TRACE(s.type);
        logged.clear();
        header->setUploadWechatType(s.type);
        EXPECT_EQ(header->uploadWechatType(), s.type);
        // Exactly one marked line per call, so each switch logs once and only once.
        EXPECT_EQ(logged, std::vector<std::string>{s.line});
        EXPECT_EQ(header->wechatNumView()->isHidden(), !s.wechatShown);
        // The hidden flags are always opposite, so one panel shows and the other doesn't.
        EXPECT_EQ(header->QRCodeView()->isHidden(), s.wechatShown);
        expectFrame(*header->shareBackIV(), {5, s.shareTop, 305, 225}, "shareBackIV");
        // weDoBtn follows the share panel, 60 below its 225-high frame: 575 + 225 + 60 = 860 for
        // the QR code panel, with 17 on each side of 286 filling the 320 width.
        expectFrame(*header->weDoBtn, {17, s.shareTop + 225 + 60, 286, 44}, "weDoBtn");
    }
    // The switch changes only flags and frames; it never adds the panels to a superview.
    EXPECT_EQ(header->wechatNumView()->superviewPtr(), nullptr);
    EXPECT_EQ(header->QRCodeView()->superviewPtr(), nullptr);
    EXPECT_EQ(header->shareBackIV()->superviewPtr(), nullptr);
    // Reset before logged goes out of scope, since the sink still refers to it.
    fnd::setLogSink({});
}

}  // namespace
