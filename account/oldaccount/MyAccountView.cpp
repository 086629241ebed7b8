/*
 * Builds the older account layout in code and registers that one builder under four interface-file
 * names, so whichever name fileForHeight picks yields the same views sized for the current screen.
 * build creates each view, adds it to its parent and records it as a named outlet; initWithFun
 * loads the chosen file, copies each outlet into the member of the same name, then sets colours,
 * corners, borders and keyboards. The outlet names written in build and read in initWithFun must
 * match exactly, because the styling steps dereference every member they touch.
 */
#include "account/oldaccount/MyAccountView.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace zt {
namespace {

// Defaults to 14-point system text aligned left; colours are applied later by initWithFun.
std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const char* text, double size = 14,
                                 gfx::TextAlignment alignment = gfx::TextAlignment::left) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setText(text);
    l->setFont(gfx::Font::system(size));
    l->setTextAlignment(alignment);
    return l;
}

std::shared_ptr<ui::TextField> field(const gfx::Rect& frame, const char* placeholder) {
    auto f = ui::View::create<ui::TextField>(frame);
    f->setPlaceholder(placeholder);
    f->setFont(gfx::Font::system(14));
    f->setBorderStyle(ui::TextBorderStyle::roundedRect);
    return f;
}

std::shared_ptr<ui::Button> button(const gfx::Rect& frame, const char* title) {
    // Made from the custom button type and then given its frame; only the white title is set here,
    // and the fill and corners come in initWithFun.
    auto b = ui::View::create<ui::Button>(ui::ButtonType::custom);
    b->setFrame(frame);
    b->setTitle(title);
    b->setTitleColor(gfx::Color::white());
    return b;
}

