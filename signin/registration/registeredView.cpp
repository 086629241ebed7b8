/*
 * Builds the registration form's layout in code for two widths, registers one builder for each
 * under the narrow and wide file names, and on load binds the named outlets back onto the view's
 * members before styling them. initWithFun is the way in: it registers the builders once, loads
 * the file chosen by the screen's width, and adds the agreement check box and the terms button,
 * which the builders do not make. It returns null when the file cannot be loaded or its root is
 * not a registeredView.
 */
#include "signin/registration/registeredView.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

constexpr gfx::Color grey = gfx::Color::rgb(170, 170, 170);
constexpr gfx::Color accent = gfx::Color::rgb(255, 217, 22);
constexpr gfx::Color teal = gfx::Color::rgb(73, 186, 184);
constexpr gfx::Color agreementGrey = gfx::Color::rgb(114, 114, 114);

// The x of a view's right edge, used to place the terms button after the check box.
double right(const ui::View& v) { return v.frame().origin.x + v.frame().size.width; }

std::shared_ptr<ui::TextField> field(const gfx::Rect& frame, const char* placeholder, double fontSize) {
    auto f = ui::View::create<ui::TextField>(frame);
    f->setPlaceholder(placeholder);
    f->setFont(gfx::Font::system(fontSize));
    return f;
}

// The layout of both files; the wide one has taller rows and a taller button.
ui::InterfaceFile build(bool wide) {
    // The width is read when the layout is built, so the layout follows the screen it runs on.
    const double width = ui::Screen::main().size().width;
    const double rowHeight = wide ? 50 : 45;
    const double fontSize = wide ? 16 : 15;
    const double panelWidth = width - 30;
    const double codeWidth = wide ? 96 : 80;
    const double top = wide ? 40 : 30;

    auto form = ui::View::create<registeredView>(gfx::Rect{0, 0, width, 568});
    form->setBackgroundColor(gfx::Color::white());

    // Each panel holds two rows and a 1-point divider: 2 × 50 + 1 = 101 high when wide, 91 when
    // narrow.
    auto one = ui::View::create(gfx::Rect{15, top, panelWidth, rowHeight * 2 + 1});
    // The number field leaves room for the code button: on a 375-point screen the panel is 345
    // wide and the field 345 − 96 − 25 = 224.
    auto name = field({10, 0, panelWidth - codeWidth - 25, rowHeight}, "请输入手机号", fontSize);
    auto codeButton = ui::View::create<ui::Button>(
        gfx::Rect{panelWidth - codeWidth - 8, (rowHeight - 30) / 2, codeWidth, 30});
    auto oneLine = ui::View::create(gfx::Rect{0, rowHeight, panelWidth, 1});
    auto code = field({10, rowHeight + 1, panelWidth - 20, rowHeight}, "请输入验证码", fontSize);
    one->addSubview(name);
    one->addSubview(codeButton);
    one->addSubview(oneLine);
    one->addSubview(code);

    // The second panel starts 15 below the first one's bottom.
    auto two = ui::View::create(gfx::Rect{15, top + one->height() + 15, panelWidth, rowHeight * 2 + 1});
    auto password = field({10, 0, panelWidth - 20, rowHeight}, "请输入6-20位密码", fontSize);
    auto twoLine = ui::View::create(gfx::Rect{0, rowHeight, panelWidth, 1});
    auto repeat = field({10, rowHeight + 1, panelWidth - 20, rowHeight}, "请再次输入密码", fontSize);
    two->addSubview(password);
    two->addSubview(twoLine);
    two->addSubview(repeat);

    // The third panel, 30 high and 12 below the second, holds the agreement row added in
    // initWithFun.
    auto three = ui::View::create(gfx::Rect{15, two->y() + two->height() + 12, panelWidth, 30});
    const double buttonHeight = wide ? 55 : 35;
    auto submit = ui::View::create<ui::Button>(gfx::Rect{15, three->y() + three->height() + 20, panelWidth, buttonHeight});
    submit->setTitle("注册");

    form->addSubview(one);
    form->addSubview(two);
    form->addSubview(three);
    form->addSubview(submit);

    ui::InterfaceFile file;
    file.view = form;
    // These keys are the names initWithFun reads back; a name changed here must change there too.
    file.outlets = {{"oneView", one},         {"twoView", two},       {"threeView", three},     {"upLoadBtn", submit},
                    {"oneLineView", oneLine}, {"twoLineView", twoLine}, {"nameText", name},       {"pwdText", code},
                    {"getNumberbtn", codeButton}, {"inPutPwd", password}, {"putAgean", repeat}};
    return file;
}

void framePanel(ui::View& panel) {
    panel.setCornerRadius(4);
    panel.setClipsToBounds(true);
    panel.setBorderWidth(1);
    panel.setBorderColor(grey);
    panel.setBackgroundColor(gfx::Color::white());
}

}  // namespace

