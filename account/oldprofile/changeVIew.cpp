/*
 * Builds the profile form in code under two interface names, one laid out for screens wider than
 * 320 points and a tighter one for the rest. initWithFun registers both builders once, loads the
 * one matching the screen, binds each named outlet to the changeVIew's fields, and styles them.
 * The outlet names link build and initWithFun, so a name used in one must match the other.
 */
#include "account/oldprofile/changeVIew.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

ui::InterfaceFile build(bool small) {
    const double w = ui::Screen::main().size().width;
    // Small screens get 40-point rows, a 20-point top and a 20-point gap above the button; wider
    // ones get 50, 40 and 30.
    const double row = small ? 40 : 50;
    const double top = small ? 20 : 40;  // below the 10 points the form is lifted by
    const double gap = small ? 20 : 30;  // above the button
    auto form = ui::View::create<changeVIew>(gfx::Rect{0, 0, w, 568});
    ui::InterfaceFile file;
    file.view = form;

    auto picture = ui::View::create<ui::ImageView>(gfx::Rect{20, top, 100, 100});
    form->addSubview(picture);
    file.outlets["peopleImage"] = picture;
    auto name = ui::View::create<ui::Label>(gfx::Rect{135, top + 25, w - 150, 22});
    name->setFont(gfx::Font::boldSystem(17));
    form->addSubview(name);
    file.outlets["nameTileLabel"] = name;
    auto phone = ui::View::create<ui::Label>(gfx::Rect{135, top + 55, w - 150, 20});
    phone->setFont(gfx::Font::system(15));
    phone->setTextColor(gfx::Color::rgb(140, 140, 140));
    form->addSubview(phone);
    file.outlets["numberLabel"] = phone;

    // These five arrays are parallel: index i gives a row's caption, placeholder, field outlet and
    // underline outlet, in the order name, identity number, phone, address, e-mail.
    const char* captions[] = {"姓名", "身份证号", "手机号", "地址", "邮箱"};
    const char* placeholders[] = {"请输入姓名", "请输入身份证号", "请输入手机号", "请输入地址", "请输入邮箱"};
    const char* fields[] = {"nameText", "numberText", "numberTwoText", "addText", "emalAddText"};
    const char* lines[] = {"oneLine", "twoLine", "threeLine", "foreLine", "fiveLine"};
    const double formTop = top + (small ? 110 : 120);
    for (int i = 0; i < 5; ++i) {
        // Each row is row points tall plus a 1-point line; on the wide layout rows start at 40 +
        // 120 = 160 and step by 51, so the fifth starts at 364.
        const double y = formTop + i * (row + 1);
        auto caption = ui::View::create<ui::Label>(gfx::Rect{20, y, 75, row});
        caption->setText(captions[i]);
        caption->setFont(gfx::Font::system(15));
        form->addSubview(caption);
        auto field = ui::View::create<ui::TextField>(gfx::Rect{100, y, w - 120, row});
        field->setPlaceholder(placeholders[i]);
        field->setFont(gfx::Font::system(15));
        form->addSubview(field);
        file.outlets[fields[i]] = field;
        auto line = ui::View::create(gfx::Rect{15, y + row, w - 30, 1});
        form->addSubview(line);
        file.outlets[lines[i]] = line;
    }
    auto sure = ui::View::create<ui::Button>(ui::ButtonType::custom);
    // The button sits gap points below the last line: on the wide layout 160 + 5 * 51 + 30 = 445.
    sure->setFrame({20, formTop + 5 * (row + 1) + gap, w - 40, 43});
    sure->setTitle("确定");
    sure->setTitleColor(gfx::Color::white());
    form->addSubview(sure);
    file.outlets["sureBtn"] = sure;
    return file;
}

}  // namespace

// A width of exactly 320 points gets the small layout.
std::string changeVIew::fileForWidth(double width) { return width > 320 ? "Change" : "change5"; }

std::shared_ptr<changeVIew> changeVIew::initWithFun() {
    // The function-local static registers both builders on the first call only; later calls reuse
    // them.
    static const bool registered = [] {
        ui::InterfaceFiles::registerBuilder("Change", [] { return build(false); });
        ui::InterfaceFiles::registerBuilder("change5", [] { return build(true); });
        return true;
    }();
    (void)registered;
    auto loaded = ui::InterfaceFiles::load(fileForWidth(ui::Screen::main().size().width));
    // Null comes back when the file does not load or its root is not a changeVIew, so callers get
    // either a bound form or nothing.
    if (!loaded) return nullptr;
    auto v = std::dynamic_pointer_cast<changeVIew>(loaded->view);
    if (!v) return nullptr;
    const auto& f = *loaded;
    // Each name here must match the outlet name that build stored.
    v->peopleImage = f.outlet<ui::ImageView>("peopleImage");
    v->nameTileLabel = f.outlet<ui::Label>("nameTileLabel");
    v->numberLabel = f.outlet<ui::Label>("numberLabel");
    v->nameText = f.outlet<ui::TextField>("nameText");
    v->numberText = f.outlet<ui::TextField>("numberText");
    v->numberTwoText = f.outlet<ui::TextField>("numberTwoText");
    v->addText = f.outlet<ui::TextField>("addText");
    v->emalAddText = f.outlet<ui::TextField>("emalAddText");
    v->sureBtn = f.outlet<ui::Button>("sureBtn");
    v->oneLine = f.outlet<ui::View>("oneLine");
    v->twoLine = f.outlet<ui::View>("twoLine");
    v->threeLine = f.outlet<ui::View>("threeLine");
    v->foreLine = f.outlet<ui::View>("foreLine");
    v->fiveLine = f.outlet<ui::View>("fiveLine");

    v->setBackgroundColor(gfx::Color::white());
    v->peopleImage->setPicture(gfx::Assets::named("people"));
    // Half of the 100-point picture's side, so the picture shows as a circle.
    v->peopleImage->setCornerRadius(50);
    v->peopleImage->setClipsToBounds(true);
    v->peopleImage->setBorderColor(gfx::Color::white());
    v->peopleImage->setBorderWidth(2);
    v->sureBtn->setCornerRadius(4);
    v->sureBtn->setClipsToBounds(true);
    v->sureBtn->setBackgroundColor(sureColor());
    for (ui::View* line : {v->oneLine.get(), v->twoLine.get(), v->threeLine.get(), v->foreLine.get(), v->fiveLine.get()}) {
        line->setBackgroundColor(lineColor());
    }
    // The identity-number and phone fields both get the number pad.
    v->numberText->setKeyboardType(ui::KeyboardType::numberPad);
    v->numberTwoText->setKeyboardType(ui::KeyboardType::numberPad);
    return v;
}

}  // namespace zt