// Sizes everything from the main screen; screens 480 points tall or less get smaller head, band,
// rows and buttons. Example 320 × 480: head 68, top 110, column about 106.7; 375 × 667: head 86,
// top 150, column 125.
ui::InterfaceFile build() {
    const gfx::Size screen = ui::Screen::main().size();
    const double w = screen.width;
    // The heads here (68 and 86) are twice the radii headRadiusForHeight returns (34 for 480, 43
    // otherwise), which is what makes the picture round.
    const bool small = screen.height <= 480;
    const double head = small ? 68 : 86;
    const double top = small ? 110 : 150;
    ui::InterfaceFile file;
    auto& o = file.outlets;
    auto view = ui::View::create<MyAccountView>(gfx::Rect{0, 0, w, screen.height});
    file.view = view;
    // The child is added to its parent before being moved into the outlet table; moving first
    // would hand addSubview an empty pointer.
    auto add = [&](const std::shared_ptr<ui::View>& parent, const char* name, std::shared_ptr<ui::View> child) {
        parent->addSubview(child);
        o[name] = std::move(child);
    };

    auto one = ui::View::create(gfx::Rect{0, 0, w, top});
    add(view, "oneVIew", one);
    auto seven = ui::View::create(gfx::Rect{0, 0, w, top});
    add(one, "sevenView", seven);
    // Centred horizontally, 8 from the band's top: w = 320, head 68 gives x = 126.
    auto headView = ui::View::create<ui::ImageView>(gfx::Rect{(w - head) / 2, 8, head, head});
    headView->setPicture(gfx::Assets::named("people"));
    add(one, "headerImageVIew", headView);
    // The name ends 8 left of the centre line, right-aligned, and the phone starts 8 right of it,
    // left-aligned, both 4 below the picture (8 + head + 4).
    add(one, "nameLabel", label({0, 12 + head, w / 2 - 8, 20}, "紫桐用户", 14, gfx::TextAlignment::right));
    add(one, "phoneLabel", label({w / 2 + 8, 12 + head, w / 2 - 8, 20}, "138****0000"));

    // The figures: three columns and the withdraw button.
    const double figuresTop = top;
    // The three arrays are indexed together, so they must stay the same length and in the same
    // column order.
    const double column = w / 3;
    const char* captions[] = {"账户资产", "累计收益", "可提现"};
    const char* captionNames[] = {"assetsLabel", "accumulatedEarningsLabel", "canGetMoneyLabel"};
    const char* figureNames[] = {"allMoneyLabel", "accumulatedMoney", "cangetMoney"};
    for (int i = 0; i < 3; ++i) {
        add(view, captionNames[i], label({column * i, figuresTop + 8, column, 18}, captions[i], 12, gfx::TextAlignment::center));
        add(view, figureNames[i], label({column * i, figuresTop + 28, column, 20}, "￥0.00", 15, gfx::TextAlignment::center));
    }
    // One-point dividers on the two column boundaries, spanning the captions and figures from 8 to
    // 48 below the band.
    add(view, "twoVIew", ui::View::create(gfx::Rect{column, figuresTop + 8, 1, 40}));
    add(view, "threeView", ui::View::create(gfx::Rect{column * 2, figuresTop + 8, 1, 40}));
    // Full width less a 15-point margin each side, 58 below the figures' top.
    add(view, "getMoneyBtn", button({15, figuresTop + 58, w - 30, small ? 32.0 : 38.0}, "提现"));

    // The calculator.
    const double calcTop = figuresTop + (small ? 100 : 112);
    // Runs from calcTop to the bottom of the screen: 320 × 480 gives calcTop 110 + 100 = 210 and a
    // height of 270.
    auto four = ui::View::create(gfx::Rect{0, calcTop, w, screen.height - calcTop});
    add(view, "fourView", four);
    // Fields and labels are row - 6 tall, leaving a 6-point gap between rows (34 or 40 pitch).
    const double row = small ? 34 : 40;
    add(four, "calculatorLabel", label({15, 4, w - 30, 22}, "收益计算器", 16));
    add(four, "fiveView", ui::View::create(gfx::Rect{15, 30, w - 30, 1}));
    const double fieldX = 90;
    // 60 points are left on the right for the unit labels: w = 320 gives width 170 and units at x
    // = 266, so a 50-wide unit ends at 316.
    const double fieldW = w - fieldX - 60;
    add(four, "moneYLabel", label({15, 36, 75, row - 6}, "投资金额"));
    add(four, "moeyText", field({fieldX, 36, fieldW, row - 6}, "请输入金额"));
    add(four, "yuanLabel", label({fieldX + fieldW + 6, 36, 40, row - 6}, "元"));
    add(four, "timeLimitLabel", label({15, 36 + row, 75, row - 6}, "投资期限"));
    add(four, "monthText", field({fieldX, 36 + row, fieldW, row - 6}, "请输入月数"));
    add(four, "monthLabel", label({fieldX + fieldW + 6, 36 + row, 50, row - 6}, "个月"));
    add(four, "yieldLabel", label({15, 36 + 2 * row, 75, row - 6}, "年化收益"));
    add(four, "getText", field({fieldX, 36 + 2 * row, fieldW, row - 6}, "请输入收益率"));
    add(four, "presentLabel", label({fieldX + fieldW + 6, 36 + 2 * row, 40, row - 6}, "%"));
    // Below the three input rows: 36 + 3 × 34 = 138 on small screens, 156 otherwise.
    const double buttonTop = 36 + 3 * row;
    add(four, "calculateBtn", button({15, buttonTop, w - 30, small ? 32.0 : 38.0}, "计算"));
    // The divider sits 4 above the results, and the two result lines are 26 apart; their value
    // labels start empty for the controller to fill.
    const double resultsTop = buttonTop + (small ? 38 : 48);
    add(four, "sixView", ui::View::create(gfx::Rect{15, resultsTop - 4, w - 30, 1}));
    add(four, "monthPresentLabel", label({15, resultsTop, 90, 22}, "每月收益"));
    add(four, "monthGetMoney", label({105, resultsTop, w - 120, 22}, "", 15, gfx::TextAlignment::right));
    add(four, "allgetMoneyLabel", label({15, resultsTop + 26, 90, 22}, "到期总额"));
    add(four, "allMoneyGetLabel", label({105, resultsTop + 26, w - 120, 22}, "", 15, gfx::TextAlignment::right));
    return file;
}

// Stores the outlet of that name, read as T, into the given member.
template <class T>
void take(const ui::InterfaceFile& file, const char* name, std::shared_ptr<T>& into) {
    into = file.outlet<T>(name);
}

}  // namespace

// Heights are matched exactly, so any other height (667, for example) gets "MyAccount"; all four
// names share one builder, so the choice changes only the name that is loaded.
std::string MyAccountView::fileForHeight(double height) {
    if (height == 480) return "MyAccountView4s";
    if (height == 568) return "MyAccountView5";
    if (height == 736) return "MyAccountView6p";
    return "MyAccount";
}

double MyAccountView::headRadiusForHeight(double height) { return height == 480 ? 34 : 43; }