void registeredView::registerInterfaceFiles() {
    // The static local runs the lambda once, so the builders are registered once however often a
    // form is made.
    static const bool registered = [] {
        ui::InterfaceFiles::registerBuilder(narrowFile, [] { return build(false); });
        ui::InterfaceFiles::registerBuilder(wideFile, [] { return build(true); });
        return true;
    }();
    (void)registered;
}

// Only a width of exactly 320 takes the narrow file; every other width, smaller ones too, takes
// the wide one.
const char* registeredView::fileForWidth(double width) { return width == 320 ? narrowFile : wideFile; }

std::shared_ptr<registeredView> registeredView::initWithFun() {
    registerInterfaceFiles();
    // The same test as fileForWidth, so the styling below matches the file that is loaded.
    const bool narrow = ui::Screen::main().size().width == 320;
    auto file = ui::InterfaceFiles::load(fileForWidth(ui::Screen::main().size().width));
    if (!file) return nullptr;
    auto form = std::dynamic_pointer_cast<registeredView>(file->view);
    if (!form) return nullptr;
    form->oneView = file->outlet<ui::View>("oneView");
    form->twoView = file->outlet<ui::View>("twoView");
    form->threeView = file->outlet<ui::View>("threeView");
    form->upLoadBtn = file->outlet<ui::Button>("upLoadBtn");
    form->oneLineView = file->outlet<ui::View>("oneLineView");
    form->twoLineView = file->outlet<ui::View>("twoLineView");
    form->nameText = file->outlet<ui::TextField>("nameText");
    form->pwdText = file->outlet<ui::TextField>("pwdText");
    form->getNumberbtn = file->outlet<ui::Button>("getNumberbtn");
    form->inPutPwd = file->outlet<ui::TextField>("inPutPwd");
    form->putAgean = file->outlet<ui::TextField>("putAgean");

    framePanel(*form->oneView);
    framePanel(*form->twoView);

    // The radius is half the button's height, 35 / 2 = 17.5 or 55 / 2 = 27.5, which rounds the
    // ends fully.
    form->upLoadBtn->setCornerRadius(narrow ? 17.5 : 27.5);
    form->upLoadBtn->setClipsToBounds(true);
    form->upLoadBtn->setBackgroundColor(accent);
    form->upLoadBtn->setTitleColor(gfx::Color::black());

    const double agreementFont = narrow ? 12 : 15;
    form->hadReadBtn = ui::View::create<QCheckBox>();
    // The box sits at y 5 and is 20 high, inside the 30-high third panel.
    form->hadReadBtn->setFrame({0, 5, 200, 20});
    form->hadReadBtn->setTitle("我已经看过并同意vuve");
    form->hadReadBtn->titleLabel()->setFont(gfx::Font::boldSystem(agreementFont));
    form->hadReadBtn->setTitleColor(agreementGrey);
    form->threeView->addSubview(form->hadReadBtn);

    form->termsBtn = ui::View::create<ui::Button>(ui::ButtonType::custom);
    // On a narrow screen the terms button starts 50 before the check box's right edge (x 150
    // against 200), overlapping the last part of its frame.
    const double termsX = narrow ? right(*form->hadReadBtn) - 50 : right(*form->hadReadBtn);
    form->termsBtn->setFrame({termsX, 5, 120, 20});
    form->termsBtn->setTitle("《用户使用协议》", ui::ControlState::normal);
    form->termsBtn->setTitle("《用户使用协议》", ui::ControlState::highlighted);
    form->termsBtn->titleLabel()->setFont(gfx::Font::system(agreementFont));
    form->termsBtn->setTitleColor(accent, ui::ControlState::normal);
    form->termsBtn->setTitleColor(accent, ui::ControlState::highlighted);
    form->threeView->addSubview(form->termsBtn);

    form->threeView->setBackgroundColor(gfx::Color::white());
    form->oneLineView->setBackgroundColor(grey);
    form->twoLineView->setBackgroundColor(grey);

    form->getNumberbtn->setBackgroundColor(teal);
    form->getNumberbtn->setCornerRadius(4);
    form->getNumberbtn->setClipsToBounds(true);
    form->getNumberbtn->titleLabel()->setAdjustsFontSizeToFitWidth(true);

    // The number and code fields get a number pad on narrow screens and a decimal pad otherwise.
    const ui::KeyboardType pad = narrow ? ui::KeyboardType::numberPad : ui::KeyboardType::decimalPad;
    form->nameText->setKeyboardType(pad);
    form->pwdText->setKeyboardType(pad);
    form->inPutPwd->setSecureTextEntry(true);
    form->putAgean->setSecureTextEntry(true);
    return form;
}

bool registeredView::textFieldShouldReturn(ui::TextField&) {
    // Return ends editing on the whole form, so the keyboard goes whichever field was active.
    endEditing(true);
    return true;
}

}  // namespace zt
