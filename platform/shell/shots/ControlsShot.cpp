// A sample of every control on one screen, for checking how the platform layer draws.
#include "platform/foundation/Text.h"
#include "platform/gfx/Assets.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <string>
#include <utility>

namespace shell::shots {
namespace {

// The same accent, ink and muted grey as the containers shot.
constexpr gfx::Color kAccent = gfx::Color::fromHex(0xe64a19);
constexpr gfx::Color kInk = gfx::Color::fromHex(0x333333);
constexpr gfx::Color kMuted = gfx::Color::fromHex(0x999999);

// Adds a small muted label for a section heading or an image caption and returns it so the caller
// can change it further, as the image captions do to centre their text.
std::shared_ptr<ui::Label> caption(ui::View& parent, const gfx::Rect& frame, std::string text, double size = 11) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(std::move(text));
    label->setFont(gfx::Font::system(size));
    label->setTextColor(kMuted);
    parent.addSubview(label);
    return label;
}

// Each add function lays out its section from y and moves y past it, so the sections stack
// downward in the order buildControls calls them; y is all they share.
void addLabels(ui::View& root, double& y) {
    caption(root, {15, y, 345, 16}, "标签");
    y += 18;
    auto plain = ui::View::create<ui::Label>(gfx::Rect{15, y, 345, 22});
    plain->setText("众筹买房，一起投资");
    plain->setFont(gfx::Font::system(17));
    plain->setTextColor(kInk);
    root.addSubview(plain);
    y += 24;

    // The height starts at zero: with numberOfLines 0 the label wraps, and sizeThatFits for a
    // width of 345 gives the height that wrapped text needs.
    auto multi = ui::View::create<ui::Label>(gfx::Rect{15, y, 345, 0});
    multi->setText("项目位于北京市朝阳区，共有房源一百二十套。认购满额后由托管银行统一管理资金，"
                   "每季度公布一次项目进度。");
    multi->setFont(gfx::Font::system(13));
    multi->setTextColor(kInk);
    multi->setNumberOfLines(0);
    multi->setSize(multi->sizeThatFits({345, 0}));
    root.addSubview(multi);
    // y moves by the measured height, so the next block follows however many lines the text
    // wrapped to.
    y += multi->height() + 4;

    // Ranges are in UTF-16 units: count them rather than bytes.
    const std::string head = "预期年化收益 ";
    const std::string rate = "8.5%";
    const std::string tail = "，已有 1,024 人认购";
    gfx::AttributedText text{head + rate + tail, {}};
    // The bold accent run starts after the head and covers the rate; the muted run starts right
    // after it and covers the tail. The head is 7 UTF-16 units (six CJK characters and a space)
    // but 19 UTF-8 bytes, so a byte count would start the run 12 units too far. Text outside the
    // runs keeps the label's 15-point ink.
    const std::size_t at = fnd::Text::utf16Length(head);
    text.attributes.push_back({at, fnd::Text::utf16Length(rate), gfx::Font::boldSystem(20), kAccent});
    text.attributes.push_back({at + fnd::Text::utf16Length(rate), fnd::Text::utf16Length(tail), gfx::Font::system(13), kMuted});
    auto attributed = ui::View::create<ui::Label>(gfx::Rect{15, y, 345, 28});
    attributed->setFont(gfx::Font::system(15));
    attributed->setTextColor(kInk);
    attributed->setAttributedText(text);
    root.addSubview(attributed);
    y += 34;
}

void addButtons(ui::View& root, double& y) {
    caption(root, {15, y, 345, 16}, "按钮：普通 / 按下 / 选中 / 不可用");
    y += 18;
    // Four 80-wide buttons with 8.33 between them end at 15 + 4 × 80 + 3 × 8.33 ≈ 360, the same
    // right edge as the 345-wide rows.
    const double w = 80, gap = 8.33;
    // Index 0 stays normal, 1 is highlighted, 2 selected, 3 disabled. The titles and colours for
    // every state are set first, so each button shows the one for its state.
    for (int i = 0; i < 4; ++i) {
        auto button = ui::View::create<ui::Button>(gfx::Rect{15 + i * (w + gap), y, w, 34});
        button->setTitle("立即投资");
        button->setTitle("已选中", ui::ControlState::selected);
        button->setTitle("不可投资", ui::ControlState::disabled);
        button->setTitleColor(gfx::Color::white());
        button->setTitleColor(gfx::Color::white(1, 0.6), ui::ControlState::highlighted);
        // The background is not per state, so the disabled button gets its grey by index.
        button->setBackgroundColor(i == 3 ? gfx::Color::lightGray() : kAccent);
        button->setCornerRadius(4);
        button->titleLabel()->setFont(gfx::Font::system(14));
        if (i == 1) button->setHighlighted(true);
        if (i == 2) button->setSelected(true);
        if (i == 3) button->setEnabled(false);
        root.addSubview(button);
    }
    y += 40;
    for (int i = 0; i < 4; ++i) {
        // A second row with the same four states, using system-type buttons with an image beside
        // the title and a thin grey border.
        auto button = ui::View::create<ui::Button>(ui::ButtonType::system, gfx::Rect{15 + i * (w + gap), y, w, 30});
        button->setTitle("系统按钮");
        button->setImage(gfx::Assets::named("back"));
        button->setBorderWidth(1);
        button->setBorderColor(gfx::Color::fromHex(0xdddddd));
        button->setCornerRadius(4);
        button->titleLabel()->setFont(gfx::Font::system(13));
        if (i == 1) button->setHighlighted(true);
        if (i == 2) button->setSelected(true);
        if (i == 3) button->setEnabled(false);
        root.addSubview(button);
    }
    y += 38;
}

void addTextFields(ui::View& root, double& y) {
    caption(root, {15, y, 345, 16}, "输入框：占位文字 / 已有文字");
    y += 18;
    // Given no text, so its placeholder is what shows.
    auto empty = ui::View::create<ui::TextField>(gfx::Rect{15, y, 168, 34});
    empty->setBorderStyle(ui::TextBorderStyle::roundedRect);
    empty->setPlaceholder("请输入手机号");
    empty->setFont(gfx::Font::system(15));
    empty->setKeyboardType(ui::KeyboardType::numberPad);
    root.addSubview(empty);

    auto filled = ui::View::create<ui::TextField>(gfx::Rect{192, y, 168, 34});
    filled->setBorderStyle(ui::TextBorderStyle::roundedRect);
    filled->setPlaceholder("请输入密码");
    filled->setText("张三的账户");
    filled->setFont(gfx::Font::system(15));
    // With the mode set to always and text in the field, the clear button is in the shot.
    filled->setClearButtonMode(ui::TextFieldViewMode::always);
    root.addSubview(filled);
    y += 42;
}

void addImages(ui::View& root, double& y) {
    // Twelve content modes, each with its caption, laid out six to a row.
    static const std::pair<gfx::ContentMode, const char*> modes[] = {
        {gfx::ContentMode::scaleToFill, "拉伸"}, {gfx::ContentMode::aspectFit, "适应"},
        {gfx::ContentMode::aspectFill, "填充"},  {gfx::ContentMode::center, "居中"},
        {gfx::ContentMode::top, "上"},           {gfx::ContentMode::bottom, "下"},
        {gfx::ContentMode::left, "左"},          {gfx::ContentMode::right, "右"},
        {gfx::ContentMode::topLeft, "左上"},     {gfx::ContentMode::topRight, "右上"},
        {gfx::ContentMode::bottomLeft, "左下"},  {gfx::ContentMode::bottomRight, "右下"},
    };
    caption(root, {15, y, 345, 16}, "图片的各种内容模式");
    y += 18;
    const auto picture = gfx::Assets::named("back");
    const double w = 52, h = 24, gap = 6.6;
    for (std::size_t i = 0; i < std::size(modes); ++i) {
        // Item i goes to column i % 6 and row i / 6: item 7 is column 1, row 1, at x = 15 + 58.6
        // and top = y + 42; 18 of those 42 points leave room for the caption under the image
        // above.
        const double x = 15 + double(i % 6) * (w + gap);
        const double top = y + double(i / 6) * (h + 18);
        auto image = ui::View::create<ui::ImageView>(gfx::Rect{x, top, w, h});
        image->setPicture(picture);
        image->setContentMode(modes[i].first);
        // Clipping keeps modes that draw the picture beyond the frame, such as aspect fill, inside
        // their 52x24 box.
        image->setClipsToBounds(true);
        image->setBackgroundColor(gfx::Color::fromHex(0x607d8b));  // the arrow is white
        root.addSubview(image);
        auto label = caption(root, {x, top + h + 1, w, 14}, modes[i].second, 10);
        label->setTextAlignment(gfx::TextAlignment::center);
    }
    // Two rows of image and caption, then a 4-point margin.
    y += 2 * (h + 18) + 4;
}

void addScrolling(ui::View& root, double& y) {
    caption(root, {15, y, 345, 16}, "滚动视图（已向右滚动） / 分页指示");
    y += 18;
    auto scroll = ui::View::create<ui::ScrollView>(gfx::Rect{15, y, 345, 56});
    scroll->setBackgroundColor(gfx::Color::fromHex(0xf7f7f7));
    const double tile = 80;
    // Eight 80-wide tiles 8 apart give a content width of 8 + 8 × 88 = 712, wider than the
    // 345-wide frame, so the view can scroll.
    for (int i = 0; i < 8; ++i) {
        auto t = ui::View::create<ui::Label>(gfx::Rect{8 + i * (tile + 8), 8, tile, 40});
        t->setText("房源 " + std::to_string(i + 1));
        t->setTextAlignment(gfx::TextAlignment::center);
        t->setFont(gfx::Font::system(14));
        t->setTextColor(gfx::Color::white());
        t->setBackgroundColor(i % 2 ? kAccent : gfx::Color::fromHex(0x3f7fbf));
        t->setCornerRadius(4);
        scroll->addSubview(t);
    }
    scroll->setContentSize({8 + 8 * (tile + 8), 56});
    // Offset 130 shows content 130 to 475: tile 1 (8 to 88) is out of sight, tile 2 (96 to 176) is
    // cut at the left and tile 5 (448 to 528) at the right.
    scroll->setContentOffset({130, 0});
    root.addSubview(scroll);
    y += 60;

    auto pages = ui::View::create<ui::PageControl>(gfx::Rect{15, y, 345, 20});
    pages->setNumberOfPages(5);
    // Page 2 of pages 0 to 4: the middle dot is the current one.
    pages->setCurrentPage(2);
    pages->setPageIndicatorTintColor(gfx::Color::lightGray());
    pages->setCurrentPageIndicatorTintColor(kAccent);
    root.addSubview(pages);
    y += 22;
}

void addProgress(ui::View& root, double& y) {
    caption(root, {15, y, 345, 16}, "进度 60% / 活动指示器");
    y += 22;
    // The 4-high bar runs from y + 8 to y + 12, centred on the same height as the spinner's centre
    // at y + 10.
    auto progress = ui::View::create<ui::ProgressView>(gfx::Rect{15, y + 8, 280, 4});
    progress->setProgress(0.6);
    progress->setProgressTintColor(kAccent);
    root.addSubview(progress);

    // Made from a style rather than a frame, so it is placed by its centre.
    auto spinner = ui::View::create<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::gray);
    spinner->setCenter({335, y + 10});
    // Started so that the time buildControls advances at the end catches it partway through its
    // turn.
    spinner->startAnimating();
    root.addSubview(spinner);
    y += 24;
}