std::shared_ptr<MyAccountView> MyAccountView::initWithFun() {
    // A function-local static runs its initialiser once, so the builders are registered before the
    // first load and never again.
    static const bool registered = [] {
        for (const char* name : {"MyAccountView4s", "MyAccountView5", "MyAccountView6p", "MyAccount"}) {
            ui::InterfaceFiles::registerBuilder(name, [] { return build(); });
        }
        return true;
    }();
    (void)registered;
    const double height = ui::Screen::main().size().height;
    auto loaded = ui::InterfaceFiles::load(fileForHeight(height));
    // No view when the file fails to load or its root is not a MyAccountView.
    if (!loaded) return nullptr;
    auto v = std::dynamic_pointer_cast<MyAccountView>(loaded->view);
    if (!v) return nullptr;
    const auto& f = *loaded;
    take(f, "headerImageVIew", v->headerImageVIew);
    take(f, "nameLabel", v->nameLabel);
    take(f, "phoneLabel", v->phoneLabel);
    take(f, "assetsLabel", v->assetsLabel);
    take(f, "allMoneyLabel", v->allMoneyLabel);
    take(f, "accumulatedEarningsLabel", v->accumulatedEarningsLabel);
    take(f, "accumulatedMoney", v->accumulatedMoney);
    take(f, "cangetMoney", v->cangetMoney);
    take(f, "canGetMoneyLabel", v->canGetMoneyLabel);
    take(f, "getMoneyBtn", v->getMoneyBtn);
    take(f, "calculatorLabel", v->calculatorLabel);
    take(f, "monthLabel", v->monthLabel);
    take(f, "moneYLabel", v->moneYLabel);
    take(f, "yuanLabel", v->yuanLabel);
    take(f, "timeLimitLabel", v->timeLimitLabel);
    take(f, "calculateBtn", v->calculateBtn);
    take(f, "yieldLabel", v->yieldLabel);
    take(f, "presentLabel", v->presentLabel);
    take(f, "monthPresentLabel", v->monthPresentLabel);
    take(f, "monthGetMoney", v->monthGetMoney);
    take(f, "allgetMoneyLabel", v->allgetMoneyLabel);
    take(f, "allMoneyGetLabel", v->allMoneyGetLabel);
    take(f, "moeyText", v->moeyText);
    take(f, "monthText", v->monthText);
    take(f, "getText", v->getText);
    take(f, "oneVIew", v->oneVIew);
    take(f, "twoVIew", v->twoVIew);
    take(f, "threeView", v->threeView);
    take(f, "fourView", v->fourView);
    take(f, "fiveView", v->fiveView);
    take(f, "sixView", v->sixView);
    take(f, "sevenView", v->sevenView);

    // Same height as the file choice, so the radius matches the head size build used for that
    // screen.
    v->headerImageVIew->setCornerRadius(headRadiusForHeight(height));
    v->headerImageVIew->setClipsToBounds(true);
    v->headerImageVIew->setBorderColor(gfx::Color::white());
    v->headerImageVIew->setBorderWidth(2);
    // Raw pointers from get() are enough here because the members keep the views alive for the
    // loop.
    for (ui::Label* l : {v->assetsLabel.get(), v->allMoneyLabel.get(), v->accumulatedEarningsLabel.get(),
                         v->accumulatedMoney.get(), v->cangetMoney.get(), v->canGetMoneyLabel.get()}) {
        l->setTextColor(g1());
    }
    for (ui::Button* b : {v->getMoneyBtn.get(), v->calculateBtn.get()}) {
        b->setBackgroundColor(tint());
        b->setCornerRadius(4);
        b->setClipsToBounds(true);
    }
    for (ui::Label* l : {v->monthLabel.get(), v->moneYLabel.get(), v->yuanLabel.get(), v->timeLimitLabel.get(),
                         v->yieldLabel.get(), v->presentLabel.get()}) {
        l->setTextColor(g2());
    }
    for (ui::Label* l : {v->calculatorLabel.get(), v->monthPresentLabel.get(), v->monthGetMoney.get(),
                         v->allgetMoneyLabel.get(), v->allMoneyGetLabel.get()}) {
        l->setTextColor(tint());
    }
    for (ui::TextField* t : {v->moeyText.get(), v->monthText.get(), v->getText.get()}) {
        // Decimal pad for all three inputs; the calculator still reads only each field's leading
        // number.
        t->setKeyboardType(ui::KeyboardType::decimalPad);
    }
    v->oneVIew->setBackgroundColor(gfx::Color::white());
    v->fourView->setBackgroundColor(gfx::Color::white());
    v->twoVIew->setBackgroundColor(g1());
    v->threeView->setBackgroundColor(g1());
    v->fiveView->setBackgroundColor(g2());
    v->sixView->setBackgroundColor(g2());
    v->sevenView->setBackgroundColor(tint());
    return v;
}

}  // namespace zt
