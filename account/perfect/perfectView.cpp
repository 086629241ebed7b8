/*
 * Builds the form in code and registers that builder under both interface file names, so either
 * name yields the same layout, sized for the current screen. initWithFun loads the file for the
 * screen width, binds each outlet by name to its member and then styles the members. The outlet
 * names written in build() and those read back in initWithFun must match.
 */
#include "account/perfect/perfectView.h"

#include "platform/gfx/Font.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

ui::InterfaceFile build() {
    const double w = ui::Screen::main().size().width;
    // A 320-wide screen gets 44-point rows; any other width gets 50.
    const double row = w == 320 ? 44 : 50;
    const double panelWidth = w - 30;
    auto form = ui::View::create<perfectView>(gfx::Rect{0, 0, w, 568});
    // Five rows plus four 1-point lines: with 50-point rows the panel is 254 high, with 44-point
    // rows it is 224.
    auto panel = ui::View::create(gfx::Rect{15, 30, panelWidth, row * 5 + 4});
    form->addSubview(panel);
    ui::InterfaceFile file;
    file.view = form;
    file.outlets["backView"] = panel;

    const char* captions[] = {"姓名", "身份证号", "手机号", "所在地", "邮箱"};
    const char* placeholders[] = {"请输入真实姓名", "请输入18位身份证号", "请输入手机号", "请输入所在地址",
                                  "请输入邮箱"};
    const char* fieldNames[] = {"userName", "idCard", "phoneNumber", "whereId", "emalId"};
    const char* lineNames[] = {"lineOne", "lineTwo", "lineThree", "lineTired"};
    for (int i = 0; i < 5; ++i) {
        // Each row starts one point below the previous row's end, leaving room for its divider;
        // with 50-point rows row 2 starts at 102.
        const double y = i * (row + 1);
        auto caption = ui::View::create<ui::Label>(gfx::Rect{10, y, 72, row});
        caption->setText(captions[i]);
        caption->setFont(gfx::Font::system(15));
        panel->addSubview(caption);
        // The field starts 2 points after the 72-wide caption at x 10 and stops 10 short of the
        // panel's edge; on a 375 screen it is 251 wide.
        auto field = ui::View::create<ui::TextField>(gfx::Rect{84, y, panelWidth - 94, row});
        field->setPlaceholder(placeholders[i]);
        field->setFont(gfx::Font::system(15));
        panel->addSubview(field);
        file.outlets[fieldNames[i]] = field;
        // Four dividers go between the five rows; the last row has none under it.
        if (i < 4) {
            auto line = ui::View::create(gfx::Rect{0, y + row, panelWidth, 1});
            panel->addSubview(line);
            file.outlets[lineNames[i]] = line;
        }
    }
    auto upload = ui::View::create<ui::Button>(ui::ButtonType::custom);
    // The button sits 30 below the panel; with 50-point rows that is y 314.
    upload->setFrame({15, panel->frame().maxY() + 30, panelWidth, 43});
    upload->setTitle("提交");
    upload->setTitleColor(gfx::Color::white());
    form->addSubview(upload);
    file.outlets["uploadBtn"] = upload;
    return file;
}

}  // namespace

// Only a width of exactly 320 selects "PerfectView45".
std::string perfectView::fileForWidth(double width) { return width == 320 ? "PerfectView45" : "PerfectView6"; }

std::shared_ptr<perfectView> perfectView::initWithFun() {
    // The static initialiser registers both builders once, on the first call.
    static const bool registered = [] {
        ui::InterfaceFiles::registerBuilder("PerfectView45", [] { return build(); });
        ui::InterfaceFiles::registerBuilder("PerfectView6", [] { return build(); });
        return true;
    }();
    (void)registered;
    auto loaded = ui::InterfaceFiles::load(fileForWidth(ui::Screen::main().size().width));
    // Null when the file does not load or its view is not a perfectView.
    if (!loaded) return nullptr;
    auto v = std::dynamic_pointer_cast<perfectView>(loaded->view);
    if (!v) return nullptr;
    const auto& f = *loaded;
    v->backView = f.outlet<ui::View>("backView");
    v->lineOne = f.outlet<ui::View>("lineOne");
    v->lineTwo = f.outlet<ui::View>("lineTwo");
    v->lineThree = f.outlet<ui::View>("lineThree");
    v->lineTired = f.outlet<ui::View>("lineTired");
    v->userName = f.outlet<ui::TextField>("userName");
    v->idCard = f.outlet<ui::TextField>("idCard");
    v->phoneNumber = f.outlet<ui::TextField>("phoneNumber");
    v->whereId = f.outlet<ui::TextField>("whereId");
    v->emalId = f.outlet<ui::TextField>("emalId");
    v->uploadBtn = f.outlet<ui::Button>("uploadBtn");

    v->setBackgroundColor(gfx::Color::white());
    v->backView->setCornerRadius(4);
    v->backView->setClipsToBounds(true);
    v->backView->setBorderColor(g2());
    v->backView->setBorderWidth(1);
    v->backView->setBackgroundColor(gfx::Color::white());
    for (ui::View* line : {v->lineOne.get(), v->lineTwo.get(), v->lineThree.get(), v->lineTired.get()}) {
        line->setBackgroundColor(g2());
    }
    // The identity and phone fields get the number pad.
    v->idCard->setKeyboardType(ui::KeyboardType::numberPad);
    v->phoneNumber->setKeyboardType(ui::KeyboardType::numberPad);
    v->uploadBtn->setBackgroundColor(tint());
    v->uploadBtn->setCornerRadius(4);
    v->uploadBtn->setClipsToBounds(true);
    return v;
}

}  // namespace zt