void addTextView(ui::View& root, double& y) {
    caption(root, {15, y, 345, 16}, "多行文本视图");
    y += 18;
    auto text = ui::View::create<ui::TextView>(gfx::Rect{15, y, 345, 52});
    // Two lines split by a newline, inside a 52-tall box with 6-point insets.
    text->setText("留言：请问这个项目什么时候开始分红？\n回复：满额后第一个季度末开始，按认购份额发放。");
    text->setFont(gfx::Font::system(14));
    text->setTextColor(kInk);
    text->setTextContainerInset({6, 6, 6, 6});
    text->setBorderWidth(1);
    text->setBorderColor(gfx::Color::fromHex(0xdddddd));
    text->setCornerRadius(4);
    root.addSubview(text);
    y += 56;
}

void buildControls(Headless& h) {
    auto root = ui::View::create();
    root->setBackgroundColor(gfx::Color::white());
    h.setRootView(root);

    auto title = ui::View::create<ui::Label>(gfx::Rect{0, 20, 375, 36});
    title->setText("控件一览");
    title->setFont(gfx::Font::boldSystem(18));
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setTextColor(kInk);
    title->setBackgroundColor(gfx::Color::fromHex(0xf8f8f8));
    root->addSubview(title);

    // The first section starts 6 below the title bar, which ends at 56.
    double y = 62;
    addLabels(*root, y);
    addButtons(*root, y);
    addTextFields(*root, y);
    addImages(*root, y);
    addScrolling(*root, y);
    addProgress(*root, y);
    addTextView(*root, y);
    // A few frames of the spinner, as a viewer would catch it.
    h.advance(0.2);
}

[[maybe_unused]] const bool registered = add("controls", buildControls);

}  // namespace
}  // namespace shell::shots
